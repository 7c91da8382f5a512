/*
 * Builds two screens: one that opens the score panel on start, and one that takes a name for the
 * caribou, checks it and leads on. On the name screen Check runs NameEntry::CheckWord, the
 * confirmation panel asks Yes or No, and a Yes registers the name and brings up the Continue
 * button. NameScreen works through handles that BuildNameEntryScene fills in, so each new button
 * or text it needs must be assigned there. The button that Return presses is shared state: it
 * passes from Check to Continue when a name is given and back again when the player types.
 */
#include "scenes/ScoresScene.h"

#include <algorithm>
#include <string>

#include "engine/core/Input.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/FontNames.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiNavigation.h"
#include "lumenfold/audio/SoundBank.h"
#include "lumenfold/config/GameTexts.h"
#include "lumenfold/config/Globals.h"
#include "lumenfold/menus/InterpretedText.h"
#include "lumenfold/scores/HighScoreButton.h"
#include "lumenfold/scores/HighScoreManager.h"
#include "lumenfold/scores/NameEntry.h"
#include "lumenfold/scores/ProfanityFilter.h"
#include "scenes/MenuUi.h"
#include "scenes/SceneBasics.h"
#include "scenes/UiBuild.h"
#include "scenes/UiSound.h"

namespace scenes {
namespace {

// Scene values: world units and reference UI units (1080 x 1920).
constexpr float kCameraSize = 8.0f;
constexpr engine::Color kSkyColor = engine::Color::FromBytes(18, 32, 64);
constexpr engine::Vec2 kOpenButton{620.0f, 150.0f};
constexpr engine::Vec2 kNamePanel{960.0f, 1200.0f};
constexpr engine::Vec2 kFieldSize{840.0f, 150.0f};
constexpr engine::Vec2 kCheckSize{460.0f, 140.0f};
constexpr engine::Vec2 kConfirmSize{840.0f, 330.0f};
constexpr engine::Vec2 kAnswerSize{300.0f, 124.0f};
constexpr engine::Vec2 kGoOnSize{520.0f, 150.0f};
constexpr float kBackSize = 110.0f;
constexpr int kNameLimit = 16;
constexpr engine::Color kConfirmBack = engine::Color::FromBytes(226, 236, 246);
// The field's verdict as light tints of the palette's teal and red, so dark text stays legible.
const engine::Color kNameAccepted = engine::Color::Lerp(engine::Color::White(), ui::kTeal, 0.28f);
// Lerp moves each channel 30% of the way from white, so a channel that is 0 in the palette's red
// ends at 0.7 and one at 1 stays at 1.
const engine::Color kNameRejected = engine::Color::Lerp(engine::Color::White(), ui::kRed, 0.3f);

void BuildBackground(engine::Runtime& runtime_) {
    engine::GameObject& cameraObject = runtime_.CreateObject("Main Camera");
    auto& camera = *cameraObject.AddComponent<engine::Camera>();
    camera.m_orthographicSize = kCameraSize;
    camera.m_backgroundColor = kSkyColor;
    engine::GameObject& sky = runtime_.CreateObject("Sky");
    // The sky art is 100 x 178; cover the tallest phone and a landscape window alike, cropping
    // its top and bottom rather than stretching it.
    const float aspect =
        static_cast<float>(engine::Screen::Width()) / static_cast<float>(engine::Screen::Height());
    // The first width wins on tall screens, the second on wide ones; they meet at an aspect of
    // about 0.72. At 1080 x 1920 they give 12.1 and 9.45 units, so 12.1 is used; at 1920 x 1080
    // they give 12.1 and 29.9, so 29.9 is used.
    const float width =
        std::max(2.0f * kCameraSize * 100.0f / 178.0f * 1.35f, 2.0f * kCameraSize * aspect * 1.05f);
    // The height follows from the width by the art's own ratio: 12.1 wide gives 21.6 high against
    // the 16 units the camera shows. The order of -100 keeps the sky behind the rest.
    AddSprite(sky, "art/sky_winter.svg", {width, width * 178.0f / 100.0f}, -100);
}

// Opens the score panel once the kept manager has read its table.
class OpenScoresAtStart : public engine::Component {
public:
    void Start() override {
        if (lf::HighScoreManager* manager = lf::HighScoreManager::Instance) {
            // Only a score above 0 asks for a name; zero or less goes straight to the table.
            // Without a manager neither opens.
            if (lf::Globals::CurrentScore > 0) {
                manager->OpenName();
            } else {
                manager->OpenTable();
            }
        }
    }
};

// The name screen's ways out and keys: the field takes the typing at once; Escape, B or the
// pad's Back go back (answering No while a question is up), Start goes on when it can.
class NameScreen : public engine::Component {
public:
    // These handles are assigned by BuildNameEntryScene while it makes the widgets. Each use tests
    // the handle first, so a missing widget skips its own step and the rest still runs.
    engine::Handle<engine::InputField> m_field;
    engine::Handle<engine::Button> m_back;
    engine::Handle<engine::Button> m_check;
    engine::Handle<engine::Button> m_goOn;
    engine::Handle<engine::Text> m_goOnLabel;
    engine::Handle<engine::Button> m_no;
    engine::Handle<lf::InterpretedText> m_welcome;

    void Start() override {
        // Kept because BeforeNaming writes this wording back into m_welcome; it must be read
        // before the first name is registered.
        m_welcomeText = m_welcome ? m_welcome->m_text : std::string();
        // On the way into a chapter the player may go on unnamed; elsewhere Back is the way.
        const bool skip = lf::NameEntry::OpenedFrom == lf::NameEntry::From::FirstChapter;
        // Continue starts without the default flag, since Return belongs to Check until Named
        // runs. When skipping is not offered, the label is set all the same but the button stays
        // hidden.
        SetGoOn(skip, skip ? "names.skip" : "names.continue", false);
        if (engine::InputField* field = m_field.Get()) {
            field->Focus();
        }
    }

    void Update() override {
        using engine::GamepadButton;
        using engine::Input;
        const bool editing = engine::InputField::Focused() != nullptr;
        // Navigation answers Escape and B itself, except while the field has the keys.
        const bool cancel = Input::GetGamepadButtonDown(GamepadButton::Back) ||
                            (editing && Input::GetButtonDown("Cancel"));
        // While the field is being edited the press is handled here at once. Otherwise only the
        // pad's Back gets this far, and it is dropped if navigation already took input this tick,
        // so one press can't act twice.
        if (cancel && (editing || !engine::UiNavigation::TookInputThisTick())) {
            engine::Button* no = m_no.Get();
            // ActiveInHierarchy is false for No while its confirmation panel is hidden, so the
            // press then falls to Back. With the question up it answers No and the player stays on
            // the screen.
            engine::Button* target =
                no != nullptr && no->GetGameObject().ActiveInHierarchy() ? no : m_back.Get();
            if (target != nullptr) {
                if (engine::InputField* field = m_field.Get()) {
                    // The edit ends before the click, so the field has let go of the keys when the
                    // button's action runs.
                    field->EndEdit();
                }
                target->Click();
            }
            // Leaves even when no target was found, so a cancel and a Start in the same tick never
            // both act.
            return;
        }
        engine::Button* goOn = m_goOn.Get();
        // Start clicks Continue whether or not it is the default button, but a hidden Continue is
        // passed over: a player who can't skip must give a name first.
        if (Input::GetGamepadButtonDown(GamepadButton::Start) && goOn != nullptr &&
            goOn->GetGameObject().ActiveSelf()) {
            goOn->Click();
        }
    }

    // The welcome is made anew from its text for each name given.
    void BeforeNaming() {
        // The answer handler calls this before RegisterCurrentName. Called afterwards, the SetText
        // below would wipe a welcome that the new name had just produced.
        if (lf::InterpretedText* welcome = m_welcome.Get()) {
            welcome->m_text = m_welcomeText;
            if (engine::Text* text = welcome->m_textField.Get()) {
                text->SetText("");
            }
        }
    }

    // A name was given: Return (or A, or Start) now goes on.
    void Named() {
        SetGoOn(true, "names.continue", true);
        if (engine::Button* check = m_check.Get()) {
            // Both buttons must not claim Return, so Check gives up the flag that SetGoOn has just
            // handed to Continue.
            check->m_default = false;
        }
        if (engine::InputField* field = m_field.Get()) {
            field->EndEdit();
        }
    }

    // Typing again: the welcome goes and Return checks the new name first.
    void Retyping() {
        if (lf::InterpretedText* welcome = m_welcome.Get()) {
            if (engine::Text* text = welcome->m_textField.Get()) {
                text->SetText("");
            }
        }
        if (engine::Button* check = m_check.Get()) {
            check->m_default = true;
        }
        // Continue loses only the default flag here. It stays visible with its label, so a click
        // or the pad's Start still goes on.
        if (engine::Button* goOn = m_goOn.Get()) {
            goOn->m_default = false;
        }
    }

private:
    // Sets visibility, label and key handling together so they can't drift apart. default_ drives
    // both m_default and m_firstFocus, and label_ is a text key looked up in GameTexts, not the
    // words themselves.
    void SetGoOn(bool shown_, const char* label_, bool default_) {
        if (engine::Button* goOn = m_goOn.Get()) {
            goOn->GetGameObject().SetActive(shown_);
            goOn->m_default = default_;
            goOn->m_firstFocus = default_;
        }
        if (engine::Text* label = m_goOnLabel.Get()) {
            label->SetText(lf::GameTexts::Get(label_));
        }
    }

    std::string m_welcomeText;
};

// The line hangs from the middle of the parent's top edge, so a negative y in position_ moves it
// down. Callers that fill the line later pass an empty text and keep the returned reference.
engine::Text& AddLine(engine::Runtime& runtime_, engine::GameObject& parent_,
                      const std::string& name_, engine::Vec2 size_, engine::Vec2 position_,
                      const std::string& text_, float font_, engine::Color color_, bool bold_) {
    engine::GameObject& rect = AddRect(runtime_, parent_, name_, {0.5f, 1.0f}, size_, position_);
    engine::Text& text =
        AddLabel(runtime_, rect, text_, font_, color_, engine::TextAlign::MiddleCenter, bold_);
    FitBoxToText(text);
    return text;
}

}  // namespace

void BuildScoresScene(engine::Runtime& runtime_) {
    AddSceneBasics(runtime_, 1, true);
    AddAudioManagers(runtime_, static_cast<int>(lf::MusicId::Menu));
    BuildBackground(runtime_);

    engine::GameObject& canvas = AddCanvas(runtime_, "ScoresCanvas", 0);
    engine::GameObject& title =
        AddRect(runtime_, canvas, "Title", {0.5f, 1.0f}, {900, 160}, {0, -260});
    AddLabel(runtime_, title, lf::GameTexts::Get("menu.title"), ui::kTitleSize * 1.2f, ui::kText,
             engine::TextAlign::MiddleCenter, true);
    engine::Button& open =
        AddButton(runtime_, canvas, "HighScores", {0.5f, 0.0f}, kOpenButton, {0, 260}, ui::kPrimary,
                  lf::GameTexts::Get("scores.open_button"), "", nullptr);
    auto& opener = *open.GetGameObject().AddComponent<lf::HighScoreButton>();
    // The click action holds a handle and looks it up on each press; if the component is gone, the
    // press only makes its sound.
    const engine::Handle<lf::HighScoreButton> handle = &opener;
    open.AddClickAction([handle] {
        PlayUiSound(&lf::SoundManager::m_button);
        if (lf::HighScoreButton* button = handle.Get()) {
            button->OpenTable();
        }
    });
    runtime_.CreateObject("OpenScores").AddComponent<OpenScoresAtStart>();
}

// Order matters in this builder: the widgets come first, then the closures that take handles to
// them, and the row stacking last, when every line exists.
void BuildNameEntryScene(engine::Runtime& runtime_) {
    AddSceneBasics(runtime_, 1, true);
    AddAudioManagers(runtime_, static_cast<int>(lf::MusicId::Menu));
    BuildBackground(runtime_);

    // Made ahead of the panel, but it gets its result text only once the Verdict line exists
    // further down.
    auto& filter = *runtime_.CreateObject("ProfanityFilter").AddComponent<lf::ProfanityFilter>();

    engine::GameObject& canvas = AddCanvas(runtime_, "NameCanvas", 0);
    engine::Image& panel =
        AddPanel(runtime_, canvas, "NamePanel", {0.5f, 0.5f}, kNamePanel, {0, 0}, ui::kCard);
    engine::GameObject& o = panel.GetGameObject();
    auto& screen = *o.AddComponent<NameScreen>();
    engine::Button& back =
        AddRoundButton(runtime_, o, "Back", {0.0f, 1.0f}, kBackSize, {95.0f, -95.0f}, ui::kSlate,
                       "art/menu/icon_back.svg", "", ui::kTextDark, [] {
                           PlayUiSound(&lf::SoundManager::m_button);
                           lf::NameEntry::Leave(false);
                       });
    back.m_cancel = true;
    screen.m_back = &back;
    AddLine(runtime_, o, "Title", {700, 140}, {20, -160}, lf::GameTexts::Get("names.title"),
            ui::kTitleSize * 0.72f, ui::kTextDark, true);
    AddLine(runtime_, o, "Line", {860, 120}, {0, -260}, lf::GameTexts::Get("names.line"),
            ui::kSmallSize + 4.0f, ui::kSubText, false);

    engine::InputField& field =
        AddInputField(runtime_, o, "NameField", {0.5f, 1.0f}, kFieldSize, {0, -400},
                      lf::GameTexts::Get("names.placeholder"), kNameLimit);
    // The same white as entry.m_idleColor below. Change both together, or the field starts in one
    // colour and idles in another.
    field.GetGameObject().GetComponent<engine::Image>()->m_color = engine::Color::White();
    // A typed name is shown as typed, never read as markup.
    field.m_textComponent->m_richText = false;
    auto& entry = *field.GetGameObject().AddComponent<lf::NameEntry>();
    entry.m_idleColor = engine::Color::White();
    entry.m_acceptedColor = kNameAccepted;
    entry.m_rejectedColor = kNameRejected;
    screen.m_field = &field;

    engine::Text& verdict = AddLine(runtime_, o, "Verdict", {900, 120}, {0, -548}, "",
                                    ui::kSmallSize, ui::kTextDark, true);
    // Markup is off here as it is in the field, so a typed name repeated in this line would also
    // show as typed.
    verdict.m_richText = false;
    filter.m_resultText = &verdict;

    // Empty until a name is given, then the caribou's name.
    engine::Text& welcome = AddLine(runtime_, o, "Welcome", {860, 120}, {0, -870}, "",
                                    ui::kBodySize, ui::kHeading, true);
    auto& interpreted = *welcome.GetGameObject().AddComponent<lf::InterpretedText>();
    interpreted.m_text = lf::GameTexts::Get("names.welcome");
    interpreted.m_textField = &welcome;
    screen.m_welcome = &interpreted;

    // Skip on the way into a chapter; once a name is given, the way on.
    engine::Button& goOn = AddButton(runtime_, o, "Continue", {0.5f, 0.0f}, kGoOnSize, {0, 130},
                                     ui::kPrimary, lf::GameTexts::Get("names.continue"), "", [] {
                                         PlayUiSound(&lf::SoundManager::m_button);
                                         lf::NameEntry::Leave(true);
                                     });
    screen.m_goOn = &goOn;
    // SetGoOn changes the wording through this handle, because the one button reads as skip or as
    // continue.
    screen.m_goOnLabel = goOn.GetGameObject().GetComponentInChildren<engine::Text>(true);

    engine::Image& confirm =
        AddPanel(runtime_, o, "Confirmation", {0.5f, 0.0f}, kConfirmSize, {0, 215}, kConfirmBack);
    engine::GameObject& c = confirm.GetGameObject();
    // While it asks, the keys answer it.
    c.AddComponent<engine::UiModal>();
    engine::Text& question = AddLine(runtime_, c, "Question", {800, 120}, {0, -85}, "",
                                     ui::kBodySize, ui::kTextDark, true);
    question.m_richText = false;
    entry.m_resultText = &question;
    entry.m_confirmation = &c;

    const engine::Handle<lf::NameEntry> entryHandle = &entry;
    const engine::Handle<engine::GameObject> confirmHandle = &c;
    const engine::Handle<NameScreen> screenHandle = &screen;
    // Shared by Yes and No. Yes restores the welcome pattern, registers the name, resets the
    // colour, hides the question and then calls Named; No only resets the colour and hides the
    // question. The later steps test their own handles, so they run even if the NameEntry is gone.
    auto answer = [entryHandle, confirmHandle, screenHandle](bool yes_) {
        PlayUiSound(yes_ ? &lf::SoundManager::m_dingding : &lf::SoundManager::m_button);
        if (lf::NameEntry* e = entryHandle.Get()) {
            if (yes_) {
                if (NameScreen* s = screenHandle.Get()) {
                    s->BeforeNaming();
                }
                e->RegisterCurrentName();
            }
            e->ResetColor();
        }
        if (engine::GameObject* panel_ = confirmHandle.Get()) {
            panel_->SetActive(false);
        }
        if (NameScreen* s = screenHandle.Get(); s != nullptr && yes_) {
            s->Named();
        }
    };
    engine::Button& yes =
        AddButton(runtime_, c, "Yes", {0.5f, 0.0f}, kAnswerSize, {-170, 95}, ui::kPrimary,
                  lf::GameTexts::Get("names.yes"), "", [answer] { answer(true); });
    yes.m_firstFocus = true;
    engine::Button& no =
        AddButton(runtime_, c, "No", {0.5f, 0.0f}, kAnswerSize, {170, 95}, ui::kButton,
                  lf::GameTexts::Get("names.no"), "", [answer] { answer(false); });
    no.m_cancel = true;
    // NameScreen::Update tells by this button whether a question is up.
    screen.m_no = &no;
    // Hidden only after its children are built. The Check action reads this state to choose its
    // sound, so the panel must start inactive.
    c.SetActive(false);

    engine::Button& check =
        AddButton(runtime_, o, "Check", {0.5f, 1.0f}, kCheckSize, {0, -700}, ui::kButton,
                  lf::GameTexts::Get("names.check"), "", [entryHandle] {
                      if (lf::NameEntry* e = entryHandle.Get()) {
                          // The check must run before the sound is picked, because the choice
                          // reads what it left behind: no current name and no open question means
                          // a refusal. It relies on entry.m_confirmation, set above.
                          e->CheckWord();
                          // A refusal sounds the gentle error; a name to confirm, a click.
                          PlayUiSound(e->CurrentName().empty() && !e->m_confirmation->ActiveSelf()
                                          ? &lf::SoundManager::m_error
                                          : &lf::SoundManager::m_button);
                      }
                  });
    // Return in the field ends the edit and checks the name.
    check.m_default = true;
    screen.m_check = &check;
    // Typing again starts over: idle background, no question pending, Return checks again.
    field.AddValueChangedAction([entryHandle, confirmHandle, screenHandle](const std::string&) {
        if (lf::NameEntry* e = entryHandle.Get()) {
            e->ResetColor();
        }
        if (engine::GameObject* panel_ = confirmHandle.Get()) {
            panel_->SetActive(false);
        }
        if (NameScreen* s = screenHandle.Get()) {
            // Comes after the question is hidden, and moves Return from Continue back to Check;
            // without it Return would go on while a changed name was still unchecked.
            s->Retyping();
        }
    });
    // The lines keep apart as they grow with the text, the panel with them.
    KeepRowsStacked(nullptr, o, 0.0f);
}

}  // namespace scenes
