#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "lumenfold/menus/StoryPage.h"

namespace lf {

class EndlessStoryGenerator;

// The endless screen: the story panel between seasons (a title and the story typed out) and
// the score panel shown during play.
class LF_EndlessCanvas : public StoryPage {
public:
    // Told as a run begins (data/endless.toml).
    static const std::string& OpeningStory();

    engine::Handle<engine::GameObject> m_scorePanel;
    engine::Handle<engine::GameObject> m_storyPanel;
    engine::Handle<engine::Text> m_coinText;        // what the season just survived paid
    std::string m_titleKey = "menu.endless_title";  // the story panel's title among the texts

    // The first time it shows, it tells the opening story.
    void OnEnable() override;
    void Update() override;

    // Shows story_ on the story panel, typed out from its start. "<NAME>" becomes the
    // registered name, or the story's name for an unnamed caribou.
    void NewStory(const std::string& story_);
    // Shows what the season just survived paid under the story; hidden when nothing was.
    void ShowCoins(int coins_);
    // The story panel's control: runs the last story's event and shows the play panel.
    void StartGame();
    // The text last given to the typist, the name filled in.
    const std::string& ShownStory() const { return m_shownStory; }

private:
    engine::Handle<EndlessStoryGenerator> m_storyGenerator;
    bool m_opened = false;
    std::string m_shownStory;
};

}  // namespace lf
