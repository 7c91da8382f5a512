#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "lumenfold/config/CheckUnlocked.h"
#include "lumenfold/config/SavedStateView.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace lf {

class Level;
class ScreenFade;

// The column of story level buttons, in story mode (start a level) or science mode (open
// the level's article). Lays itself out each time it is shown, so unlocks made elsewhere
// show the next time, and at once after a data reset.
class LevelSelect : public SavedStateView {
public:
    bool m_scienceMode = false;
    std::string m_levelTitle;
    std::string m_scienceTitle;
    engine::Vec2 m_startingPosition;  // only y: the anchored y of the first button
    float m_itemSpacingY = 0.0f;
    engine::Handle<engine::Text> m_title;
    std::vector<engine::Handle<Level>> m_levels;
    // Rows shown in story mode alone.
    std::vector<engine::Handle<engine::GameObject>> m_storyOnly;
    // Opens the article of a level in the scene's article display.
    std::function<void(int)> m_openArticle;

    void OnEnable() override;
    void OnDestroy() override;
    void OnDataCleared() override { OnEnable(); }
    void UnlockAll();
    void ToggleScience();

private:
    void SetGroup();
    void ShowStoryRows();
};

// One level's button: its label, its lock and what a press does in each mode.
class Level : public engine::Component {
public:
    static inline LevelSelect* Select = nullptr;

    int m_index = 0;
    engine::Handle<engine::Text> m_text;
    engine::Handle<engine::GameObject> m_lockImage;
    // Shown in story mode once the level has been won.
    engine::Handle<engine::GameObject> m_wonMark;
    // With the seal: the most stars the level was won with, lit from the first; the row hides
    // for a win from before stars were kept.
    engine::Handle<engine::GameObject> m_starsRow;
    std::vector<engine::Handle<engine::Image>> m_starImages;
    engine::Color m_starOn;
    engine::Color m_starOff;
    engine::Handle<ScreenFade> m_fade;
    std::string m_levelPref;
    std::string m_sciencePref;
    std::string m_levelText;
    std::string m_scienceText;

    void SetIndex(int index_);
    void SetLevel();
    void SetText(const std::string& text_) { m_levelText = text_; }
    void Activate();
    void ToggleScience(bool science_);
    // From the saved progress: the win panel's record, or the unlock the win wrote (stores
    // from before the record have only that).
    bool IsWon() const;

    CheckUnlocked* Unlock() const { return m_checkUnlocked.Get(); }

private:
    friend class LevelSelect;
    void Check();
    void ShowStars();

    engine::Handle<CheckUnlocked> m_checkUnlocked;
    engine::Handle<engine::Button> m_button;
};

}  // namespace lf
