#include "lumenfold/play/GameManager.h"
#include "lumenfold/play/EndlessRun.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "lumenfold/config/Globals.h"
#include "lumenfold/config/MusicIds.h"
#include "lumenfold/config/PlayOptions.h"
#include "lumenfold/config/Progress.h"
#include "lumenfold/effects/LevelArt.h"
#include "lumenfold/effects/TintFade.h"
#include "lumenfold/play/Block.h"
#include "lumenfold/play/Caribou.h"
#include "lumenfold/play/CaribouAimer.h"
#include "lumenfold/play/FieldMarkers.h"
#include "lumenfold/play/Grass.h"
#include "lumenfold/play/HudView.h"
#include "lumenfold/play/LevelData.h"
#include "lumenfold/play/LevelEndFlow.h"
#include "lumenfold/play/MapText.h"

namespace lf {

namespace {
constexpr float kBaseLineLift = 3.5f;  // from the base line to block row 0
// Share of the field's height under the base line: the bottom bar's eighth of a phone.
constexpr float kBaseLineShare = 0.125f;

void SetObjectActive(engine::Component* component_, bool active_) {
    if (component_ != nullptr) {
        component_->GetGameObject().SetActive(active_);
    }
}
}  // namespace

void GameManager::Awake() {
    if (Instance != nullptr && Instance != this) {
        engine::Runtime::Instance->DestroyImmediate(GetGameObject());
        return;
    }
    Instance = this;
    // Its routines (the fall, the weather) wait out a pause with the field.
    GetGameObject().SetPausable(true);
}

void GameManager::OnDestroy() {
    if (Instance == this) {
        Instance = nullptr;
    }
}

void GameManager::Start() {
    engine::Runtime& runtime = *engine::Runtime::Instance;
    const LevelInformation& record = LevelData::Played(Globals::CurrentLevel);
    m_rawLevel = record.m_level;
    m_allowRain = record.m_allowRain;
    m_startRain = record.m_startRain;
    m_slushRain = record.m_slushRain;
    m_avalanche = record.m_seed != 0;
    m_grassNeeded = record.m_grassNeeded;
    if (m_grassNeeded == 1) {
        m_alone = true;
    }
    m_moves = record.m_moves;
    m_rain = record.m_rain;
    m_rainChance = record.m_rainChance;
    m_howToPlayUnlock = record.m_howToPlayUnlock + Globals::StartingHowToPlays;
    if (auto* endless = runtime.FindObjectOfType<EndlessRun>()) {
        m_endless = true;
        m_endlessRun = endless;
        m_grassNeeded = endless->FamilySize();
        m_maxMoves = m_moves = endless->Strength();
    } else if (auto* art = runtime.FindObjectOfType<LevelArt>()) {
        art->SetArt(Globals::CurrentLevel - 1);
    }
    if (LevelEndFlow* end = m_levelEnd.Get()) {
        end->PickMusic(MusicTrack(), true);
    }
    if (!m_endless) {
        // One seed for this visit of the level: the record's, so its draws repeat on every
        // play, or else a fresh one. Each build of the board starts the draws from it again,
        // so a retry plays the same level as the first try.
        m_playSeed =
            record.m_seed != 0 ? static_cast<uint32_t>(record.m_seed) : engine::Random::NextUInt();
        m_seeded = true;
    } else if (record.m_seed != 0) {
        engine::Random::InitState(static_cast<uint32_t>(record.m_seed));
    }

    m_fader = runtime.FindObjectOfType<TintFade>();
    SetObjectActive(m_aimer.Get(), false);
    SetObjectActive(m_gameCanvas.Get(), false);
}

void GameManager::UseParts(CaribouAimer& aimer_, HudView& canvas_, LevelEndFlow& levelEnd_) {
    m_levelEnd = &levelEnd_;
    m_aimer = &aimer_;
    // It swings with the field, so a pause holds it too.
    aimer_.GetGameObject().SetPausable(true);
    m_gameCanvas = &canvas_;
}

int GameManager::LevelMusic(int level_) {
    if (level_ <= 0 || level_ >= LevelData::kLevelCount) {
        return static_cast<int>(SeasonMusic(Season::Spring));  // endless opens in spring
    }
    const std::string season = PlayOptions::SeasonOf(level_);
    const Season kind = season == "spring"   ? Season::Spring
                        : season == "summer" ? Season::Summer
                        : season == "autumn" ? Season::Fall
                                             : Season::Winter;
    return static_cast<int>(SeasonMusic(kind));
}

int GameManager::MusicTrack() const {
    if (const EndlessRun* endless = m_endlessRun.Get()) {
        return endless->SeasonTrack();
    }
    return LevelMusic(Globals::CurrentLevel);
}

void GameManager::BeginGame() {
    Reset();
}

void GameManager::DrawForecast() {
    const float v = engine::Random::Value();
    if (v < m_rainChance) {
        m_weather = m_slushRain ? Weather::Slush : Weather::Rain;
    } else {
        m_weather = Weather::Snow;
    }
}

void GameManager::Reset() {
    engine::Runtime& runtime = *engine::Runtime::Instance;
    StopAllRoutines();
    // The opening weather is used up by the first build; every later one opens the same way.
    // An endless season opens as its story said, not as the first one did.
    if (m_openingKept && !m_endless) {
        m_startRain = m_openingStartRain;
        m_avalanche = m_openingAvalanche;
    } else {
        m_openingKept = true;
        m_openingStartRain = m_startRain;
        m_openingAvalanche = m_avalanche;
    }
    if (m_seeded) {
        engine::Random::InitState(m_playSeed);
    }
    HudView* canvas = m_gameCanvas.Get();
    SetObjectActive(canvas, true);
    m_grassHits = 0;
    m_launches = 0;
    m_moveCount = m_moves;
    // The forecast and countdown first, so the counter shows the weather that is coming.
    DrawForecast();
    m_rainCount = m_startRain ? 0 : m_rain;
    ShowForecast(false);
    m_won = false;
    // A win or a finished season leaves this set (no fall follows to clear it); a rebuilt
    // board must let its caribou eat again.
    m_beingHit = false;

    // At once, so the new board and caribou made below never meet the old ones. Broken blocks
    // are inactive and only the list still knows them.
    for (const engine::Handle<Block>& block : m_blocks) {
        if (Block* b = block.Get()) {
            runtime.DestroyImmediate(b->GetGameObject());
        }
    }
    m_blocks.clear();
    for (Block* block : runtime.FindObjectsOfType<Block>()) {
        runtime.DestroyImmediate(block->GetGameObject());
    }
    for (Grass* grass : runtime.FindObjectsOfType<Grass>()) {
        runtime.DestroyImmediate(grass->GetGameObject());
    }
    for (Caribou* caribou : runtime.FindObjectsOfType<Caribou>()) {
        runtime.DestroyImmediate(caribou->GetGameObject());
    }
    m_cloneCaribou.Reset();

    if (canvas != nullptr) {
        canvas->AddMove(m_moves);
        canvas->AddGrass(m_grassNeeded);
        if (!m_allowRain) {
            canvas->SetNoRain();
        }
    }
    Setup();
}

void GameManager::Setup() {
    engine::Runtime& runtime = *engine::Runtime::Instance;
    const engine::Vec2 p = BaseLinePoint();
    GetTransform().SetPosition({p.x, p.y, 0.0f});
    m_blockStart.y = p.y + kBaseLineLift;

    if (runtime.FindObjectOfType<Deadzone>() == nullptr && m_deadZone) {
        Spawn(m_deadZone, {p.x, m_field.y + m_field.height, 0.0f});
    }

    LoadMap();

    if (m_avalanche) {
        StartRoutine(NewWeather(Weather::Avalanche));
    } else if (m_startRain) {
        m_startRain = false;
        CheckWeather();
    } else {
        NextRoundSetup();
    }
    m_state = GameState::GAME;
}

engine::Vec2 GameManager::BaseLinePoint() const {
    return {m_field.x + 0.5f * m_field.width, m_field.y + kBaseLineShare * m_field.height};
}

float GameManager::BoardFoot() const {
    return BaseLinePoint().y + kBaseLineLift - 1.5f * m_spacingY;
}

void GameManager::LoadMap() {
    EndlessRun* endless = m_endless ? m_endlessRun.Get() : nullptr;
    if (endless != nullptr) {
        endless->NewOdds();
    }
    m_level = SplitLines(m_rawLevel);
    m_rows = static_cast<int>(m_level.size());
    m_columns = m_rows > 0 ? static_cast<int>(SplitCells(m_level[0]).size()) : 0;
    // The block rows above a grass row; a bigger map would build a board no one can see or
    // play (and a short text can ask for hundreds of thousands of blocks).
    if (m_columns > kMaxBoardColumns || m_rows - 1 > kMaxBoardRows) {
        engine::LogWarning(
            "level map of " + std::to_string(m_rows - 1) + " rows by " + std::to_string(m_columns) +
            " columns is refused: the field shows at most " + std::to_string(kMaxBoardRows) +
            " by " + std::to_string(kMaxBoardColumns));
        m_level.clear();
        m_rows = 0;
        m_columns = 0;
        return;
    }
    bool shortRow = false;
    auto cellOf = [&shortRow](const std::vector<std::string>& cells_, int column_) -> std::string {
        if (column_ < static_cast<int>(cells_.size())) {
            return cells_[static_cast<size_t>(column_)];
        }
        shortRow = true;
        return std::string();  // reads as snow
    };

    const bool articleFound = Progress::ArticleFound(Globals::CurrentLevel);
    for (int r = 0; r <= m_rows - 2; ++r) {
        const std::vector<std::string> cells =
            SplitCells(m_level[static_cast<size_t>(m_rows - 2 - r)]);
        for (int c = 0; c < m_columns; ++c) {
            const engine::Vec3 at{m_blockStart.x + c * m_spacingX, m_blockStart.y + r * m_spacingY,
                                  0.0f};
            Block* block = CreateBlock(at, r, c);
            std::string code = cellOf(cells, c);
            if (endless != nullptr) {
                code = std::to_string(endless->RandomBlock());
            }
            if (block == nullptr) {
                continue;
            }
            if (code == "1") {
                block->SetState(BlockState::Ice);
            } else if (code == "2") {
                block->SetState(BlockState::Slush);
            } else if (code == "3") {
                block->SetState(BlockState::Stone);
            } else if (code == "4") {
                block->SetState(BlockState::Ice);
                block->TakeDamage();
            } else if (code == "5" && !articleFound) {
                block->ScienceBlock();
            }
        }
    }

    if (m_rows > 0 && m_grass) {
        const std::vector<std::string> cells = SplitCells(m_level[static_cast<size_t>(m_rows - 1)]);
        for (int c = 0; c < m_columns; ++c) {
            const engine::Vec3 at{m_blockStart.x + c * m_spacingX, m_blockStart.y - m_spacingY,
                                  0.0f};
            engine::GameObject& tile = Spawn(m_grass, at);
            if (Grass* grass = tile.GetComponent<Grass>()) {
                grass->m_column = c;
                if (cellOf(cells, c) == "e") {
                    grass->Eat();
                }
            }
        }
    }
    if (shortRow) {
        engine::LogWarning("Level map has a row shorter than its first; missing cells are snow");
    }
}

Block* GameManager::CreateBlock(engine::Vec3 position_, int row_, int column_) {
    if (!m_block) {
        return nullptr;
    }
    engine::GameObject& object = Spawn(m_block, position_);
    object.SetName("Brick" + std::to_string(row_) + "," + std::to_string(column_));
    Block* block = object.GetComponent<Block>();
    if (block == nullptr) {
        return nullptr;
    }
    block->m_row = row_;
    block->m_column = column_;
    m_blocks.emplace_back(block);
    return block;
}

engine::GameObject& GameManager::Spawn(const engine::Template& template_, engine::Vec3 at_) {
    engine::GameObject& object = engine::Runtime::Instance->Instantiate(template_, at_);
    object.SetPausable(true);
    return object;
}

LevelEndFlow* GameManager::LevelEnd() const {
    return m_levelEnd.Get();
}

HudView* GameManager::Hud() const {
    return m_gameCanvas.Get();
}

std::vector<Block*> GameManager::Blocks() const {
    std::vector<Block*> out;
    for (const engine::Handle<Block>& block : m_blocks) {
        if (Block* b = block.Get()) {
            out.push_back(b);
        }
    }
    return out;
}

}  // namespace lf
