#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/core/Template.h"
#include "lumenfold/play/GameState.h"

namespace lf {

class Caribou;
class CaribouAimer;
class Block;
class EndlessRun;
class TintFade;
class HudView;
class LevelEndFlow;
class Raycaster;

// How a caribou's move ended.
enum class MoveEnd { Ate, Died, Left };

// Why a launch did not go.
enum class LaunchResult { Launched, NotPlaying, NoneWaiting, OnCaribou };

// Runs one level (or endless season): builds the board from the map text, owns each move
// from launch to its end, lets blocks fall and weather strike between moves, keeps the state
// of play and its pause, and decides win and loss.
class GameManager : public engine::Component {
public:
    static inline GameManager* Instance = nullptr;
    // Taps this close to the caribou give no direction and launch nothing (world units).
    static constexpr float kMinAimDistance = 0.25f;
    // The state of the scene's play; NOTSTARTED where no level runs.
    static GameState CurrentState();
    // The track of a level's season (data/levels.toml); spring's for the endless board.
    static int LevelMusic(int level_);
    // The level's season track, or the current season's in endless mode.
    int MusicTrack() const;
    // The largest board the field shows: block rows above the grass row, and columns.
    static constexpr int kMaxBoardRows = 16;
    static constexpr int kMaxBoardColumns = 8;
    static constexpr float kDefaultSpacingX = 3.3f;
    static constexpr float kDefaultSpacingY = 1.4f;

    bool m_won = false;
    bool m_allowRain = false;
    bool m_startRain = false;
    bool m_slushRain = false;
    bool m_onlySlushRain = false;
    bool m_avalanche = false;
    bool m_beingHit = false;
    int m_grassNeeded = 1;
    int m_maxMoves = 0;
    int m_moves = 3;
    int m_rain = 0;
    int m_rainCount = 0;
    float m_rainChance = 0.0f;
    int m_howToPlayUnlock = 0;
    float m_spacingX = kDefaultSpacingX;
    float m_spacingY = kDefaultSpacingY;
    // The play world the walls close: the board stands on its base line and the dead zone
    // runs along its top. The same in every window shape; set by the scene.
    engine::Rect m_field;
    engine::Vec2 m_blockStart;
    engine::Vec2 m_caribouStart;
    engine::Template m_caribou;
    engine::Handle<engine::GameObject> m_cloneCaribou;
    engine::Template m_rainParticles;
    engine::Template m_slushParticles;
    engine::Template m_avalancheParticles;
    engine::Template m_heavySnowParticles;
    engine::Template m_block;
    engine::Template m_grass;
    engine::Template m_deadZone;
    engine::Handle<engine::GameObject> m_storyCanvas;
    uint32_t m_blockMask = 0;
    uint32_t m_stoneMask = 0;
    uint32_t m_blockAndStoneMask = 0;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    GameState State() const { return m_state; }
    bool Playing() const { return m_state == GameState::GAME; }
    // Pauses or resumes play: the field's physics, routines and animation hold still while
    // the interface goes on. Only play can pause, and only a pause resumes.
    void SetPaused(bool paused_);
    // Back to the start, as the how-to-play pages leave it: play waits for Begin.
    void StopPlay();

    // Starts play only from NOTSTARTED, so a second call while playing is harmless.
    void Begin();
    void EndGame(bool won_);
    void CheckHowToPlay();

    // The one start of a move: the waiting caribou goes toward target_.
    LaunchResult Launch(engine::Vec2 target_);
    // The one end of a move; later ends of the same caribou's move are ignored.
    void EndMove(Caribou& caribou_, MoveEnd why_);
    // Heard after each launch, with the caribou and the point it went toward.
    using LaunchListener = std::function<void(Caribou& caribou_, engine::Vec2 target_)>;
    void OnLaunched(LaunchListener listener_) { m_onLaunched.push_back(std::move(listener_)); }
    int m_launches = 0;  // launches of this try
    int Launches() const { return m_launches; }
    bool BeingHit() const { return m_beingHit; }

    void Reset();
    void Setup();
    void LoadMap();
    Block* CreateBlock(engine::Vec3 position_, int row_, int column_);
    void SetAvalanche() { m_avalanche = true; }
    void SetStartRain() { m_startRain = true; }
    bool IsAlone() const { return m_alone; }

    // Counts a meal and ends the move on it; EndMove is the caribou's way here.
    void HitGrass();
    void CheckWon();
    void MoveBlocks();
    void NextRoundSetup();
    void CheckWeather();
    void RemoveBlock(Block* block_);
    void AddMove();

    engine::Routine NewWeather(Weather weather_);
    void SetWeather();
    void StartWeather();

    // The aimer, the play screen and the level's end the scene made for this manager.
    void UseParts(CaribouAimer& aimer_, HudView& canvas_, LevelEndFlow& levelEnd_);

    // Plays another board than the record's (tools, tests); takes effect at the next Reset.
    void UseMap(std::string rawLevel_) { m_rawLevel = std::move(rawLevel_); }

    // Read access for the HUD, tests and tools.
    int GrassHits() const { return m_grassHits; }
    int MoveCount() const { return m_moveCount; }
    int Rows() const { return m_rows; }
    int Columns() const { return m_columns; }
    Weather CurrentWeather() const { return m_weather; }
    // The world point the board stands on: the field's middle, an eighth up from its floor.
    engine::Vec2 BaseLinePoint() const;
    // The world height of the foot of the board's lowest row, the grass.
    float BoardFoot() const;
    // Every block made for this board, broken ones included, in creation order.
    std::vector<Block*> Blocks() const;
    HudView* Hud() const;
    LevelEndFlow* LevelEnd() const;

private:
    void BeginGame();
    void Win();
    void Lose();
    // Made for this board: held still by a pause.
    engine::GameObject& Spawn(const engine::Template& template_, engine::Vec3 at_);
    engine::Routine FallRoutine();
    void DrawForecast();
    // The counter: what weather comes and after how many launches, or that none can come.
    void ShowForecast(bool launched_);
    void OpenHowToPlay();

    // The steps of NewWeather.
    void CollectProbeSources();
    void ShowWeatherEffect(const engine::Template& effect_, int tint_);
    void FillColumns();
    void Snowfall();
    void SoakBlocks(Weather weather_, const std::vector<engine::Handle<Block>>& inPlay_);

    GameState m_state = GameState::NOTSTARTED;
    std::vector<LaunchListener> m_onLaunched;
    bool m_alone = false;
    engine::Color m_color = engine::Color::Clear();
    int m_rows = 0;
    int m_columns = 0;
    int m_grassHits = 0;
    int m_moveCount = 0;
    std::vector<engine::Handle<Block>> m_blocks;
    std::string m_rawLevel;
    std::vector<std::string> m_level;
    std::vector<engine::Handle<Raycaster>> raycasters;
    engine::Handle<HudView> m_gameCanvas;
    engine::Handle<LevelEndFlow> m_levelEnd;
    bool m_endless = false;  // an endless manager is in the scene
    engine::Handle<EndlessRun> m_endlessRun;
    engine::Handle<TintFade> m_fader;
    engine::Handle<CaribouAimer> m_aimer;
    Weather m_weather = Weather::None;
    // What the level opens with, as the first build found it.
    bool m_openingKept = false;
    bool m_openingStartRain = false;
    bool m_openingAvalanche = false;
    bool m_seeded = false;  // story mode: each build restarts the draws at m_playSeed
    uint32_t m_playSeed = 0;
};

}  // namespace lf
