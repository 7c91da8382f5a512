/*
 * Runs a level or an endless game tick by tick, launching from a source or following the player,
 * and records each launch made. In a tick, BeforeTick counts and asks the source for a target,
 * Update carries the launch out, and AfterTick looks for the end of the level. Finish freezes the
 * result and the hash and then tells the listener. The free functions at the end load or join a
 * scene and add a driver with the settings for playing, recording or watching.
 */
#include "lumenfold/session/LevelDriver.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/core/WorldHash.h"
#include "engine/physics/Collider2D.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "lumenfold/config/Globals.h"
#include "lumenfold/config/Progress.h"
#include "lumenfold/config/SceneNames.h"
#include "lumenfold/effects/ParticleKill.h"
#include "lumenfold/effects/RainSpawner.h"
#include "lumenfold/endless/EndlessManager.h"
#include "lumenfold/endless/LF_EndlessCanvas.h"
#include "lumenfold/menus/TypingSimulator.h"
#include "lumenfold/play/Caribou.h"
#include "lumenfold/play/CaribouAimer.h"
#include "lumenfold/play/GameManager.h"
#include "lumenfold/session/GameSet.h"

namespace lf {
namespace {
bool Playing() {
    return lf::GameManager::CurrentState() == lf::GameState::GAME;
}
bool Over() {
    const lf::GameState state = lf::GameManager::CurrentState();
    return state == lf::GameState::WON || state == lf::GameState::LOST;
}
}  // namespace

// A decision point needs all three: play under way, a caribou waiting and an aimer in the scene.
bool AwaitingLaunch() {
    return Playing() && lf::Caribou::FindWaiting() != nullptr &&
           engine::Runtime::Instance->FindObjectOfType<lf::CaribouAimer>() != nullptr;
}

void LevelDriver::BeforeTick() {
    if (!m_began || m_ended || m_stopped) {
        return;
    }
    // The first tick counted is 1, which ThinkPause relies on, as it uses 0 for "not waiting".
    ++m_playTick;
    const bool waiting = AwaitingLaunch();
    // The handle changes only when an aimer is found, so the last one stays known in ticks where
    // the search finds none.
    if (lf::CaribouAimer* aimer = engine::Runtime::Instance->FindObjectOfType<lf::CaribouAimer>()) {
        m_aimer = aimer;
    }
    // Without a source the player launches; ticks are still counted, because the recorded launches
    // need them.
    if (m_source == nullptr) {
        return;
    }
    // Asked before Next, so a source that stops gives no launch in that tick. A stopped driver
    // also records nothing more and does not look for the end.
    if (m_source->Stop(m_playTick, waiting)) {
        m_stopped = true;
        return;
    }
    // Held only until this tick's Update, which makes the launch.
    m_pending = m_source->Next(m_playTick, waiting);
    // A tap launches from the launch area's Update, which hides the aimer before the aimer's
    // own Update; hiding it now keeps a driven launch bit for bit the same as a tapped one.
    if (m_pending) {
        if (lf::CaribouAimer* aimer = m_aimer.Get()) {
            aimer->GetGameObject().SetActive(false);
        }
    }
}

void LevelDriver::Update() {
    lf::GameManager* manager = lf::GameManager::Instance;
    // Done once, in the first Update, when the scene's objects have woken and the manager can be
    // found.
    if (!m_checkedHowToPlay) {
        m_checkedHowToPlay = true;
        if (manager == nullptr) {
            Finish(false, "the game scene has no game manager");
            return;
        }
        // Every launch, the player's or the source's, is recorded as the manager made it.
        const engine::Handle<LevelDriver> self(this);
        manager->OnLaunched([self](lf::Caribou& /*caribou_*/, engine::Vec2 target_) {
            LevelDriver* driver = self.Get();
            if (driver != nullptr && driver->m_began && !driver->m_ended && !driver->m_stopped) {
                // A launch in the tick play began (tick 0) is replayed on the first tick a
                // source is asked, before anything of play has moved.
                driver->m_launches.push_back({std::max(driver->m_playTick, 1), target_});
            }
        });
        if (m_leaveStory) {
            if (m_endless) {
                LeaveEndlessStory();
            } else {
                // Straight into play: the chapter goes, and pages not seen yet wait for the
                // next time the player comes through the chapter screen.
                if (engine::GameObject* story = manager->m_storyCanvas.Get()) {
                    story->SetActive(false);
                }
                manager->Begin();
            }
        }
    }
    // Returns even in the tick play is first seen, so counting and asking start with the next
    // tick.
    if (!m_began) {
        m_began = Playing();
        return;
    }
    if (m_ended || m_stopped) {
        return;
    }
    // A won endless round leaves the next season's story up, counted once however long it is read.
    if (m_endless && lf::GameManager::CurrentState() == lf::GameState::NOTSTARTED) {
        // NOTSTARTED lasts for many ticks while the story is up; the flag lets only the first of
        // them add a round. It is cleared below once the state has moved on.
        if (!m_betweenRounds) {
            m_betweenRounds = true;
            ++m_roundsWon;
        }
        // With m_rounds at 0 there is no round limit and the run goes on until it is lost, stopped
        // or given up.
        if (m_rounds > 0 && m_roundsWon >= m_rounds) {
            Finish(true, "");
        } else if (m_leaveStory) {
            LeaveEndlessStory();
        }
        return;
    }
    m_betweenRounds = false;
    if (m_pending) {
        const engine::Vec2 target = *m_pending;
        m_pending.reset();
        // Built before the launch, because a successful one adds itself to m_launches through the
        // callback. With two recorded, this one is "launch 3".
        const std::string which = "launch " + std::to_string(m_launches.size() + 1) + " at tick " +
                                  std::to_string(m_playTick);
        const lf::LaunchResult result =
            manager != nullptr ? manager->Launch(target) : lf::LaunchResult::NotPlaying;
        // A source whose target cannot be launched ends the run as failed. For a replay this means
        // the game no longer matches its record, so going on would prove nothing.
        if (result == lf::LaunchResult::OnCaribou) {
            m_failed = true;
            Finish(false, which + " aims at the caribou itself");
        } else if (result != lf::LaunchResult::Launched) {
            m_failed = true;
            Finish(false, which + " finds no caribou waiting");
        }
    }
}

// Runs the actions tied to the end of the story text, so the round starts the way it does for a
// player who has read it. Without that text there is no way on, and the run finishes with a
// problem.
void LevelDriver::LeaveEndlessStory() {
    lf::LF_EndlessCanvas* canvas =
        engine::Runtime::Instance->FindObjectOfType<lf::LF_EndlessCanvas>();
    lf::TypingSimulator* typist = canvas != nullptr ? canvas->m_storyText.Get() : nullptr;
    if (typist == nullptr) {
        Finish(false, "the endless scene has no story screen to leave");
        return;
    }
    // Copied: the actions start the round, which may tell the list nothing new, but be safe.
    const std::vector<std::function<void()>> actions = typist->m_endEvent;
    for (const auto& action : actions) {
        action();
    }
}

void LevelDriver::AfterTick() {
    if (!m_began || m_ended || m_stopped) {
        return;
    }
    // The end is tested before the limit, so a level that ends on its last allowed tick still
    // counts as won or lost. A limit of 0 means none.
    if (Over()) {
        Finish(lf::GameManager::CurrentState() == lf::GameState::WON, "");
    } else if (m_maxPlayTicks > 0 && m_playTick >= m_maxPlayTicks) {
        GiveUp();
    }
}

// Ends a run that is still open as "did not end". Repeated calls do nothing, so a finished result
// is never overwritten.
void LevelDriver::GiveUp() {
    if (m_ended) {
        return;
    }
    m_didNotEnd = true;
    char line[120];
    std::snprintf(line, sizeof line, "the level did not end in %d ticks of play (%.1f s)",
                  m_playTick, static_cast<double>(m_playTick) / engine::Time::kTicksPerSecond);
    Finish(false, line);
}

// Fills in the whole result before calling m_onEnd, so the listener can read Record and Summary at
// once. m_ended is set first, which keeps later ticks from changing the result.
void LevelDriver::Finish(bool won_, std::string problem_) {
    m_ended = true;
    m_won = won_;
    m_problem = std::move(problem_);
    m_grass = lf::GameManager::Instance != nullptr ? lf::GameManager::Instance->GrassHits() : 0;
    m_hash = CurrentHash();
    if (m_onEnd) {
        m_onEnd(*this);
    }
}

// Two runs match only if the colliding objects and the counters below agree. The order of the
// HashCombine calls is part of the value: moving, adding or dropping one changes every hash,
// including those stored from earlier runs.
uint64_t LevelDriver::CurrentHash() const {
    const lf::GameManager* manager = lf::GameManager::Instance;
    // The play field alone: what collides (blocks, grass, the caribou, walls, dead zone, goal).
    // Menus, the interface and the one-shot effects (weather, breaks, drops) may change freely.
    uint64_t h =
        engine::HashWorld(*engine::Runtime::Instance, [](const engine::GameObject& object_) {
            return object_.GetComponent<engine::Collider2D>() != nullptr &&
                   object_.GetComponentInParent<lf::ParticleKill>() == nullptr &&
                   object_.GetComponentInParent<lf::RainSpawner>() == nullptr;
        });
    h = engine::HashCombine(h, static_cast<uint64_t>(lf::GameManager::CurrentState()));
    h = engine::HashCombine(h, m_launches.size());
    h = engine::HashCombine(h, static_cast<uint64_t>(m_playTick));
    if (manager != nullptr) {
        h = engine::HashCombine(h, static_cast<uint64_t>(manager->GrassHits()));
        h = engine::HashCombine(h, static_cast<uint64_t>(manager->MoveCount()));
    }
    // Mixed in for endless runs only, so the hash of a story level does not depend on it.
    if (m_endless) {
        h = engine::HashCombine(h, static_cast<uint64_t>(m_roundsWon));
    }
    return h;
}

// Copies what is needed to play the run again. It can be called while the run is still going and
// then holds the launches so far. The screen size goes with them.
LaunchRecord LevelDriver::Record() const {
    LaunchRecord record;
    record.m_level = m_level;
    record.m_screenWidth = engine::Screen::Width();
    record.m_screenHeight = engine::Screen::Height();
    record.m_launches = m_launches;
    record.m_endless = m_endless;
    record.m_seed = m_seed;
    record.m_rounds = m_rounds;
    return record;
}

std::string LevelDriver::Summary() const {
    char line[160];
    if (m_endless) {
        // The runtime or the season manager may be gone by now; the line then shows "?" and zeros
        // for what they would have told.
        const lf::EndlessManager* seasons =
            engine::Runtime::Instance != nullptr
                ? engine::Runtime::Instance->FindObjectOfType<lf::EndlessManager>()
                : nullptr;
        const std::string season =
            seasons != nullptr ? seasons->SeasonLabel(seasons->m_season) : std::string("?");
        std::snprintf(line, sizeof line,
                      "endless: reached %s %d, %d rounds, family %d, hash %016llx", season.c_str(),
                      seasons != nullptr ? seasons->Year() : 0, m_roundsWon,
                      seasons != nullptr ? seasons->m_familySize : 0,
                      static_cast<unsigned long long>(m_hash));
        return line;
    }
    // Running out of ticks comes first, because Finish has also marked such a run as not won. The
    // hash shown is the one Finish took, not a fresh one.
    const char* end = m_didNotEnd ? "did not end" : m_won ? "won" : "lost";
    std::snprintf(line, sizeof line, "level %d: %s, %zu launches, %d grass, hash %016llx", m_level,
                  end, m_launches.size(), m_grass, static_cast<unsigned long long>(m_hash));
    return line;
}

namespace {

// The driver of the scene just loaded, run before and after every tick.
LevelDriver* AddDriver(engine::Runtime& runtime_, LaunchSource* source_) {
    auto* driver = runtime_.CreateObject("LevelDriver").AddComponent<LevelDriver>();
    driver->m_source = source_;
    const engine::Handle<LevelDriver> handle(driver);
    // Both hooks hold a handle, so a tick after the driver's object is destroyed does nothing.
    runtime_.AddBeforeTickHook(*driver, [handle] {
        if (LevelDriver* d = handle.Get()) {
            d->BeforeTick();
        }
    });
    runtime_.AddAfterTickHook(*driver, [handle] {
        if (LevelDriver* d = handle.Get()) {
            d->AfterTick();
        }
    });
    return driver;
}

}  // namespace

LevelDriver* StartLevel(engine::Runtime& runtime_, int level_, LaunchSource* source_,
                        std::string& error_) {
    const std::string name = SceneNames::Registered(SceneNames::kGameScene);
    const int index = runtime_.SceneIndex(name);
    // Checked before anything is changed: on failure the current scene and level stay as they were
    // and error_ says why.
    if (index < 0) {
        error_ = "no scene named " + name + " is registered";
        return nullptr;
    }
    // Set before the load, so the objects of the scene already see the right level as they wake.
    lf::Globals::CurrentLevel = level_;
    runtime_.LoadSceneNow(index);
    // Added after the load, so the driver belongs to the new scene and not to the one being left.
    LevelDriver* driver = AddDriver(runtime_, source_);
    driver->m_level = level_;
    return driver;
}

// Joins the level already on screen without loading anything. A player may take any time, so the
// tick limit is switched off.
LevelDriver* AttachDriver(engine::Runtime& runtime_, LaunchSource* source_) {
    LevelDriver* driver = AddDriver(runtime_, source_);
    driver->m_level = lf::Globals::CurrentLevel;
    driver->m_maxPlayTicks = 0;
    return driver;
}

LevelDriver* StartEndless(engine::Runtime& runtime_, uint32_t seed_, int rounds_,
                          LaunchSource* source_, std::string& error_) {
    const std::string name = SceneNames::Registered(SceneNames::kEndless);
    const int index = runtime_.SceneIndex(name);
    if (index < 0) {
        error_ = "no scene named " + name + " is registered";
        return nullptr;
    }
    // Seeded before the load, so random draws made while the scene wakes already follow from
    // seed_. Seeding afterwards would let the same seed give different runs.
    engine::Random::InitState(seed_);
    runtime_.LoadSceneNow(index);
    LevelDriver* driver = AddDriver(runtime_, source_);
    driver->m_endless = true;
    driver->m_seed = seed_;
    driver->m_rounds = rounds_;
    return driver;
}

// Follows a player's endless run: no source, no tick limit, and the stories are left for the
// player to close. seed_ is only noted for the record, so it must be the seed the run was really
// started with.
LevelDriver* RecordEndless(engine::Runtime& runtime_, uint32_t seed_) {
    LevelDriver* driver = AddDriver(runtime_, nullptr);
    driver->m_endless = true;
    driver->m_seed = seed_;
    driver->m_leaveStory = false;
    driver->m_maxPlayTicks = 0;
    return driver;
}

// Plays a source in the endless scene already loaded. As in RecordEndless, seed_ is noted and not
// applied, but here a tick limit ends a run that gets stuck.
LevelDriver* WatchEndless(engine::Runtime& runtime_, uint32_t seed_, LaunchSource* source_) {
    LevelDriver* driver = AddDriver(runtime_, source_);
    driver->m_endless = true;
    driver->m_seed = seed_;
    driver->m_maxPlayTicks = kEndlessMaxPlayTicks;
    return driver;
}

// Switches to a store in memory, so a driven run neither reads nor changes the player's saved
// progress. The store must be opened first and the prefix set next, since the marks below are
// written to that store under that prefix.
void UseFreshPrefs() {
    engine::PlayerPrefs::OpenInMemory();
    const char* prefix = lf::PrefixFor(lf::VaneyGameTitle::Lumenfold);
    if (*prefix != '\0') {
        lf::Globals::CurrentGame = prefix;
    }
    lf::Progress::MarkWelcomed();
    // Goes past the known pages on purpose: with a count of 10 it marks pages 0 to 26, so no
    // how-to-play page counts as unseen.
    for (int page = 0; page <= lf::Globals::HowToPlayCount + 16; ++page) {
        lf::Progress::MarkPageSeen(page);
    }
}

}  // namespace lf
