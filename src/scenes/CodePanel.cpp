/*
 * Builds the modal panel for a shared level's code, with a text field, a line for the reason of a
 * refusal, and buttons to paste, play and go back. The Play handler trims the text, reads it with
 * lf::ReadShareCode and, if that works, begins a PlayerPrefs trial, puts the shared level in place
 * and fades out. EndSharedPlay takes back the trial and the replaced level, so the two functions
 * have to change together. The button handlers hold engine handles instead of references and check
 * them at each click. The panel is returned hidden, for the caller to activate.
 */
#include "scenes/CodePanel.h"

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Runtime.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "lumenfold/config/GameTexts.h"
#include "lumenfold/config/Globals.h"
#include "lumenfold/effects/ScreenFade.h"
#include "lumenfold/play/LevelData.h"
#include "lumenfold/share/ShareCode.h"
#include "scenes/MenuUi.h"
#include "scenes/UiBuild.h"
#include "scenes/UiSound.h"

namespace scenes {
namespace {

// Scene values: reference units (1080 x 1920).
constexpr float kCardWidth = 1000.0f;
constexpr float kCardHeight = 960.0f;
constexpr float kInnerWidth = 900.0f;
constexpr float kFieldHeight = 230.0f;
constexpr float kCodeSize = 46.0f;
constexpr float kReasonSize = 36.0f;
constexpr float kReasonMinSize = 28.0f;
constexpr float kButtonWidth = 450.0f;
constexpr float kHeaderHeight = 260.0f;  // as the level list's, so Back sits where it did
// Longer than any code the writer makes, so a paste with a little extra still shows whole.
constexpr int kCodeLimit = 120;
constexpr engine::Color kPanelWash = engine::Color::FromBytes(16, 34, 60, 236);
constexpr engine::Color kBackCaption = engine::Color::FromBytes(255, 255, 255);

const std::string& T(const char* key_) {
    return lf::GameTexts::Get(key_);
}

// The field takes the typing as soon as the panel opens (and a phone shows its keyboard).
class CodeEntry : public engine::Component {
public:
    // Filled in by BuildCodePanel after the component is added. Until then the handle is empty,
    // which the check in OnEnable lets pass.
    engine::Handle<engine::InputField> m_field;

    void OnEnable() override {
        if (engine::InputField* field = m_field.Get()) {
            field->Focus();
        }
    }
};

}  // namespace

engine::GameObject& BuildCodePanel(engine::Runtime& runtime_, engine::GameObject& canvas_,
                                   lf::ScreenFade& fade_, std::function<void()> onBack_) {
    engine::GameObject& wash = AddModalWash(runtime_, canvas_, "CodeEntry", kPanelWash);
    engine::GameObject& card = AddMenuCard(runtime_, wash, "Card", {kCardWidth, kCardHeight},
                                           {0.0f, 80.0f}, T("code.title"));
    AddTextRect(runtime_, card, "Line", {0.5f, 1.0f}, {kInnerWidth, 130.0f}, {0.0f, -230.0f},
                T("code.line"), ui::kSmallSize + 4.0f, ui::kSubText, false);

    engine::InputField& field =
        AddInputField(runtime_, card, "CodeField", {0.5f, 1.0f}, {kInnerWidth, kFieldHeight},
                      {0.0f, -430.0f}, T("code.placeholder"), kCodeLimit);
    field.GetGameObject().GetComponent<engine::Image>()->m_color = engine::Color::White();
    // A long code runs on to a second line rather than off the field.
    field.m_textComponent->m_wrap = true;
    field.m_textComponent->m_fontSize = kCodeSize;
    // Rich text is off so that typed or pasted markup shows as the characters it is made of, and
    // what the player sees is what Play reads.
    field.m_textComponent->m_richText = false;

    engine::Text& reason = AddTextRect(runtime_, card, "Reason", {0.5f, 1.0f}, {kInnerWidth, 90.0f},
                                       {0.0f, -610.0f}, "", kReasonSize, ui::kRed, true);
    reason.m_richText = false;
    // The reason stays on one line and may shrink from 36 down to 28 units to fit, so it does not
    // grow down into the buttons.
    reason.m_maxLines = 1;
    reason.m_minFontSize = kReasonMinSize;

    const engine::Handle<engine::InputField> fieldHandle = &field;
    const engine::Handle<engine::Text> reasonHandle = &reason;
    // The two buttons sit either side of the card's middle: centres at -245 and 245 with a width
    // of 450 leave a gap of 40. Their height is counted from the card's top, and 130 - 960 = -830
    // puts them 130 above its foot, so they follow a change of kCardHeight.
    AddWideButton(runtime_, card, "Paste", {0.5f, 1.0f}, {kButtonWidth, ui::kWideHeight},
                  {-kButtonWidth * 0.5f - 20.0f, 130.0f - kCardHeight}, ui::kSlate, T("code.paste"),
                  "art/menu/icon_paste.svg", [fieldHandle] {
                      // A code comes whole: it takes the place of what was there.
                      if (engine::InputField* f = fieldHandle.Get()) {
                          f->SetText("");
                          f->Paste();
                      }
                  });
    engine::Button& play = AddWideButton(
        runtime_, card, "Play", {0.5f, 1.0f}, {kButtonWidth, ui::kWideHeight},
        {kButtonWidth * 0.5f + 20.0f, 130.0f - kCardHeight}, ui::kWarm, T("code.play"),
        "art/icon_play.svg",
        [fieldHandle, reasonHandle, fade = engine::Handle<lf::ScreenFade>(&fade_)] {
            engine::InputField* f = fieldHandle.Get();
            engine::Text* r = reasonHandle.Get();
            if (f == nullptr || r == nullptr) {
                return;
            }
            // Spaces a copy brought along around the code are no part of it.
            const std::string& typed = f->GetText();
            // For two spaces, "AB" and one more space, first is 2 and the last letter is at 3, so
            // substr takes 3 - 2 + 1 = 2 characters. Text that is empty or all spaces gives npos,
            // which has to be caught because substr throws for a start past the end.
            const size_t first = typed.find_first_not_of(' ');
            const std::string code =
                first == std::string::npos
                    ? std::string()
                    : typed.substr(first, typed.find_last_not_of(' ') - first + 1);
            const lf::ShareCodeRead read = lf::ReadShareCode(code);
            if (!read.m_shared.has_value()) {
                r->SetText(lf::GameTexts::Fill("code.bad", {{"reason", read.m_error}}));
                PlayUiSound(&lf::SoundManager::m_error);
                return;
            }
            // Takes away the reason left by an earlier refused code, before the fade starts.
            r->SetText("");
            // Someone else's level: what its play would save stays in memory only.
            engine::PlayerPrefs::BeginTrial();
            // The shared look serves as the level number in both calls: PlayInstead ties the
            // shared level to it, and CurrentLevel then selects that same number. With different
            // numbers the shared level would not be the one selected.
            lf::LevelData::PlayInstead(read.m_shared->m_look, read.m_shared->m_level);
            lf::Globals::CurrentLevel = read.m_shared->m_look;
            if (lf::ScreenFade* s = fade.Get()) {
                s->FadeOut(1.0f);
            }
        });
    play.m_default = true;

    engine::Button& back = AddRoundButton(runtime_, wash, "Back", {0.0f, 1.0f}, 130.0f,
                                          {110.0f, -kHeaderHeight * 0.5f - 10.0f}, ui::kSlate,
                                          "art/menu/icon_back.svg", "", kBackCaption,
                                          [self = engine::Handle<engine::GameObject>(&wash),
                                           reasonHandle, onBack = std::move(onBack_)] {
                                              // Clears the reason on the way out, so the panel
                                              // does not open next time with an old refusal on it.
                                              if (engine::Text* r = reasonHandle.Get()) {
                                                  r->SetText("");
                                              }
                                              // ShowAction returns a callable, and the second pair
                                              // of brackets runs it at once. The panel is hidden
                                              // before onBack runs, so the caller's code finds it
                                              // already closed.
                                              ShowAction(self, false)();
                                              if (onBack) {
                                                  onBack();
                                              }
                                          });
    back.m_cancel = true;
    // The component sits on the wash, the object that is switched on and off, so its OnEnable runs
    // each time the panel opens.
    wash.AddComponent<CodeEntry>()->m_field = &field;
    wash.SetActive(false);
    // From the title down, as the words grow with the text.
    KeepRowsStacked(&wash, card, 30.0f);
    return wash;
}

// Passing no level with PlayInstead drops the replacement that Play set up, so the story's own
// levels are played again.
void EndSharedPlay() {
    engine::PlayerPrefs::EndTrial();
    lf::LevelData::PlayInstead(0, std::nullopt);
}

}  // namespace scenes
