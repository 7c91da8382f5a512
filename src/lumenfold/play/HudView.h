#pragma once

#include <cstdint>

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

class LevelEndFlow;

// The play overlay: the rows of moves left and grass still to eat, the weather counter, the
// bars, the launch area and pause; LevelEndFlow shows the end-of-level panels over it. Every
// reference is optional, so a bare scene (tests, tools) still keeps the counts and texts.
class HudView : public engine::Component {
public:
    engine::Handle<LevelEndFlow> m_end;  // hears Back while an end panel shows

    bool m_noRain = false;
    engine::Handle<engine::GameObject> m_grassText;  // holder of the grass icons
    engine::Handle<engine::GameObject> m_movesText;  // holder of the move icons
    std::string m_rainText;                          // the weather counter, e.g. "Snow in 3 moves"
    engine::Handle<engine::Text> m_rainLabel;        // the weather's name
    // When it comes, under the name; without it m_rainLabel shows the whole counter.
    engine::Handle<engine::Text> m_rainWhenLabel;
    engine::Handle<engine::GameObject> m_startArea;
    engine::Template m_grassImage;
    engine::Vec3 m_grassStart;  // reference units from the holder's anchor
    float m_grassSpacing = 80.0f;
    engine::Template m_movesImage;
    engine::Vec3 m_movesStart;
    float m_movesSpacing = 80.0f;
    engine::Handle<engine::Button> m_menuButton;
    engine::Handle<engine::GameObject> m_bottomBar;
    engine::Handle<engine::GameObject> m_topBar;
    engine::Handle<engine::Button> m_scienceButton;  // usable once the level's article is found
    std::vector<engine::Handle<engine::GameObject>> m_movesImages;
    std::vector<engine::Handle<engine::GameObject>> m_grassImages;
    // Sizes of the two rows, kept with the lists for readers that only count.
    int m_moveIcons = 0;
    int m_grassIcons = 0;

    // Weather counter art, swapped with the forecast; the plate hides with an empty counter.
    engine::Handle<engine::GameObject> m_rainPlate;
    engine::Handle<engine::Image> m_weatherIcon;
    engine::SpritePtr m_snowSprite;
    engine::SpritePtr m_rainSprite;
    engine::SpritePtr m_avalancheSprite;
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
    // With one switch, a press held this long pauses instead of launching (0: never).
    float m_holdToPause = 0.0f;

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
    // The bars, pause and menu button go while an end panel shows.
    void HidePlayScreen();

    // Pauses or resumes play; only between GAME and PAUSED.
    void TogglePause();
    void SetPaused(bool paused_);

    bool ControlsShown() const;

private:
    void CreateIcon(const engine::Template& template_, engine::GameObject* holder_,
                    engine::Vec3 position_, std::vector<engine::Handle<engine::GameObject>>& row_);
    void RemoveIcon(std::vector<engine::Handle<engine::GameObject>>& row_);
    void ShowRainText();
    void ShowCounter(Weather weather_, const std::string& when_);
    void RefreshScience();
    // One switch in play: a short press launches along the aimer as it stood when pressed,
    // a held one pauses.
    void OneSwitchPress();

    int m_article = 0;
    bool m_pressing = false;
    bool m_aimed = false;
    int64_t m_pressTicks = 0;
    engine::Vec2 m_aim;
    bool m_fieldFocused = false;  // an input field had focus last tick
};

// Starts the play area's fade animation; the scene binds both calls.
class GameArea : public engine::Component {
public:
    engine::Handle<engine::Animator> m_animator;  // the object's own when unset

    void StartFade();
    void ResetAnimator();

private:
    engine::Animator* Target() const;
};

}  // namespace lf
