#include "scenes/StoryScreen.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/FontNames.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "lumenfold/config/Globals.h"
#include "lumenfold/menus/LF_StoryCanvas.h"
#include "lumenfold/menus/StoryManager.h"
#include "lumenfold/menus/TypingSimulator.h"
#include "lumenfold/play/LF_GameManager.h"
#include "lumenfold/play/LF_LevelData.h"
#include "scenes/UiBuild.h"

namespace scenes {
namespace {

// Scene values, in reference units (1080 x 1920) and seconds.
constexpr int kSortOrder = 20;  // over the play HUD
constexpr float kBackdropAlpha = 0.5f;
constexpr engine::Vec2 kCardSize{940.0f, 1440.0f};
constexpr float kCardY = -20.0f;
constexpr float kPadding = 64.0f;
constexpr float kBadgeSize = 230.0f;  // the level's caribou, over the card's top edge
constexpr float kHeadingTop = 150.0f;
constexpr float kHeadingHeight = 200.0f;
constexpr float kHeadingSize = 74.0f;
constexpr float kPassageSize = 45.0f;
constexpr float kPassageSpacing = 1.12f;
constexpr float kContinueSize = 170.0f;
constexpr float kContinueOverhang = 0.5f;  // share of the control below the card's bottom edge
constexpr float kBreathSeconds = 0.9f;
// Typing: about 30 characters a second, a beat at each line break and before the control.
constexpr float kDelayTime = 1.0f / 30.0f;
constexpr float kNewLineDelay = 0.35f;
constexpr float kStartDelay = 0.6f;  // the card settles first
// A steady hand: no draws from the shared generator, so a level plays the same whether or
// not its chapter was read.
constexpr float kDelayRandomizer = 0.0f;

constexpr engine::Color kBackdrop = engine::Color::FromBytes(12, 24, 44);
constexpr engine::Color kHeading = engine::Color::FromBytes(24, 62, 96);
constexpr engine::Color kPassage = ui::kTextDark;
constexpr engine::Color kBadge = engine::Color::FromBytes(201, 217, 232);
constexpr engine::Color kContinue = engine::Color::FromBytes(224, 122, 40);

engine::AnimatorControllerPtr BreathController() {
    return engine::AnimatorBuilder()
        .State("Breathe", kBreathSeconds, true)
        .Scale(1.0f, 1.07f, engine::Ease::InOut)
        .PingPong()
        .Build();
}

std::string CharacterArt(int level_) {
    char path[48];
    std::snprintf(path, sizeof path, "art/levels/level_%02d_character.svg",
                  std::clamp(level_, 1, lf::LF_LevelData::kStoryLevelCount));
    return path;
}

}  // namespace

lf::StoryManager& AddStoryManager(engine::Runtime& runtime_, engine::GameObject* host_) {
    engine::GameObject& host = host_ != nullptr ? *host_ : runtime_.CreateObject("StoryManager");
    auto& manager = *host.AddComponent<lf::StoryManager>();
    manager.m_levels = lf::StoryManager::Chapters();
    return manager;
}

lf::LF_StoryCanvas& AddStoryScreen(engine::Runtime& runtime_, lf::LF_GameManager& manager_) {
    engine::GameObject& screen = AddCanvas(runtime_, "StoryCanvas", kSortOrder);
    // On the screen, so the board's hash (which leaves the interface out) stays the same.
    AddStoryManager(runtime_, &screen);
    auto& story = *screen.AddComponent<lf::LF_StoryCanvas>();
    manager_.m_storyCanvas = &screen;
    const engine::Handle<lf::LF_StoryCanvas> storyHandle = &story;
    const auto press = [storyHandle] {
        if (lf::LF_StoryCanvas* s = storyHandle.Get()) {
            s->Press();
        }
    };

    // The wash over the level's art takes a tap anywhere.
    engine::GameObject& wash = runtime_.CreateObject("Backdrop");
    wash.GetTransform().SetParent(&screen.GetTransform(), false);
    wash.AddComponent<engine::RectTransform>()->Stretch();
    auto& washImage = *wash.AddComponent<engine::Image>();
    washImage.m_color = kBackdrop;
    washImage.m_color.a = kBackdropAlpha;
    washImage.m_cornerRadius = 0.0f;
    auto& washButton = *wash.AddComponent<engine::Button>();
    washButton.m_pressedColor = engine::Color::White();
    washButton.m_pressedScale = 1.0f;
    washButton.AddClickAction(press);

    engine::Image& card = AddPanel(runtime_, screen, "Card", {0.5f, 0.5f}, kCardSize,
                                   {0.0f, kCardY}, ui::kPanelLight);
    card.m_color.a = 1.0f;
    card.m_raycastTarget = false;  // the wash under it takes the tap
    engine::GameObject& cardObject = card.GetGameObject();
    auto& pop = *cardObject.AddComponent<engine::Animator>();
    pop.m_includeChildren = true;
    pop.SetController(engine::ShowController());
    pop.SetTrigger("Show");

    engine::Image& badge = AddPanel(runtime_, cardObject, "Badge", {0.5f, 1.0f},
                                    {kBadgeSize, kBadgeSize}, {0.0f, 0.0f}, kBadge);
    badge.m_cornerRadius = kBadgeSize * 0.5f;
    badge.m_raycastTarget = false;
    auto& portrait = *AddRect(runtime_, badge.GetGameObject(), "Caribou", {0.5f, 0.5f},
                              {kBadgeSize * 0.8f, kBadgeSize * 0.8f})
                          .AddComponent<engine::Image>();
    portrait.SetSprite(engine::MakeSprite(CharacterArt(lf::Globals::CurrentLevel)));
    portrait.m_preserveAspect = true;
    portrait.m_raycastTarget = false;

    engine::GameObject& heading = AddRect(runtime_, cardObject, "Heading", {0.5f, 1.0f},
                                          {kCardSize.x - 2.0f * kPadding, kHeadingHeight},
                                          {0.0f, -(kHeadingTop + kHeadingHeight * 0.5f)});
    engine::Text& title = AddLabel(runtime_, heading, "", kHeadingSize, kHeading,
                                   engine::TextAlign::MiddleCenter, true);
    title.m_lineSpacing = 1.05f;
    story.m_title = &title;

    const float passageTop = kHeadingTop + kHeadingHeight + 40.0f;
    const float passageBottom = kContinueSize * (1.0f - kContinueOverhang) + 40.0f;
    const float passageHeight = kCardSize.y - passageTop - passageBottom;
    engine::GameObject& passage = AddRect(runtime_, cardObject, "Passage", {0.5f, 1.0f},
                                          {kCardSize.x - 2.0f * kPadding, passageHeight},
                                          {0.0f, -(passageTop + passageHeight * 0.5f)});
    engine::Text& text =
        AddLabel(runtime_, passage, "", kPassageSize, kPassage, engine::TextAlign::UpperLeft);
    text.m_lineSpacing = kPassageSpacing;
    auto& typist = *passage.AddComponent<lf::TypingSimulator>();
    typist.m_uiText = &text;
    typist.m_text = {""};  // the chapter screen puts the passage here at its start
    typist.m_delayTime = kDelayTime;
    typist.m_newLineDelay = kNewLineDelay;
    typist.m_startDelay = kStartDelay;
    typist.m_delayRandomizer = kDelayRandomizer;
    story.m_storyText = &typist;

    engine::Button& next =
        AddButton(runtime_, cardObject, "Continue", {0.5f, 0.0f}, {kContinueSize, kContinueSize},
                  {0.0f, kContinueSize * (0.5f - kContinueOverhang)}, kContinue, "",
                  "art/icon_play.svg", press);
    next.GetGameObject().GetComponent<engine::Image>()->m_cornerRadius = kContinueSize * 0.5f;
    next.GetGameObject().AddComponent<engine::Animator>()->SetController(BreathController());
    next.GetGameObject().SetActive(false);
    typist.m_skipButton = &next.GetGameObject();

    // Past the passage: the screen goes, then the level's how-to-play check starts play.
    const engine::Handle<engine::GameObject> screenHandle = &screen;
    const engine::Handle<lf::LF_GameManager> managerHandle = &manager_;
    typist.m_endEvent.push_back([screenHandle, managerHandle] {
        engine::GameObject* shown = screenHandle.Get();
        if (shown == nullptr || !shown->ActiveSelf()) {
            return;
        }
        shown->SetActive(false);
        if (lf::LF_GameManager* manager = managerHandle.Get()) {
            manager->CheckHowToPlay();
        }
    });
    return story;
}

}  // namespace scenes
