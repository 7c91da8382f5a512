/*
 * Turns the command line into one run of the program and its exit status. Run reads the options,
 * gathers what is to be played back into a LevelPlan, picks the store for saved progress, and then
 * takes one of two ways. PlayUnattended plays a headless autoplay or replay without a platform or
 * a clock, while RunGame opens a backend and lets Game load a scene or level and tick it until a
 * limit, a quit or a closed window. Both ways share the plan and the options, which Run must have
 * finished changing before it hands them on. Failures travel back as status numbers, so the order
 * in which they are tested decides which one the caller sees.
 */
#include "app/App.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/InputScript.h"
#include "app/Options.h"
#include "app/ScoreSetup.h"
#include "app/Version.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/MainLoop.h"
#include "engine/platform/Platform.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/WebRequest.h"
#include "engine/render/DrawList.h"
#include "engine/render/WorldPass.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UiSystem.h"
#include "lumenfold/config/GameTexts.h"
#include "lumenfold/config/Globals.h"
#include "lumenfold/menus/SetShop.h"
#include "lumenfold/play/FastForward.h"
#include "lumenfold/play/LevelData.h"
#include "lumenfold/replay/LaunchRecord.h"
#include "lumenfold/scores/HSController.h"
#include "lumenfold/scores/ScoreSettings.h"
#include "lumenfold/session/LaunchSources.h"
#include "lumenfold/session/LevelDriver.h"
#include "lumenfold/session/LevelSession.h"
#include "lumenfold/session/WatchRun.h"
#include "lumenfold/share/ShareCode.h"
#include "lumenfold/shop/ScienceManager.h"
#include "lumenfold/shop/SciencePiece.h"
#include "scenes/Scenes.h"

namespace app {
namespace {

using lf::AutoplaySource;
using lf::HeadlessSetup;
using lf::LaunchRecord;
using lf::LaunchSource;
using lf::LevelDriver;
using lf::ParseRecord;
using lf::PlayHeadless;
using lf::PlayResult;
using lf::ReadRecordFile;
using lf::ReplaySource;
using lf::StartEndless;
using lf::StartLevel;
using lf::UseFreshPrefs;
using lf::WriteRecordFile;

// Longest stretch of real time one frame may catch up on, so a stall (a
// dragged window, a debugger) does not turn into a burst of ticks.
constexpr double kMaxCatchUpSeconds = 0.25;

// Exit status of an autoplay or replay that was cut off before the level was won or lost.
constexpr int kDidNotEndStatus = 3;
// Exit status of a run that found the game already running on its store.
constexpr int kAlreadyRunningStatus = 4;

// What a level started from the command line plays back, if anything.
struct LevelPlan {
    // Set once the record has been read and checked; from then on the replay is chosen over
    // autoplay.
    bool m_replay = false;
    std::string m_recordName;  // the file or address the record came from, for messages
    // Its launches also feed a ReplaySource when nothing is replayed; that source is then built
    // but not used.
    LaunchRecord m_record;
    std::vector<ScriptStep> m_script;
    // Having a value also skips the story and keeps the run off the player's saved progress.
    std::optional<lf::LevelInformation> m_instead;  // a shared code's level
};

// What the caller reads (a pipe, a file) must arrive, or the run has failed.
bool WriteOut(const std::string& text_) {
    // The flush is part of the test, because buffered text can be accepted by fputs and still fail
    // on its way to a full disk or a closed pipe.
    if (std::fputs(text_.c_str(), stdout) < 0 || std::fflush(stdout) != 0) {
        engine::LogFormatted("cannot write to the standard output: %s", std::strerror(errno));
        return false;
    }
    return true;
}

bool WriteRecord(const Options& options_, const LaunchRecord& record_) {
    // No path means no record was asked for, which counts as success so that callers can treat
    // false as a real failure.
    if (options_.m_recordPath.empty()) {
        return true;
    }
    std::string error;
    if (!WriteRecordFile(options_.m_recordPath, record_, error)) {
        engine::LogWarning(error);
        return false;
    }
    return true;
}

// One run with a platform: the constructor loads the scene or level, and Run ticks it and returns
// the status. The options and the platform are held by reference and must outlive the object.
// Hooks and callbacks capture this, so the object must also stay where it is.
class Game {
public:
    Game(const Options& options_, const LevelPlan& plan_, engine::Platform& platform_)
        : m_options(options_),
          m_platform(platform_),
          m_replay(plan_.m_record.m_launches),
          m_script(plan_.m_script),
          m_scripted(!options_.m_inputScriptPath.empty()) {
        // Web answers are polled before the tick and the preferences are saved after it, so
        // changes made during a tick are there for that same tick's save.
        m_runtime.AddBeforeTickHook([] { engine::WebRequest::PollAll(); });
        m_runtime.AddBeforeTickHook([this] { engine::UpdateUIInput(m_runtime); });
        m_runtime.AddAfterTickHook([] { engine::PlayerPrefs::Save(); });
        // These hooks are shared by all input fields rather than owned by this object, which is
        // why the destructor has to take them back.
        engine::InputField::TextInputHook = [this](bool on_) {
            if (on_) {
                m_platform.StartTextInput();
            } else {
                m_platform.StopTextInput();
            }
        };
        engine::InputField::ClipboardHook = [this] { return m_platform.ClipboardText(); };
        // With neither a level nor an endless run asked for, the game starts in a scene and no
        // driver is made; m_driver stays empty and Run skips its driver handling.
        if (m_options.m_level == 0 && !m_options.m_endless) {
            scenes::RegisterAll(m_runtime);
            if (m_options.m_newScore > 0) {
                lf::Globals::CurrentScore = m_options.m_newScore;
            }
            // A scene name that gives a negative index falls back to scene 0 in the load below.
            const int start =
                m_options.m_startScene.empty() ? 0 : m_runtime.SceneIndex(m_options.m_startScene);
            // Set ahead of the load, so that code running while the scene loads already sees it.
            lf::SetShop::StartShop = m_options.m_openShop;
            m_runtime.LoadSceneNow(start < 0 ? 0 : start);
            // This has to follow the load, because OpenArticle searches the loaded scene. A status
            // other than 0 makes Run return before the first tick.
            if (m_options.m_article >= 0) {
                m_status = OpenArticle(m_options.m_article);
            }
            return;
        }
        scenes::RegisterAll(m_runtime);
        // Null leaves the launches to the player. A replay wins over autoplay when both are set.
        LaunchSource* source = nullptr;
        if (plan_.m_replay) {
            source = &m_replay;
        } else if (m_options.m_autoplay) {
            source = &m_autoplay;
        }
        std::string error;
        LevelDriver* driver = m_options.m_endless
                                  ? StartEndless(m_runtime, static_cast<uint32_t>(m_options.m_seed),
                                                 m_options.m_rounds, source, error)
                                  : StartLevel(m_runtime, m_options.m_level, source, error);
        // A constructor has no return value, so the failure is left in m_status, which Run looks
        // at first.
        if (driver == nullptr) {
            engine::LogWarning(error);
            m_status = 1;
            return;
        }
        driver->m_maxPlayTicks = 0;  // a window or --frames decides how long it runs
        // A played-back or recorded level starts at once, and so does a shared one, which is
        // no chapter of the story; a player reads the chapter first.
        driver->m_leaveStory = source != nullptr || !m_options.m_recordPath.empty() ||
                               m_options.m_skipStory || plan_.m_instead.has_value();
        // Called when the play ends. A failed play gives 2 even if its summary could not be
        // printed; a lost summary gives 1 ahead of the 3 for a play that was cut off. Whether the
        // record was written is kept apart in m_recorded, because Run lets that failure override
        // the status chosen here.
        driver->m_onEnd = [this](const LevelDriver& d_) {
            if (!d_.Problem().empty()) {
                engine::LogWarning(d_.Problem());
            }
            const bool printed = WriteOut(d_.Summary() + "\n");
            m_recorded = WriteRecord(m_options, d_.Record());
            m_status = d_.Failed() ? 2 : !printed ? 1 : d_.DidNotEnd() ? kDidNotEndStatus : 0;
        };
        m_driver = driver;
    }

    // The hooks hold a pointer to this object; left in place, an input field used later would call
    // into a destroyed Game.
    ~Game() {
        engine::InputField::TextInputHook = nullptr;
        engine::InputField::ClipboardHook = nullptr;
    }

    // Exit status 2 for a number outside the article table.
    int OpenArticle(int article_) {
        // The highest number accepted is one below the count: with 12 articles, 11 passes and 12
        // is refused. A scene without a SciencePiece is refused in the same way.
        const int count = static_cast<int>(lf::ScienceManager::Articles().size());
        lf::SciencePiece* piece = m_runtime.FindObjectOfType<lf::SciencePiece>();
        if (article_ >= count || piece == nullptr) {
            engine::LogFormatted("--article takes an article from 0 to %d, not %d", count - 1,
                                 article_);
            return 2;
        }
        piece->SetAndDisplay(article_);
        return 0;
    }

    int Run() {
        // The constructor has already failed and logged why, so there is nothing to tick.
        if (m_status != 0) {
            return m_status;
        }
        const int status = Loop();
        // The loop can stop while the play is still going, through a limit, a quit or a closed
        // window. The handle is asked again here because the driver may be gone by now.
        if (LevelDriver* driver = m_driver.Get(); driver != nullptr && !driver->Ended()) {
            if (driver->m_source != nullptr && m_options.m_frames >= 0) {
                // An autoplay or replay cut off by --frames says so, like the headless cap.
                driver->GiveUp();
            } else {
                // A play left before its end keeps the launches made so far.
                m_recorded = WriteRecord(m_options, driver->Record());
            }
        }
        // A record that was asked for and not written gives 1 whatever else happened. After that
        // the loop's own failure counts before the status of the play: with 0 from Loop and 3 in
        // m_status the result is 3.
        if (!m_recorded) {
            return 1;
        }
        return status != 0 ? status : m_status;
    }

private:
    // Ticks to run: --frames, else to the end of the input script, else (headless) the default.
    int FrameLimit() const {
        // A --frames of 0 or more wins over the script. The -1 at the end means no limit, and is
        // returned only with a window, since the headless loop counts up to this number.
        if (m_options.m_frames >= 0) {
            return m_options.m_frames;
        }
        if (m_scripted) {
            return m_script.LastTick();
        }
        return m_platform.IsHeadless() ? kDefaultHeadlessFrames : -1;
    }

    // One tick with the script's input in front of it and its screenshots after it.
    void Step() {
        // Read once, before Tick moves the count on, so the script's input and its screenshots are
        // matched against the same number.
        const int tick = static_cast<int>(m_runtime.TickCount());
        m_script.BeforeTick(tick);
        m_runtime.Tick();
        // Several screenshots may be due after one tick, and each gets its own request, drawing
        // and save. A save that fails sets the status but does not stop the run.
        for (const std::string& path : m_script.ScreenshotsAfter(tick)) {
            m_platform.RequestScreenshot();
            Draw();
            if (!m_platform.SaveScreenshot(path)) {
                m_status = 1;
            }
        }
    }

    // Headless runs tick as fast as they can and draw only for screenshots. With a window, real
    // time is collected in pending and paid out in fixed ticks, so the speed of play does not
    // depend on the frame rate.
    int Loop() {
        const int limit = FrameLimit();
        if (m_platform.IsHeadless()) {
            for (int i = 0; i < limit && !engine::Application::QuitRequested(); ++i) {
                m_platform.PumpEvents();
                Step();
            }
            return Finish();
        }
        double last = m_platform.Seconds();
        double pending = 0.0;
        int ticks = 0;
        int status = 0;
        // Returning false ends the frames. A closed window or a quit leaves the status at 0 and
        // does not go through Finish, so no final screenshot is taken then.
        engine::RunFrames([&] {
            if (!m_platform.PumpEvents() || engine::Application::QuitRequested()) {
                return false;
            }
            const double now = m_platform.Seconds();
            // A frame that took 2 seconds counts as 0.25. The cap is applied before the speed
            // factors, so fast-forward can still ask for more than 0.25 seconds of ticks.
            const double elapsed = std::min(now - last, kMaxCatchUpSeconds);
            last = now;
            engine::Time::SetFrameDuration(static_cast<float>(elapsed));
            // Speeding up adds more ticks and leaves their length alone. At speed 2 with 1 tick
            // per frame, 0.05 seconds of real time adds 0.1 seconds of play.
            pending += elapsed * lf::FastForward::Speed() * lf::WatchRun::TicksPerFrame();
            // Time short of a whole tick stays in pending for the next frame, so one frame may run
            // no tick and another several.
            while (pending >= engine::Time::kFixedDeltaTime) {
                pending -= engine::Time::kFixedDeltaTime;
                Step();
                // The limit is tested inside the catch-up loop, so a frame that owes several ticks
                // still stops exactly on it. With a limit of 3 the third tick is the last.
                if (limit >= 0 && ++ticks >= limit) {
                    status = Finish();
                    return false;
                }
            }
            Draw();
            return true;
        });
        return status;
    }

    void Draw() {
        // The list is kept between frames and has to be emptied, or the last frame would be drawn
        // again. The world goes in before the UI.
        m_list.Clear();
        engine::EmitWorld(m_runtime, m_list);
        engine::EmitUI(m_runtime, m_list);
        m_platform.Render(m_list);
    }

    int Finish() {
        // Without a path there is nothing to save, which is a success. Otherwise the request must
        // come before the drawing it is to capture, and the save after it.
        if (m_options.m_screenshotPath.empty()) {
            return 0;
        }
        m_platform.RequestScreenshot();
        Draw();
        return m_platform.SaveScreenshot(m_options.m_screenshotPath) ? 0 : 1;
    }

    const Options& m_options;
    engine::Platform& m_platform;
    engine::Runtime m_runtime;
    engine::DrawList m_list;
    // The driver gets a plain pointer to this source or the next one, so they live here rather
    // than in the constructor.
    AutoplaySource m_autoplay;
    ReplaySource m_replay;
    InputScriptPlayer m_script;
    // Tells a run with a script from one without, even when the script file holds no steps.
    bool m_scripted = false;
    engine::Handle<LevelDriver> m_driver;
    // 0 until something fails or the play ends with another status. Both the constructor and the
    // driver's end callback write it, and Run reads it.
    int m_status = 0;
    // Starts true because a run that asks for no record has not failed to write one.
    bool m_recorded = true;
};

// The frame the play stopped on, drawn as a window would draw it.
bool SaveHeadlessScreenshot(engine::Runtime& runtime_, const std::string& path_) {
    // PlayUnattended runs without opening a backend, so a headless platform is made just for this
    // picture and dropped afterwards.
    engine::PlatformOptions options;
    options.m_headless = true;
    std::unique_ptr<engine::Platform> platform = engine::Platform::Create(options);
    engine::DrawList list;
    engine::EmitWorld(runtime_, list);
    engine::EmitUI(runtime_, list);
    platform->RequestScreenshot();
    platform->Render(list);
    return platform->SaveScreenshot(path_);
}

// --headless with --autoplay or --replay: the level as fast as the CPU goes, one line out.
int PlayUnattended(const Options& options_, const LevelPlan& plan_) {
    HeadlessSetup setup;
    setup.m_level = options_.m_level;
    setup.m_instead = plan_.m_instead;
    setup.m_endless = options_.m_endless;
    setup.m_seed = static_cast<uint32_t>(options_.m_seed);
    setup.m_rounds = options_.m_rounds;
    setup.m_screenWidth = options_.m_width;
    setup.m_screenHeight = options_.m_height;
    // An explicit --frames caps an endless run too. With neither case the setup keeps its own
    // default cap.
    if (options_.m_frames >= 0) {
        setup.m_maxPlayTicks = options_.m_frames;
    } else if (options_.m_endless) {
        setup.m_maxPlayTicks = lf::kEndlessMaxPlayTicks;  // a run is many rounds
    }
    // True unless a screenshot was asked for and failed. The callback writes it through a
    // reference, which holds because PlayHeadless is called within this function.
    bool shot = true;
    if (!options_.m_screenshotPath.empty()) {
        // The picture is taken from inside the play because the runtime belongs to PlayHeadless
        // and is reachable here only through the callback.
        setup.m_atEnd = [&options_, &shot](engine::Runtime& runtime_) {
            shot = SaveHeadlessScreenshot(runtime_, options_.m_screenshotPath);
        };
    }
    AutoplaySource autoplay;
    ReplaySource replay(plan_.m_record.m_launches);
    // The two sources are different types, so the cast gives both branches the common base;
    // without it the conditional would not compile.
    LaunchSource& source = plan_.m_replay ? static_cast<LaunchSource&>(replay) : autoplay;
    const PlayResult result = PlayHeadless(setup, source, scenes::RegisterAll);
    // An error ends here with 1, while a problem is only logged and the result still counts. A
    // failed play returns 2 before a summary is printed or a record written.
    if (!result.m_error.empty()) {
        engine::LogWarning(result.m_error);
        return 1;
    }
    if (!result.m_problem.empty()) {
        engine::LogWarning(result.m_problem);
    }
    if (result.m_failed) {
        engine::LogFormatted("%s does not fit level %d", plan_.m_recordName.c_str(),
                             options_.m_level);
        return 2;
    }
    const bool printed = WriteOut(result.m_summary + "\n");
    LaunchRecord record = result.Record(options_.m_level);
    // Record is given just the level number, so what identifies an endless run is filled in from
    // the options.
    record.m_endless = options_.m_endless;
    record.m_seed = setup.m_seed;
    record.m_rounds = options_.m_rounds;
    // WriteRecord stands first so that the record is still written when the screenshot or the
    // summary failed.
    if (!WriteRecord(options_, record) || !shot || !printed) {
        return 1;
    }
    // Tested before the unused launches, because a play that was cut short may well have launches
    // left over and should report 3, not 2.
    if (result.m_didNotEnd) {
        return kDidNotEndStatus;
    }
    // The play ended before the record did: it is not the play the record was made of.
    if (result.m_unusedLaunches > 0) {
        engine::LogFormatted("the level ended with %d recorded launches unused",
                             result.m_unusedLaunches);
        return 2;
    }
    return 0;
}

int RunGame(const Options& options_, const LevelPlan& plan_) {
    engine::PlatformOptions platformOptions;
    platformOptions.m_headless = options_.m_headless;
    platformOptions.m_fullscreen = options_.m_fullscreen;
    platformOptions.m_endsWithProcess = true;
    // Width stands for the whole size: without it both numbers stay at the platform's defaults.
    if (options_.m_width > 0) {
        platformOptions.m_width = options_.m_width;
        platformOptions.m_height = options_.m_height;
    }
    engine::Backend backend = engine::OpenBackend(platformOptions);
    if (!backend.m_platform) {
        engine::LogWarning(
            "no window could be opened here; to run without one: "
            "lumenfold --headless --frames 600");
        return 1;
    }
    // Set before Game is built so that sounds started while the first scene loads have a device.
    engine::AudioDevice::SetCurrent(backend.m_audio.get());
    int status = 0;
    {
        // The inner block destroys Game, with its runtime, while the platform and the audio device
        // still exist.
        Game game(options_, plan_, *backend.m_platform);
        status = game.Run();
    }
    engine::AudioDevice::SetCurrent(nullptr);
    return status;
}

// A posted run's address: given whole, or its number on the score server set up.
std::string RunAddress(const std::string& run_) {
    // Searching backwards from position 0 can only match at the start, which makes this a prefix
    // test. A run given as 42 becomes the server's address and game followed by /run.php?id=42.
    if (run_.rfind("http://", 0) == 0 || run_.rfind("https://", 0) == 0) {
        return run_;
    }
    return lf::HSController::m_http + lf::ScoreSettings::Game +
           "/run.php?id=" + engine::WebRequest::EscapeURL(run_);
}

// Fetches a posted run's launch record, waiting for the answer (there is nothing to draw yet).
bool FetchRecord(const std::string& address_, LaunchRecord& record_, std::string& error_) {
    // RunAddress adds no scheme of its own, so a bare number without a server set up arrives here
    // without http and is refused before a request is made.
    if (address_.rfind("http", 0) != 0) {
        error_ =
            "--watch-run with a run's number needs a score server (--score-server or "
            "scores.toml)";
        return false;
    }
    // The hook that polls requests belongs to Game, which does not exist yet, so this loop polls
    // by itself. The short sleep keeps it from using a whole core.
    const std::shared_ptr<engine::WebRequest> fetch = engine::WebRequest::Get(address_);
    while (!fetch->IsDone()) {
        engine::WebRequest::PollAll();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (!fetch->Succeeded()) {
        error_ = "cannot fetch the run " + address_ + " (" + fetch->Error() + ")";
        return false;
    }
    if (!ParseRecord(fetch->Text(), record_, error_)) {
        error_ = address_ + ": " + error_;
        return false;
    }
    return true;
}

}  // namespace

// The steps are in order of dependence: scores are set up before a run's address is built from
// them, and the plan is complete before a store is chosen. Bad options, scripts, codes and records
// return 2 before a window opens.
int Run(int argc_, const char* const* argv_) {
    Options options;
    std::string error;
    if (!ParseOptions(argc_, argv_, options, error)) {
        engine::LogWarning(error);
        std::fputs(UsageText(), stderr);
        return 2;
    }
    if (options.m_help) {
        return WriteOut(UsageText()) ? 0 : 1;
    }
    if (options.m_version) {
        return WriteOut(VersionText()) ? 0 : 1;
    }
    engine::Application::SetPrefersCalmMotion(options.m_prefersCalmMotion);
    engine::Application::SetPrefersTextSize(options.m_prefersTextSize);
    if (std::string scoreError; !ConfigureScores(options, scoreError)) {
        engine::LogWarning(scoreError);
        return 2;
    }
    LevelPlan plan;
    if (!options.m_inputScriptPath.empty() &&
        !ReadInputScript(options.m_inputScriptPath, plan.m_script, error)) {
        engine::LogWarning(error);
        return 2;
    }
    if (!options.m_playCode.empty()) {
        const lf::ShareCodeRead read = lf::ReadShareCode(options.m_playCode);
        if (!read.m_shared.has_value()) {
            engine::LogWarning("--play-code: that is not a level the game can play: " +
                               read.m_error);
            return 2;
        }
        // The shared level is played under the number of the level whose look it uses, and
        // PlayInstead puts it in that level's place. A replay given as well must then be of that
        // same number.
        options.m_level = read.m_shared->m_look;
        plan.m_instead = read.m_shared->m_level;
        lf::LevelData::PlayInstead(options.m_level, plan.m_instead);
    }
    if (!options.m_replayPath.empty() || !options.m_watchRun.empty()) {
        std::string readError;
        plan.m_recordName =
            options.m_watchRun.empty() ? options.m_replayPath : RunAddress(options.m_watchRun);
        const bool read = options.m_watchRun.empty()
                              ? ReadRecordFile(options.m_replayPath, plan.m_record, readError)
                              : FetchRecord(plan.m_recordName, plan.m_record, readError);
        if (!read) {
            engine::LogWarning(readError);
            return 2;
        }
        if (plan.m_record.m_launches.empty()) {
            engine::LogFormatted("%s holds no launches to play back", plan.m_recordName.c_str());
            return 2;
        }
        const int level = plan.m_record.m_level;
        if (plan.m_record.m_endless) {
            if (options.m_level != 0) {
                engine::LogFormatted("%s is a replay of an endless run, not of level %d",
                                     plan.m_recordName.c_str(), options.m_level);
                return 2;
            }
            options.m_endless = true;
            // The seed passes through an int and is cast back where the run starts: 4294967295
            // becomes -1 here and 4294967295 again there.
            options.m_seed = static_cast<int>(plan.m_record.m_seed);
            options.m_rounds = plan.m_record.m_rounds;
        } else if (level < 1 || level > lf::LevelData::kStoryLevelCount) {
            engine::LogFormatted("%s is for level %d, which is not a story level (1 to %d)",
                                 plan.m_recordName.c_str(), level, lf::LevelData::kStoryLevelCount);
            return 2;
        }
        // A level of 0 means none was named, so the record decides; a named level has to agree
        // with it.
        if (!plan.m_record.m_endless && options.m_level != 0 && options.m_level != level) {
            engine::LogFormatted("%s is a replay of level %d, not level %d",
                                 plan.m_recordName.c_str(), level, options.m_level);
            return 2;
        }
        options.m_level = level;
        plan.m_replay = true;
        // The play world is the same in every window, so a replay ends the same in the window
        // asked for; without --size it takes the screen the file was played on.
        if (options.m_width <= 0) {
            options.m_width = plan.m_record.m_screenWidth;
            options.m_height = plan.m_record.m_screenHeight;
        }
    }
    // This way returns before the player's store is claimed or opened, so it can run beside a game
    // that is already open.
    if (options.m_headless && (options.m_autoplay || plan.m_replay)) {
        const int status = PlayUnattended(options, plan);
        engine::PlayerPrefs::Close();
        return status;
    }
    // A shared level is played on a store in memory: nothing of it is saved.
    if (options.m_autoplay || plan.m_replay || !options.m_recordPath.empty() ||
        plan.m_instead.has_value()) {
        UseFreshPrefs();
    } else if (engine::PlayerPrefs::ClaimForThisProcess(options.m_prefsPath)) {
        engine::PlayerPrefs::Open(options.m_prefsPath);
    } else {
        // A double-click too many: the copy already running keeps the store to itself.
        const std::string& path =
            options.m_prefsPath.empty() ? engine::PlayerPrefs::DefaultPath() : options.m_prefsPath;
        engine::LogWarning("the game is already running with the saved progress in " + path +
                           "; this copy stops so the two do not undo each other's coins "
                           "and progress");
        if (!options.m_headless) {
            engine::Application::ShowMessage(lf::GameTexts::Get("app.already_running_title"),
                                             lf::GameTexts::Get("app.already_running"));
        }
        return kAlreadyRunningStatus;
    }
    const int status = RunGame(options, plan);
    // Game is already destroyed here. Requests are shut down next and the store is closed last,
    // after what might still use it.
    engine::WebRequest::ShutdownAll();
    engine::PlayerPrefs::Close();
    return status;
}

}  // namespace app
