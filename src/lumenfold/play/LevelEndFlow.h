#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/render/Sprite.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace lf {

class HudView;

// The end of a level: after a moment, the win, lose or ending panel over the play screen, with
// the win's stats, stars, article and coins saved, and the ways on (retry, next, menu). Every
// reference is optional, so a bare scene still keeps the texts and saves.
class LevelEndFlow : public engine::Component {
public:
    // What the end of a level needs from above the rules; the scene sets them, and an unset
    // one does nothing (no music, no coins, no article, no scene change).
    std::function<void(int track_, bool loop_)> m_pickMusic;
    std::function<int(int level_, bool* first_)> m_payWin;  // the coins paid
    std::function<std::string(int level_)> m_articleTitle;  // "" when the level has none
    std::function<void()> m_reloadLevel;
    std::function<void()> m_enterMenu;

    void PickMusic(int track_, bool loop_);
    enum class EndPanel { None, Win, Lose, Ending };

    static constexpr float kEndDelay = 0.5f;  // seconds, so the last hit is seen first
    static constexpr int kWinTrack = 3;
    static constexpr int kLoseTrack = 4;

    engine::Handle<HudView> m_hud;  // hidden while a panel shows
    engine::Handle<engine::GameObject> m_winMenu;
    engine::Handle<engine::GameObject> m_loseMenu;
    engine::Handle<engine::GameObject> m_EndingPanel;
    std::string m_winText;
    engine::Handle<engine::Text> m_winLabel;         // shows m_winText
    engine::Handle<engine::GameObject> m_endScreen;  // full-screen backdrop of the end panels
    engine::Handle<engine::Image> m_endPicture;      // on the backdrop; shows one of the three
    engine::SpritePtr m_lose;
    engine::SpritePtr m_win;
    engine::SpritePtr m_ending;
    EndPanel m_shownPanel = EndPanel::None;
    // The win panel's count of launches, the lose panel's line, the family at the end.
    engine::Handle<engine::Text> m_winStatsLabel;
    engine::Handle<engine::Text> m_winBestLabel;
    engine::Handle<engine::Text> m_loseLabel;
    engine::Handle<engine::GameObject> m_endFamily;  // shown instead of the picture at the end
    std::string m_winStats;
    std::string m_loseText;
    bool m_newBest = false;
    // The coins this try's win paid: once, when its panel first showed, however often the panel
    // shows again (back from the credits, say).
    bool m_winPaid = false;
    int m_winCoins = 0;
    bool m_winCoinsFirst = false;
    // The coin line counts up to the figure the first time the win's panel shows, no later.
    bool m_winCoinsCounted = false;
    // The win panel's own line for the level, its stars against par and the rule they follow,
    // the article found on the way; the ending's line and its word that endless is open.
    engine::Handle<engine::Text> m_winLineLabel;
    engine::Handle<engine::GameObject> m_starsRow;
    std::vector<engine::Handle<engine::Image>> m_starImages;
    engine::Color m_starOn;
    engine::Color m_starOff;
    engine::Handle<engine::Text> m_starsRuleLabel;
    engine::Handle<engine::Text> m_articleLabel;
    engine::Handle<engine::Text> m_endingLineLabel;
    engine::Handle<engine::Text> m_endingArticleLabel;
    engine::Handle<engine::Text> m_endlessLabel;
    int m_stars = 0;
    std::string m_foundArticle;  // the title of the article this try found; empty for none

    void Awake() override;
    // No panel: a fresh try.
    void Reset();
    void EndGame(bool won_);
    // Retry of the current level, for the end panels.
    void Restart();
    // For the end panels' controls: the next story level, or the menu scene.
    void NextLevel();
    void GoToMenu();
    // Launches of this try, as the manager counts them.
    int Launches() const;

private:
    engine::Routine EndSequence(bool won_);
    void ShowPanel(engine::GameObject* panel_);
    void ShowEndScreen(bool shown_);
    void FillWinStats();
    void FillStars();
    std::string FoundArticleLine();
    void PayWin();

    int m_article = 0;
    bool m_articleKnown = false;  // the level's article was found before this try
};

}  // namespace lf
