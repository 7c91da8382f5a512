/*
 * Builds two scenes, the high score screen and the name entry screen, on the same base of
 * settings, audio and sky. The score screen opens either the table or the name prompt at its
 * start, depending on the current score. On the name screen, a typed name goes through a check,
 * then a yes or no question, and only a yes registers it. Click actions reach their components
 * through handles, so they do nothing once a component is gone.
 */
#include "scenes/ScoresScene.h"

#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/FontNames.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "lumenfold/audio/SoundBank.h"
#include "lumenfold/config/GameTexts.h"
#include "lumenfold/config/Globals.h"
#include "lumenfold/menus/InterpretedText.h"
#include "lumenfold/scores/HighScoreButton.h"
#include "lumenfold/scores/HighScoreManager.h"
#include "lumenfold/scores/NameEntry.h"
#include "lumenfold/scores/ProfanityFilter.h"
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
constexpr int kNameLimit = 16;
constexpr engine::Color kConfirmBack = engine::Color::FromBytes(226, 236, 246);

void BuildBackground(engine::Runtime& runtime_) {
    engine::GameObject& cameraObject = runtime_.CreateObject("Main Camera");
    auto& camera = *cameraObject.AddComponent<engine::Camera>();
    camera.m_orthographicSize = kCameraSize;
    camera.m_backgroundColor = kSkyColor;
    // The view is twice the orthographic size, 16 units high. The sky is 1.35 times that, 21.6
    // high, and its width follows the art's proportions: 16 * 100 / 178 * 1.35, about 12.1. Order
    // -100 draws it behind sprites with higher orders.
    engine::GameObject& sky = runtime_.CreateObject("Sky");
    // The sky art is 100 x 178; cover the tallest phone and the widest tablet.
    AddSprite(sky, "art/sky_winter.svg",
              {2.0f * kCameraSize * 100.0f / 178.0f * 1.35f, 2.0f * kCameraSize * 1.35f}, -100);
}

// Opens the score panel once the kept manager has read its table.
class OpenScoresAtStart : public engine::Component {
public:
    // The choice is made in Start and not while the scene is being built, because the manager has
    // to be ready first. A score above zero asks for a name; zero goes straight to the table.
    // Without a manager nothing opens.
    void Start() override {
        if (lf::HighScoreManager* manager = lf::HighScoreManager::Instance) {
            if (lf::Globals::CurrentScore > 0) {
                manager->OpenName();
            } else {
                manager->OpenTable();
            }
        }
    }
};

// Anchored to the middle of the parent's top edge, so a negative y moves the line down: -120 lies
// 120 units below the top.
engine::Text& AddLine(engine::Runtime& runtime_, engine::GameObject& parent_,
                      const std::string& name_, engine::Vec2 size_, engine::Vec2 position_,
                      const std::string& text_, float font_, engine::Color color_, bool bold_) {
    engine::GameObject& rect = AddRect(runtime_, parent_, name_, {0.5f, 1.0f}, size_, position_);
    return AddLabel(runtime_, rect, text_, font_, color_, engine::TextAlign::MiddleCenter, bold_);
}

}  // namespace

// The score manager is requested with true, since both the start component and the button below
// exist to open its panels.
void BuildScoresScene(engine::Runtime& runtime_) {
    AddSceneBasics(runtime_, 1, true);
    AddAudioManagers(runtime_, static_cast<int>(lf::MusicId::Menu));
    BuildBackground(runtime_);

    engine::GameObject& canvas = AddCanvas(runtime_, "ScoresCanvas", 0);
    engine::GameObject& title =
        AddRect(runtime_, canvas, "Title", {0.5f, 1.0f}, {900, 160}, {0, -260});
    AddLabel(runtime_, title, lf::GameTexts::Get("demo.title"), ui::kTitleSize * 1.2f, ui::kText,
             engine::TextAlign::MiddleCenter, true);
    // No click action is passed yet, because the action needs the HighScoreButton that is added to
    // this button next.
    engine::Button& open =
        AddButton(runtime_, canvas, "HighScores", {0.5f, 0.0f}, kOpenButton, {0, 260}, ui::kPrimary,
                  lf::GameTexts::Get("scores.open_button"), "", nullptr);
    auto& opener = *open.GetGameObject().AddComponent<lf::HighScoreButton>();
    const engine::Handle<lf::HighScoreButton> handle = &opener;
    open.AddClickAction([handle] {
        PlayUiSound(&lf::SoundManager::m_button);
        if (lf::HighScoreButton* button = handle.Get()) {
            button->OpenTable();
        }
    });
    runtime_.CreateObject("OpenScores").AddComponent<OpenScoresAtStart>();
}

// The pieces are created in the order they depend on each other: the filter and the field's
// NameEntry first, then the texts they write to, then the buttons whose actions use them.
void BuildNameEntryScene(engine::Runtime& runtime_) {
    AddSceneBasics(runtime_, 1, true);
    AddAudioManagers(runtime_, static_cast<int>(lf::MusicId::Menu));
    BuildBackground(runtime_);

    // Its output text is assigned further down, once the verdict line exists.
    auto& filter = *runtime_.CreateObject("ProfanityFilter").AddComponent<lf::ProfanityFilter>();

    engine::GameObject& canvas = AddCanvas(runtime_, "NameCanvas", 0);
    engine::Image& panel =
        AddPanel(runtime_, canvas, "NamePanel", {0.5f, 0.5f}, kNamePanel, {0, 0}, ui::kCard);
    engine::GameObject& o = panel.GetGameObject();
    AddLine(runtime_, o, "Title", {860, 140}, {0, -120}, lf::GameTexts::Get("names.title"),
            ui::kTitleSize * 0.8f, ui::kTextDark, true);
    AddLine(runtime_, o, "Line", {860, 120}, {0, -240}, lf::GameTexts::Get("names.line"),
            ui::kSmallSize + 4.0f, ui::kSubText, false);

    engine::InputField& field =
        AddInputField(runtime_, o, "NameField", {0.5f, 1.0f}, kFieldSize, {0, -400},
                      lf::GameTexts::Get("names.placeholder"), kNameLimit);
    // White is also the colour the field returns to when the player types again, so it starts in
    // its neutral state.
    field.GetGameObject().GetComponent<engine::Image>()->m_color = engine::Color::White();
    // A typed name is shown as typed, never read as markup.
    field.m_textComponent->m_richText = false;
    auto& entry = *field.GetGameObject().AddComponent<lf::NameEntry>();

    engine::Text& verdict = AddLine(runtime_, o, "Verdict", {900, 120}, {0, -548}, "",
                                    ui::kSmallSize, ui::kTextDark, true);
    verdict.m_richText = false;
    filter.m_resultText = &verdict;

    // Empty until a name is given, then the first name given, for the whole run.
    engine::Text& welcome = AddLine(runtime_, o, "Welcome", {860, 120}, {0, -900}, "",
                                    ui::kBodySize, ui::kTextDark, true);
    // The welcome wording goes to this component and not into the label, which is why the line
    // itself is created with an empty text.
    auto& interpreted = *welcome.GetGameObject().AddComponent<lf::InterpretedText>();
    interpreted.m_text = lf::GameTexts::Get("names.welcome");
    interpreted.m_textField = &welcome;

    engine::Image& confirm =
        AddPanel(runtime_, o, "Confirmation", {0.5f, 0.0f}, kConfirmSize, {0, 215}, kConfirmBack);
    engine::GameObject& c = confirm.GetGameObject();
    // Created empty and handed to NameEntry as its result text. Markup is off here for the same
    // reason as on the field.
    engine::Text& question = AddLine(runtime_, c, "Question", {800, 120}, {0, -85}, "",
                                     ui::kBodySize, ui::kTextDark, true);
    question.m_richText = false;
    entry.m_resultText = &question;
    entry.m_confirmation = &c;

    // Handles to the entry and the question panel, copied into the actions below, which run long
    // after these local references have ended.
    const engine::Handle<lf::NameEntry> entryHandle = &entry;
    const engine::Handle<engine::GameObject> confirmHandle = &c;
    // Shared by both answers. The name is registered only on yes, and before the colour is reset;
    // either answer then closes the question. The two handles are tested separately, so the panel
    // still closes if the entry is gone.
    auto answer = [entryHandle, confirmHandle](bool yes_) {
        PlayUiSound(yes_ ? &lf::SoundManager::m_dingding : &lf::SoundManager::m_button);
        if (lf::NameEntry* e = entryHandle.Get()) {
            if (yes_) {
                e->RegisterCurrentName();
            }
            e->ResetColor();
        }
        if (engine::GameObject* panel_ = confirmHandle.Get()) {
            panel_->SetActive(false);
        }
    };
    // The two buttons sit 340 units apart and are 300 wide, which leaves a gap of 40 between them.
    AddButton(runtime_, c, "Yes", {0.5f, 0.0f}, kAnswerSize, {-170, 95}, ui::kPrimary,
              lf::GameTexts::Get("names.yes"), "", [answer] { answer(true); });
    AddButton(runtime_, c, "No", {0.5f, 0.0f}, kAnswerSize, {170, 95}, ui::kButton,
              lf::GameTexts::Get("names.no"), "", [answer] { answer(false); });
    // Hidden until there is a name to confirm. The panel's visibility is also a signal: the check
    // below reads it to tell a pending question from a refusal.
    c.SetActive(false);

    engine::Button& check =
        AddButton(runtime_, o, "Check", {0.5f, 1.0f}, kCheckSize, {0, -700}, ui::kButton,
                  lf::GameTexts::Get("names.check"), "", [entryHandle] {
                      // CheckWord has to run before the sound is chosen, since the choice reads
                      // its outcome. No current name and no open question means a refusal; if
                      // either is present, the ordinary click plays.
                      if (lf::NameEntry* e = entryHandle.Get()) {
                          e->CheckWord();
                          // A refusal sounds the gentle error; a name to confirm, a click.
                          PlayUiSound(e->CurrentName().empty() && !e->m_confirmation->ActiveSelf()
                                          ? &lf::SoundManager::m_error
                                          : &lf::SoundManager::m_button);
                      }
                  });
    (void)check;
    // Typing again starts over: white background, no question pending.
    field.AddValueChangedAction([entryHandle, confirmHandle](const std::string&) {
        // Closing the question on each change keeps yes from answering for a name that no longer
        // matches the field.
        if (lf::NameEntry* e = entryHandle.Get()) {
            e->ResetColor();
        }
        if (engine::GameObject* panel_ = confirmHandle.Get()) {
            panel_->SetActive(false);
        }
    });
}

}  // namespace scenes
