#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/core/Template.h"
#include "engine/render/Sprite.h"
#include "lumenfold/play/GameState.h"

namespace engine {
class Animator;
class Button;
class Image;
class Text;
}  // namespace engine

namespace lf {

class Ball;

// The play overlay: the rows of moves left and grass still to eat, the weather counter, the
// bars, the launch area, pause, and the end-of-level screens. Every reference is optional, so
// a bare scene (tests, tools) still keeps the counts and texts.
class LF_GameCanvas : public engine::Component {
public:
    enum class EndPanel { None, Win, Lose, Ending };

    static constexpr float kEndDelay = 0.5f;  // seconds, so the last hit is seen first
    static constexpr int kWinTrack = 3;
    static constexpr int kLoseTrack = 4;

    bool m_noRain = false;
    engine::Handle<engine::GameObject> m_grassText;  // holder of the grass icons
    engine::Handle<engine::GameObject> m_movesText;  // holder of the move icons
    std::string m_rainText;                          // the weather counter, e.g. "Snow in 3 moves"
    engine::Handle<engine::Text> m_rainLabel;        // the weather's name
    // When it comes, under the name; without it m_rainLabel shows the whole counter.
    engine::Handle<engine::Text> m_rainWhenLabel;
    engine::Handle<engine::GameObject> m_winMenu;
    engine::Handle<engine::GameObject> m_loseMenu;
    engine::Handle<engine::GameObject> m_startArea;
    engine::Template m_grassImage;
    engine::Vec3 m_grassStart;  // reference units from the holder's anchor
    float m_grassSpacing = 80.0f;
    engine::Template m_movesImage;
    engine::Vec3 m_movesStart;
    float m_movesSpacing = 80.0f;
    std::string m_winText;
    engine::Handle<engine::Text> m_winLabel;  // shows m_winText
    engine::Handle<engine::Button> m_menuButton;
    engine::Handle<engine::GameObject> m_endScreen;  // full-screen backdrop of the end panels
    engine::Handle<engine::Image> m_endPicture;      // on the backdrop; shows one of the three
    engine::SpritePtr m_lose;
    engine::SpritePtr m_win;
    engine::SpritePtr m_ending;
    engine::Handle<engine::GameObject> m_bottomBar;
    engine::Handle<engine::GameObject> m_topBar;
    engine::Handle<engine::GameObject> m_EndingPanel;
    engine::Handle<engine::Button> m_scienceButton;  // usable once the level's article is found
    std::vector<engine::Handle<engine::GameObject>> m_movesImages;
    std::vector<engine::Handle<engine::GameObject>> m_grassImages;
    // Sizes of the two rows, kept with the lists for readers that only count.
    int m_moveIcons = 0;
    int m_grassIcons = 0;
    EndPanel m_shownPanel = EndPanel::None;

    // Weather counter art, swapped with the forecast; the plate hides with an empty counter.
    engine::Handle<engine::GameObject> m_rainPlate;
    engine::Handle<engine::Image> m_weatherIcon;
    engine::SpritePtr m_snowSprite;
    engine::SpritePtr m_rainSprite;
    engine::SpritePtr m_avalancheSprite;
    // End panels: the win panel's count of launches, the lose panel's line, the family at the end.
    engine::Handle<engine::Text> m_winStatsLabel;
    engine::Handle<engine::Text> m_winBestLabel;
    engine::Handle<engine::Text> m_loseLabel;
    engine::Handle<engine::GameObject>
        m_endFamily;  // shown instead of the picture after the last level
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
    // One line over the field while weather changes the board ("An avalanche!").
    engine::Handle<engine::GameObject> m_banner;
    engine::Handle<engine::Text> m_bannerLabel;

    // Pause: the button's icon shows what a press does next.
    engine::Handle<engine::Button> m_pauseButton;
    engine::Handle<engine::Image> m_pauseIcon;
    engine::SpritePtr m_pauseSprite;
    engine::SpritePtr m_playSprite;
    // Shown while paused when the settings menu has no pause panel of its own.
    engine::Handle<engine::GameObject> m_pausePanel;

    void Awake() override;
    // Submit and Escape reach the pause button; the science button wakes when its article is found.
    void Update() override;

    void StartingUI();
    // The weather that comes after rain_ more launches; 0 (or less): as the move in flight ends.
    void SetText(Weather weather_, int rain_);
    // The weather playing out now.
    void SetWeatherNow(Weather weather_);
    // Nothing more can come before the moves run out: no counter until something can.
    void SetClearSkies();
    void SetNoRain();
    // The one name of a weather, as the counter, the banner and the pages say it.
    static const std::string& WeatherName(Weather weather_);
    // Exactly that many icons: a row that holds more loses its last ones.
    void SetMoves(int moves_);
    // At least that many icons; never removes any.
    void AddMove(int amount_);
    void SetGrass(int grass_);
    void AddGrass(int amount_);
    void LoseMove();
    void LoseGrass();
    void CreateMove(engine::Vec3 position_);
    void CreateGrass(engine::Vec3 position_);
    // Says what the weather about to play does; hidden again when play resumes.
    void AnnounceWeather(Weather weather_);
    bool BannerShown() const;
    // True hides the launch area, false shows it.
    void DisableControls(bool result_);
    void EndGame(bool won_);
    // Retry of the current level, for the end panels.
    void Restart();

    // For the end panels' controls: the next story level, or the menu scene.
    void NextLevel();
    void GoToMenu();

    // Pauses or resumes play; only between GAME and PAUSED.
    void TogglePause();
    void SetPaused(bool paused_);
    // Launches of this try, as the manager counts them.
    int Launches() const;

    bool ControlsShown() const;

private:
    engine::Routine EndSequence(bool won_);
    void CreateIcon(const engine::Template& template_, engine::GameObject* holder_,
                    engine::Vec3 position_, std::vector<engine::Handle<engine::GameObject>>& row_);
    void RemoveIcon(std::vector<engine::Handle<engine::GameObject>>& row_);
    void ShowRainText();
    void ShowCounter(Weather weather_, const std::string& when_);
    void RefreshScience();
    void ShowPanel(engine::GameObject* panel_);
    void ShowEndScreen(bool shown_);

    void FillWinStats();
    void FillStars();
    std::string FoundArticleLine();
    void PayWin();

    std::string m_sciencePref;
    bool m_articleKnown = false;  // the level's article was found before this try
    bool m_fieldFocused = false;  // an input field had focus last tick
};

// Starts the play area's fade animation; the scene binds both calls.
class LF_GameArea : public engine::Component {
public:
    engine::Handle<engine::Animator> m_animator;  // the object's own when unset

    void StartFade();
    void ResetAnimator();

private:
    engine::Animator* Target() const;
};

}  // namespace lf
