#include "scenes/StoryScreen.h"

#include <string>

#include "engine/core/Runtime.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "lumenfold/config/Globals.h"
#include "lumenfold/menus/LF_StoryCanvas.h"
#include "lumenfold/menus/LevelManager.h"
#include "lumenfold/menus/StoryManager.h"
#include "lumenfold/menus/TypingSimulator.h"
#include "lumenfold/play/GameManager.h"
#include "lumenfold/play/LevelData.h"
#include "scenes/StoryCard.h"
#include "scenes/UiBuild.h"

namespace scenes {
namespace {

// Scene values, in reference units (1080 x 1920).
constexpr int kSortOrder = 20;  // over the play HUD

// A shared level is no chapter of the story: play starts at once, and pages not seen yet
// wait for the next time the player comes through a chapter.
class SharedLevelStart : public engine::Component {
public:
    engine::Handle<lf::GameManager> m_manager;

    void Update() override {
        if (m_checked) {
            return;
        }
        m_checked = true;
        lf::GameManager* manager = m_manager.Get();
        if (manager == nullptr || !lf::LevelData::PlaysInstead(lf::Globals::CurrentLevel)) {
            return;
        }
        GetGameObject().SetActive(false);
        manager->Begin();
    }

private:
    bool m_checked = false;
};
constexpr engine::Vec2 kCardSize{940.0f, 1440.0f};
// The card's top edge lies 240 + 20 = 260 units below the screen's, which leaves 145 above the
// badge.
constexpr float kCardY = -20.0f;
constexpr float kHeadingTop = 150.0f;
constexpr float kHeadingHeight = 200.0f;
constexpr float kHeadingSize = 74.0f;
constexpr float kPassageSize = 45.0f;
constexpr float kPassageBottom = 125.0f;  // clear of the continue control

// The caribou you play, scarf and all, as it waits at the start of the level.
constexpr const char* kPlayerArt = "art/caribou.svg";

}  // namespace

lf::StoryManager& AddStoryManager(engine::Runtime& runtime_, engine::GameObject* host_) {
    engine::GameObject& host = host_ != nullptr ? *host_ : runtime_.CreateObject("StoryManager");
    auto& manager = *host.AddComponent<lf::StoryManager>();
    manager.m_levels = lf::StoryManager::Chapters();
    return manager;
}

lf::LF_StoryCanvas& AddStoryScreen(engine::Runtime& runtime_, lf::GameManager& manager_) {
    engine::GameObject& screen = AddCanvas(runtime_, "StoryCanvas", kSortOrder);
    // On the screen, so the board's hash (which leaves the interface out) stays the same.
    AddStoryManager(runtime_, &screen);
    auto& story = *screen.AddComponent<lf::LF_StoryCanvas>();
    manager_.m_storyCanvas = &screen;
    screen.AddComponent<SharedLevelStart>()->m_manager = &manager_;
    const engine::Handle<lf::LF_StoryCanvas> storyHandle = &story;
    const auto press = [storyHandle] {
        if (lf::LF_StoryCanvas* s = storyHandle.Get()) {
            s->Press();
        }
    };

    // The wash over the level's art takes a tap anywhere.
    AddStoryWash(runtime_, screen, "Backdrop", press);
    const StoryCard card = AddStoryCard(runtime_, screen, kCardSize, kCardY, "Caribou");
    card.m_portrait->SetSprite(engine::MakeSprite(kPlayerArt));

    engine::GameObject& heading = AddRect(runtime_, *card.m_card, "Heading", {0.5f, 1.0f},
                                          {kCardSize.x - 2.0f * kStoryCardPadding, kHeadingHeight},
                                          {0.0f, -(kHeadingTop + kHeadingHeight * 0.5f)});
    engine::Text& title = AddLabel(runtime_, heading, "", kHeadingSize, ui::kHeading,
                                   engine::TextAlign::MiddleCenter, true);
    title.m_lineSpacing = 1.05f;
    FitBoxToText(title);
    story.m_title = &title;

    lf::TypingSimulator& typist =
        AddStoryPassage(runtime_, *card.m_card, kCardSize, kHeadingTop + kHeadingHeight + 40.0f,
                        kPassageBottom, kPassageSize, press, &heading);
    story.m_storyText = &typist;
    // Back to the list the chapter was chosen from, before a move is made.
    AddStoryBack(runtime_, *card.m_card, [] { lf::LevelManager::EnterLevelList(); });

    // Past the passage: the screen goes, then the level's how-to-play check starts play.
    const engine::Handle<engine::GameObject> screenHandle = &screen;
    const engine::Handle<lf::GameManager> managerHandle = &manager_;
    typist.m_endEvent.push_back([screenHandle, managerHandle] {
        engine::GameObject* shown = screenHandle.Get();
        if (shown == nullptr || !shown->ActiveSelf()) {
            return;
        }
        shown->SetActive(false);
        if (lf::GameManager* manager = managerHandle.Get()) {
            manager->CheckHowToPlay();
        }
    });
    return story;
}

}  // namespace scenes
