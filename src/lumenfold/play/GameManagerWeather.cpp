// The weather between moves: an effect with its sound and tint, then the change of the board,
// then the next move.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "lumenfold/config/Globals.h"
#include "lumenfold/effects/TintFade.h"
#include "lumenfold/effects/WeatherTints.h"
#include "lumenfold/play/Block.h"
#include "lumenfold/play/GameManager.h"
#include "lumenfold/play/Grass.h"
#include "lumenfold/play/HudView.h"
#include "lumenfold/play/PlaySound.h"
#include "lumenfold/play/Raycaster.h"

namespace lf {

namespace {
constexpr float kWeatherLead = 0.25f;  // seconds before the effect starts
constexpr float kWeatherStep = 1.0f;   // seconds the effect, then the board change, show
constexpr float kProbeLength = 15.0f;  // world units
constexpr float kSnowJitter = 0.5f;    // sideways, well inside the probe's own column
constexpr int kMostSnowPasses = 5;
constexpr engine::Color kStoneProbeColor{1.0f, 0.0f, 0.0f, 1.0f};

// The first block a ray from from_ straight up meets, if any.
Block* BlockAbove(engine::Vec3 from_, uint32_t mask_, engine::Color color_) {
    // Only the nearest hit counts. Null means either that nothing was met or that the object met
    // carries no Block.
    const auto hit =
        Raycaster::SendRaycast({from_, {0.0f, 1.0f, 0.0f}}, kProbeLength, mask_, color_);
    engine::GameObject* object = hit ? hit->GetGameObject() : nullptr;
    return object != nullptr ? object->GetComponent<Block>() : nullptr;
}

Block* BlockAbove(const Raycaster& source_, uint32_t mask_, engine::Color color_) {
    return BlockAbove(source_.GetTransform().Position(), mask_, color_);
}

// Keeps a block changed in this pass from passing the change on to the block above it.
void MarkDone(Block& block_) {
    // A block without a Raycaster needs no mark, since SoakBlocks changes blocks only through the
    // sources in its list.
    if (auto* source = block_.GetGameObject().GetComponent<Raycaster>()) {
        source->m_no = true;
    }
}

// The tests run upward, so each band ends at its own limit and starts above the last: 0.03 gives
// Stone, 0.12 gives Ice that has already taken one hit. Above 0.15 the block keeps the state it
// was created with.
void SetAvalancheKind(Block& block_, float v_) {
    if (v_ <= 0.025f) {
        block_.SetState(BlockState::Ice);
    } else if (v_ <= 0.05f) {
        block_.SetState(BlockState::Stone);
    } else if (v_ <= 0.1f) {
        block_.SetState(BlockState::Slush);
    } else if (v_ <= 0.15f) {
        block_.SetState(BlockState::Ice);
        block_.TakeDamage();
    }
}
}  // namespace

// Started by CheckWeather once the countdown is spent. The controls stay off for the whole run:
// 0.25 s of lead, the effect for 1 s, the board change for 1 s, then NextRoundSetup, 2.25 s in
// all. Weather::None skips the last wait and ends after 1.25 s.
engine::Routine GameManager::NewWeather(Weather weather_) {
    m_weather = weather_;
    if (HudView* canvas = m_gameCanvas.Get()) {
        canvas->DisableControls(true);
        canvas->SetWeatherNow(weather_);
        // Endless snow falls after every move: a banner each time would only nag.
        if (!(m_endless && weather_ == Weather::HeavySnow)) {
            canvas->AnnounceWeather(weather_);
        }
    }
    co_await engine::WaitSeconds{kWeatherLead};

    // Taken before the effect's wait, and used by FillColumns and SoakBlocks after it. A source
    // can vanish in between, which is why both test each handle for null.
    CollectProbeSources();
    std::vector<engine::Handle<Block>> inPlay;
    switch (weather_) {
        case Weather::Avalanche:
            m_avalanche = false;
            PlayFieldSound(FieldSound::Avalanche);
            ShowWeatherEffect(m_avalancheParticles, static_cast<int>(WeatherTint::Snow));
            break;
        case Weather::Snow:
        case Weather::HeavySnow:
            ShowWeatherEffect(m_heavySnowParticles, static_cast<int>(WeatherTint::Snow));
            break;
        case Weather::Slush:
        case Weather::Rain: {
            const bool slush = weather_ == Weather::Slush;
            PlayFieldSound(slush ? FieldSound::HeavyRain : FieldSound::Rain);
            ShowWeatherEffect(slush ? m_slushParticles : m_rainParticles,
                              static_cast<int>(slush ? WeatherTint::Slush : WeatherTint::Rain));
            // Slush and rain act on the blocks that stood when the effect began. They are kept as
            // handles because the routine sleeps before SoakBlocks reads them.
            for (Block* block : engine::Runtime::Instance->FindObjectsOfType<Block>()) {
                inPlay.emplace_back(block);
            }
            break;
        }
        case Weather::None:
            break;
    }
    co_await engine::WaitSeconds{kWeatherStep};

    if (weather_ != Weather::None) {
        if (weather_ == Weather::Avalanche) {
            FillColumns();
        } else if (weather_ == Weather::Snow || weather_ == Weather::HeavySnow) {
            Snowfall();
        } else {
            SoakBlocks(weather_, inPlay);
            inPlay.clear();
        }
        co_await engine::WaitSeconds{kWeatherStep};
    }

    if (TintFade* fader = m_fader.Get()) {
        fader->BeginFadeOut();
    }
    // Endless heavy snow never resets the countdown, so it falls after every move.
    if (!(m_endless && m_weather == Weather::HeavySnow)) {
        // CheckWeather lets weather through once this count is down to 0, and Launch takes one off
        // per move. With m_rain at 3, the next weather follows the third move from here.
        m_rainCount = m_rain;
    }
    if (HudView* canvas = m_gameCanvas.Get()) {
        canvas->DisableControls(false);
    }
    NextRoundSetup();
}

// Clearing m_no along with the rebuild makes a mark last for one weather only. Without it, blocks
// changed by the last rain would still be skipped in this one.
void GameManager::CollectProbeSources() {
    raycasters.clear();
    for (Raycaster* source : engine::Runtime::Instance->FindObjectsOfType<Raycaster>()) {
        source->m_no = false;
        raycasters.emplace_back(source);
    }
}

// Effect and tint are independent: a weather without a particle template still tints the screen,
// and a scene without a fader still gets the particles.
void GameManager::ShowWeatherEffect(const engine::Template& effect_, int tint_) {
    // The copy removes itself when it is done.
    if (effect_) {
        engine::Runtime::Instance->Instantiate(effect_, {}, engine::Quaternion::Identity());
    }
    if (TintFade* fader = m_fader.Get()) {
        fader->BeginFadeIn(tint_);
    }
}

// Stacks blocks at once on every source with nothing above it. The source list was taken before
// the fill, so the new blocks are not sources themselves and no column is continued from its own
// new blocks.
void GameManager::FillColumns() {
    std::vector<Block*> fresh;
    for (const engine::Handle<Raycaster>& handle : raycasters) {
        Raycaster* source = handle.Get();
        if (source == nullptr) {
            continue;
        }
        // Stone counts as a block here, or a column under a stone would be filled twice.
        if (BlockAbove(*source, m_blockAndStoneMask, m_color) != nullptr) {
            continue;
        }
        const Block* on = source->GetGameObject().GetComponent<Block>();
        const Grass* grass = source->GetGameObject().GetComponent<Grass>();
        // Room left above a block. Were MaxHeight 8 and the block in row 5, count would be 3 and
        // the loop would add rows 6 and 7. Below 2 there is nothing to add.
        const int count = on != nullptr ? Globals::MaxHeight - on->m_row : Globals::MaxHeight;
        if (count < 2) {
            continue;
        }
        const engine::Vec3 at = source->GetTransform().Position();
        for (int l = 1; l < count; ++l) {
            // Over a grass tile the first new block stands in row 0.
            const int row = on != nullptr ? on->m_row + l : l - 1;
            const int column =
                on != nullptr ? on->m_column : (grass != nullptr ? grass->m_column : 0);
            const engine::Vec3 place{at.x, at.y + static_cast<float>(l) * m_spacingY, at.z};
            if (Block* block = CreateBlock(place, row, column)) {
                fresh.push_back(block);
            }
        }
    }
    // Kinds are drawn one block at a time after all columns stand, so a single column can mix
    // several of them.
    for (Block* block : fresh) {
        SetAvalancheKind(*block, engine::Random::Value());
    }
}

// Each pass lays at most one block on a source, so the number of passes limits how high the snow
// piles up. Three passes over bare grass can give rows 0, 1 and 2: the grass carries the first
// block, and each new block carries the next.
void GameManager::Snowfall() {
    const int passes = engine::Random::Range(1, kMostSnowPasses + 1);
    for (int pass = 0; pass < passes; ++pass) {
        // Again each pass, so the blocks of the last pass are built upon.
        CollectProbeSources();
        for (const engine::Handle<Raycaster>& handle : raycasters) {
            Raycaster* source = handle.Get();
            if (source == nullptr) {
                continue;
            }
            const engine::Vec3 at = source->GetTransform().Position();
            const engine::Vec2 right = source->GetTransform().Right();
            // The shift moves only the probe, along the source's own right direction. The new
            // block is still placed straight over the source, so the columns stay in line.
            const float shift = engine::Random::Range(-kSnowJitter, kSnowJitter);
            const engine::Vec3 from{at.x + right.x * shift, at.y + right.y * shift, at.z};
            if (BlockAbove(from, m_blockAndStoneMask, m_color) != nullptr) {
                continue;
            }
            const Block* on = source->GetGameObject().GetComponent<Block>();
            const Grass* grass = source->GetGameObject().GetComponent<Grass>();
            if (on != nullptr ? on->m_row > Globals::MaxHeight : grass == nullptr) {
                continue;
            }
            const int row = on != nullptr ? on->m_row + 1 : 0;
            // The test above has let a source without a Block through only if it has a Grass, so
            // grass is not null here.
            const int column = on != nullptr ? on->m_column : grass->m_column;
            if (Block* block = CreateBlock({at.x, at.y + m_spacingY, at.z}, row, column)) {
                block->Rename();
            }
        }
    }
}

// Freezes or wets a column from its support upward, one source at a time, by looking at what
// stands on it. MarkDone stops the change from running up the column: when rain falls on two snow
// blocks over grass, the lower one turns to Ice and the upper one stays Snow, because the new ice
// is skipped as a source.
void GameManager::SoakBlocks(Weather weather_, const std::vector<engine::Handle<Block>>& inPlay_) {
    const bool slush = weather_ == Weather::Slush;
    // Old slush freezes before the new slush is made, or the blocks wetted below would turn to Ice
    // in the same weather. The frozen blocks are marked too, so they do not wet the snow above
    // them this time.
    if (slush && !m_onlySlushRain) {
        for (const engine::Handle<Block>& handle : inPlay_) {
            Block* block = handle.Get();
            if (block != nullptr && block->m_state == BlockState::Slush) {
                block->SetState(BlockState::Ice);
                MarkDone(*block);
            }
        }
    }
    for (const engine::Handle<Raycaster>& handle : raycasters) {
        Raycaster* source = handle.Get();
        if (source == nullptr || source->m_no) {
            continue;
        }
        Block* above = BlockAbove(*source, m_blockMask, m_color);
        // A stone anywhere above shelters the whole column below it.
        if (BlockAbove(*source, m_stoneMask, kStoneProbeColor) != nullptr || above == nullptr) {
            continue;
        }
        const Block* on = source->GetGameObject().GetComponent<Block>();
        const bool onGrass = on == nullptr && source->GetGameObject().GetComponent<Grass>();
        if (!onGrass && on == nullptr) {
            continue;
        }
        if (slush) {
            // onGrass has to be tested first: over grass there is no Block, and on is null.
            const bool holds = onGrass || on->m_state == BlockState::Ice ||
                               on->m_state == BlockState::Slush || on->m_state == BlockState::Stone;
            if (holds && above->m_state == BlockState::Snow) {
                above->SetState(BlockState::Slush);
                MarkDone(*above);
            }
        } else if (onGrass) {
            // Ice on grass is neither renewed nor marked, so it still works as a source and can
            // freeze the block above it in this same rain.
            if (above->m_state != BlockState::Ice) {
                above->SetState(BlockState::Ice);
                MarkDone(*above);
            }
        } else if (on->m_state == BlockState::Ice || on->m_state == BlockState::Stone) {
            // Also over ice already: the freeze renews its strength.
            above->SetState(BlockState::Ice);
            MarkDone(*above);
        }
    }
}

void GameManager::SetWeather() {
    DrawForecast();
}

void GameManager::StartWeather() {
    // The flag is cleared before the check, so a second call does nothing. CheckWeather still
    // decides whether weather strikes or the next round is simply set up.
    if (m_startRain) {
        m_startRain = false;
        CheckWeather();
    }
}

}  // namespace lf
