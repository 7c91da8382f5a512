#include <httplib.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "ScoreServerProcess.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider2D.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/WebRequest.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Text.h"
#include "lumenfold/config/GameTexts.h"
#include "lumenfold/config/Progress.h"
#include "lumenfold/effects/FieldEdges.h"
#include "lumenfold/endless/DailyRun.h"
#include "lumenfold/endless/DailyScore.h"
#include "lumenfold/endless/EndlessData.h"
#include "lumenfold/endless/EndlessManager.h"
#include "lumenfold/endless/EndlessScores.h"
#include "lumenfold/endless/EndlessStoryGenerator.h"
#include "lumenfold/endless/LF_EndlessCanvas.h"
#include "lumenfold/menus/InterpretedText.h"
#include "lumenfold/menus/LevelManager.h"
#include "lumenfold/play/Grass.h"
#include "lumenfold/play/HudView.h"
#include "lumenfold/scores/DailyTable.h"
#include "lumenfold/scores/HSController.h"
#include "lumenfold/scores/HighScoreManager.h"
#include "lumenfold/session/LaunchSources.h"
#include "lumenfold/session/WatchRun.h"
#include "lumenfold/shop/CurrencyCount.h"
#include "support/GameSceneFixture.h"

namespace {

using lf::GameState;

// A score server on loopback that notes every post.
class PostServer {
public:
    // The handler is registered and the port bound on the calling thread before the listening
    // thread starts, so Base() already has its port when the constructor returns.
    PostServer() {
        // The pattern wants a folder before the script: "/a/addscore.php" matches, "/addscore.php"
        // does not. Base() supplies only the root, so the folder has to come from the caller.
        m_server.Get(R"(/.*/addscore\.php)",
                     [this](const httplib::Request& request_, httplib::Response& response_) {
                         // The handler runs on a server thread while the test reads the list
                         // through Posts(), so both take the mutex.
                         std::lock_guard<std::mutex> lock(m_mutex);
                         m_posts.push_back(request_.get_param_value("name") + " " +
                                           request_.get_param_value("score"));
                         response_.set_content("ok", "text/plain");
                     });
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        // Waits for at most 5000 sleeps of a millisecond, then goes on either way. Without the
        // wait a request or a quick stop() could come before the server listens.
        for (int i = 0; i < 5000 && !m_server.is_running(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    // Stopping makes the listening call return. Without it join() would block, and a thread still
    // joinable at its destruction would end the program.
    ~PostServer() {
        m_server.stop();
        m_thread.join();
    }
    std::string Base() const { return "http://127.0.0.1:" + std::to_string(m_port) + "/"; }
    // Returns a copy made under the lock, so the caller can compare it while further posts arrive.
    std::vector<std::string> Posts() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_posts;
    }

private:
    httplib::Server m_server;
    std::thread m_thread;
    int m_port = 0;
    std::mutex m_mutex;
    std::vector<std::string> m_posts;
};

class EndlessSceneTest : public testsupport::GameSceneTest {
protected:
    // The base runs first because the hook is added to its runtime. The game prefix is what
    // EnterEndless joins with "Endless" to get "LF_Endless".
    void SetUp() override {
        GameSceneTest::SetUp();
        Rt().AddBeforeTickHook([] { engine::WebRequest::PollAll(); });
        lf::Globals::CurrentGame = "LF_";
    }
    void TearDown() override {
        engine::WebRequest::ShutdownAll();
        GameSceneTest::TearDown();
    }

    // As the menu's Endless button does.
    void EnterEndless() {
        lf::LevelManager::EnterLevel(lf::Globals::CurrentGame + "Endless");
        Tick();
        ASSERT_EQ(Rt().ActiveSceneName(), "LF_Endless");
        Tick();
    }
    lf::LF_EndlessCanvas& Screen() { return *Rt().FindObjectOfType<lf::LF_EndlessCanvas>(); }
    lf::EndlessManager& Seasons() { return *Rt().FindObjectOfType<lf::EndlessManager>(); }
    engine::GameObject& StoryPanel() { return *Screen().m_storyPanel.Get(); }
    std::string Label(const engine::Handle<engine::Text>& text_) { return text_->GetText(); }

    void Launch() {
        lf::CaribouAimer* aimer = Rt().FindObjectOfType<lf::CaribouAimer>();
        ASSERT_NE(aimer, nullptr);
        aimer->Fire();
    }
    void EatNext() {
        ASSERT_TRUE(TickUntil(Aiming));
        lf::Caribou* caribou = lf::Caribou::FindWaiting();
        Launch();
        for (lf::Grass* grass : Rt().FindObjectsOfType<lf::Grass>()) {
            if (!grass->m_eaten) {
                caribou->OnTriggerEnter2D(
                    *grass->GetGameObject().GetComponent<engine::Collider2D>());
                break;
            }
        }
        Tick(kTicksPerSecond / 2);
    }
    void MissNext() {
        ASSERT_TRUE(TickUntil(Aiming, 20 * kTicksPerSecond));
        lf::Caribou* caribou = lf::Caribou::FindWaiting();
        Launch();
        caribou->TakeDamage(caribou->m_health);
        Tick();
    }
    // Every move missed: the run ends on its end panel.
    void LoseRun() {
        while (lf::GameManager::CurrentState() == GameState::GAME) {
            MissNext();
            TickUntil([] { return lf::GameManager::CurrentState() != GameState::GAME || Aiming(); },
                      20 * kTicksPerSecond);
        }
        Tick(kTicksPerSecond);
    }
    void UseServer(const scores::ScoreServerProcess& server_) {
        lf::HSController::m_http = server_.BaseUrl();
        lf::HSController::m_secretKey = server_.Secret();
        lf::Progress::UnlockEndless();
    }
    // As the menu's Daily button does.
    void EnterDaily() {
        lf::LevelManager::EnterMenuScene(false);
        Tick(2);
        engine::GameObject* daily = Rt().FindByName("Daily");
        ASSERT_NE(daily, nullptr);
        Press(*daily);
        Tick(2);
        ASSERT_EQ(Rt().ActiveSceneName(), "LF_Endless");
    }
    // The title menu's scores, the World tab, then Today, as a player taps them.
    void OpenDayTable() {
        if (Rt().ActiveSceneName() != "LF_MainMenu") {
            lf::LevelManager::EnterMenuScene(false);
            Tick(2);
        }
        engine::GameObject* scores = Rt().FindByName("Scores");
        ASSERT_NE(scores, nullptr);
        Press(*scores);
        Press(*Anywhere("HighScoreTable", "GlobalButton"));
        Press(*Anywhere("DaySwitch", "Today"));
    }
    lf::DailyTable& DayTable() { return *Rt().FindObjectOfType<lf::DailyTable>(); }
    std::string Cell(int row_, const char* cell_) {
        engine::GameObject* cell = Anywhere("Row" + std::to_string(row_), cell_);
        return cell != nullptr ? cell->GetComponentInChildren<engine::Text>()->GetText() : "";
    }
    std::string WatchLine() {
        engine::GameObject* line = Anywhere("WatchBar", "Watching");
        return line != nullptr ? line->GetComponentInChildren<engine::Text>()->GetText() : "";
    }
    // Plays the run as a player does: each story read a while, each caribou sent by a tap on
    // the grass the bot would aim at. The season and year the end panel shows, "" if none.
    std::string PlayToTheEnd() {
        int move = 0;
        for (int i = 0; i < 400 && lf::GameManager::CurrentState() != GameState::LOST; ++i) {
            if (lf::GameManager::CurrentState() == GameState::NOTSTARTED) {
                Tick(kTicksPerSecond + i);
                LeaveChapter();
            } else if (TickUntil(
                           [] {
                               return Aiming() ||
                                      lf::GameManager::CurrentState() != GameState::GAME;
                           },
                           30 * kTicksPerSecond) &&
                       Aiming()) {
                TapWorld(lf::AutoplaySource::ChooseTarget(move++));
            }
        }
        Tick(kTicksPerSecond);
        const engine::GameObject* reached = HudPart({"EndScreen", "EndlessEnd", "Reached"});
        const std::string lived = "Your family lived to ";
        const std::string shown =
            reached != nullptr ? reached->GetComponentInChildren<engine::Text>()->GetText() : "";
        return shown.rfind(lived, 0) == 0 ? shown.substr(lived.size()) : "";
    }
    // Initials "BAA", saved, and every answer in.
    void SaveInitials() {
        Press(*HudPart({"EndScreen", "EndlessEnd", "Up0"}));
        Press(*HudPart({"EndScreen", "EndlessEnd", "Submit"}));
        EXPECT_TRUE(TickUntilAnswered([] { return engine::WebRequest::OpenCount() == 0; }));
        Tick(2);
    }
    // Quits and launches the game again on the same saved store (kept meanwhile at keep_).
    void Relaunch(const std::string& keep_) {
        engine::WebRequest::ShutdownAll();
        engine::PlayerPrefs::Close();
        std::filesystem::copy_file(PrefsPath(), keep_,
                                   std::filesystem::copy_options::overwrite_existing);
        TearDown();
        SetUp();
        engine::PlayerPrefs::Close();
        std::filesystem::copy_file(keep_, PrefsPath(),
                                   std::filesystem::copy_options::overwrite_existing);
        engine::PlayerPrefs::Open(PrefsPath());
    }
};

TEST_F(EndlessSceneTest, SeasonsStoriesAndTheEndOfARun) {
    EnterEndless();
    // The opening story over the first board.
    EXPECT_EQ(lf::GameManager::CurrentState(), GameState::NOTSTARTED);
    EXPECT_TRUE(StoryPanel().ActiveInHierarchy());
    EXPECT_EQ(Screen().m_title->GetText(), "Endless Mode");
    std::string opening = lf::LF_EndlessCanvas::OpeningStory();
    ASSERT_NE(opening.find("<NAME>"), std::string::npos) << opening;
    opening.replace(opening.find("<NAME>"), 6, "Lumi");
    EXPECT_EQ(Screen().ShownStory(), opening);
    // It tells of the season the first board shows, by the name the run's end uses.
    const std::vector<std::string>& labels = lf::EndlessData::Get().m_labels;
    const auto season = static_cast<size_t>(Seasons().m_season);
    ASSERT_LT(season, labels.size());
    std::string label = labels[season];
    std::transform(label.begin(), label.end(), label.begin(),
                   [](unsigned char c_) { return static_cast<char>(std::tolower(c_)); });
    EXPECT_NE(opening.find(label), std::string::npos) << opening;
    EXPECT_FALSE(Screen().m_scorePanel->ActiveSelf());
    EXPECT_FALSE(Screen().m_coinText->GetGameObject().ActiveInHierarchy()) << "nothing paid yet";
    LeaveChapter();
    // No science block is ever drawn on an endless board, so it has no science button.
    ASSERT_NE(HudPart({"BottomBar", "Science"}), nullptr);
    EXPECT_FALSE(HudPart({"BottomBar", "Science"})->ActiveSelf());
    EXPECT_FALSE(StoryPanel().ActiveInHierarchy());
    EXPECT_TRUE(Screen().m_scorePanel->ActiveInHierarchy());
    lf::EndlessManager& seasons = Seasons();
    EXPECT_EQ(Label(seasons.m_seasonLabel), "Spring");
    EXPECT_EQ(Label(seasons.m_yearLabel), "2000");
    EXPECT_EQ(Label(seasons.m_highSeasonLabel), "Spring");
    EXPECT_EQ(Label(seasons.m_highYearLabel), "2000");
    const lf::EndlessData& data = lf::EndlessData::Get();
    EXPECT_EQ(Manager()->m_grassNeeded, data.m_familySize + 1);
    EXPECT_EQ(Hud()->m_moveIcons, data.m_strength + data.m_mateStrength);
    EXPECT_EQ(Hud()->m_grassIcons, Manager()->m_grassNeeded);

    // A move that finds no grass: heavy snow follows.
    const size_t blocks = Manager()->Blocks().size();
    MissNext();
    ASSERT_TRUE(
        TickUntil([] { return engine::Runtime::Instance->FindByName("HeavySnow") != nullptr; },
                  2 * kTicksPerSecond));
    // It follows every such move here, so no banner names it each time (a shown one is found).
    const engine::GameObject* banner = Rt().FindByName("WeatherBanner");
    EXPECT_TRUE(banner == nullptr || !banner->ActiveInHierarchy());
    ASSERT_TRUE(TickUntil(Aiming, 5 * kTicksPerSecond));
    EXPECT_GT(Manager()->Blocks().size(), blocks);

    // The season's grass: the story of the season just begun, with the coins the season paid,
    // then the next board.
    const int balance = lf::CurrencyCount::CheckCurrentCount();
    for (int i = Manager()->GrassHits(); i < Manager()->m_grassNeeded; ++i) {
        EatNext();
    }
    EXPECT_EQ(lf::GameManager::CurrentState(), GameState::NOTSTARTED);
    EXPECT_TRUE(StoryPanel().ActiveInHierarchy());
    EXPECT_EQ(lf::CurrencyCount::CheckCurrentCount(), balance + 3);
    EXPECT_TRUE(Screen().m_coinText->GetGameObject().ActiveInHierarchy());
    EXPECT_EQ(Label(Screen().m_coinText), "Season survived: +3 coins");
    EXPECT_EQ(Label(seasons.m_seasonLabel), "Summer");
    EXPECT_EQ(Label(seasons.m_highSeasonLabel), "Summer");
    bool fromData = false;
    for (const lf::StoryEntry& entry : data.m_stories) {
        fromData = fromData || lf::InterpretedText::FillName(entry.m_piece.m_story, "Lumi") ==
                                   Screen().ShownStory();
    }
    EXPECT_TRUE(fromData) << Screen().ShownStory();
    Tick(kTicksPerSecond);
    LeaveChapter();
    EXPECT_EQ(Manager()->GrassHits(), 0);
    EXPECT_EQ(Manager()->m_grassNeeded, seasons.m_familySize);
    EXPECT_EQ(Manager()->MoveCount(), seasons.m_strength);
    EXPECT_EQ(Hud()->m_moveIcons, seasons.m_strength);

    // Every move missed: the run ends on the endless panel, not the level's lose panel.
    PostServer server;
    lf::HSController::m_http = server.Base();
    lf::HSController::m_secretKey = "northernlight";
    while (lf::GameManager::CurrentState() == GameState::GAME) {
        MissNext();
        TickUntil([] { return lf::GameManager::CurrentState() != GameState::GAME || Aiming(); },
                  20 * kTicksPerSecond);
    }
    EXPECT_EQ(lf::GameManager::CurrentState(), GameState::LOST);
    Tick(kTicksPerSecond);
    engine::GameObject* end = HudPart({"EndScreen", "EndlessEnd"});
    ASSERT_NE(end, nullptr);
    EXPECT_TRUE(end->ActiveInHierarchy());
    EXPECT_FALSE(HudPart({"EndScreen", "LosePanel"})->ActiveSelf());
    EXPECT_FALSE(Screen().m_scorePanel->ActiveSelf());
    EXPECT_EQ(HudPart({"EndScreen", "EndlessEnd", "Reached"})
                  ->GetComponentInChildren<engine::Text>()
                  ->GetText(),
              "Your family lived to Summer 2000");

    // Initials "BAA", saved once: posted, and in the table the main table shares.
    Press(*HudPart({"EndScreen", "EndlessEnd", "Up0"}));
    engine::GameObject& save = *HudPart({"EndScreen", "EndlessEnd", "Submit"});
    Press(save);
    Press(save);
    auto* table = end->GetComponent<lf::EndlessScores>();
    const std::string shown = table->m_localScoreText->GetText();
    EXPECT_NE(shown.find("BAA 2000</color>\n"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("BAA 2000"), shown.rfind("BAA 2000"));
    ASSERT_TRUE(TickUntilAnswered([&server] { return !server.Posts().empty(); }));
    EXPECT_EQ(server.Posts(), std::vector<std::string>{"BAA 2000"});

    // Again: a fresh run from its first story.
    Press(*HudPart({"EndScreen", "EndlessEnd", "Again"}));
    Tick();
    EXPECT_EQ(Rt().ActiveSceneName(), "LF_Endless");
    EXPECT_EQ(lf::GameManager::CurrentState(), GameState::NOTSTARTED);
    EXPECT_EQ(Label(Seasons().m_seasonLabel), "Spring");
    EXPECT_EQ(Label(Seasons().m_highSeasonLabel), "Summer");
}

// A run saved with no server to reach is kept, and sent once the next launch finds it answering.
TEST_F(EndlessSceneTest, ARunSavedWhileTheServerIsDownReachesItOnceAfterTheNextLaunch) {
    scores::ScoreServerProcess server;
    ASSERT_TRUE(server.Start()) << server.LastError();
    const uint16_t port = server.Port();
    server.Stop();
    const auto useServer = [&server] {
        lf::HSController::m_http = server.BaseUrl();
        lf::HSController::m_secretKey = server.Secret();
    };
    useServer();
    EnterEndless();
    LeaveChapter();
    LoseRun();
    Press(*HudPart({"EndScreen", "EndlessEnd", "Up0"}));
    Press(*HudPart({"EndScreen", "EndlessEnd", "Submit"}));
    ASSERT_TRUE(TickUntilAnswered([] { return engine::WebRequest::OpenCount() == 0; }));
    ASSERT_EQ(lf::HSController::Queued().size(), 1u);

    ASSERT_TRUE(server.Start({}, "", port)) << server.LastError();
    const std::string kept = server.Folder() + "/prefs-kept.sqlite";
    for (int launch = 0; launch < 2; ++launch) {
        SCOPED_TRACE(launch);
        Relaunch(kept);
        useServer();
        EnterEndless();
        ASSERT_TRUE(TickUntilAnswered([] {
            return lf::HSController::Queued().empty() && engine::WebRequest::OpenCount() == 0;
        }));
        EXPECT_EQ(server.FetchTable("lumenfold"), "BAA\t2000\n");
    }
}

// The title menu's Daily: the day's first finished run is posted with its launches and the
// server's replay puts it in the day's table at the year the game showed; a second run that day
// is practice, says so, and is not posted.
TEST_F(EndlessSceneTest, TodaysFirstDailyRunIsVerifiedAndALaterOneIsPractice) {
    scores::ScoreServerProcess server;
    ASSERT_TRUE(server.Start()) << server.LastError();
    UseServer(server);
    const std::string day = lf::DailyRun::Today();
    const auto table = [&server, &day] {
        httplib::Client client("127.0.0.1", server.Port());
        const auto answer = client.Get("/lumenfold/daily-table.php?day=" + day);
        return answer ? answer->body : std::string("no answer");
    };
    std::string reached;
    for (const bool first : {true, false}) {
        SCOPED_TRACE(first ? "the first run" : "a later run");
        EnterDaily();
        lf::DailyScore* daily = Rt().FindObjectOfType<lf::DailyScore>();
        ASSERT_NE(daily, nullptr);
        EXPECT_EQ(daily->Shown(), first ? lf::GameTexts::Get("daily.counted")
                                        : lf::GameTexts::Get("daily.practice"));
        EXPECT_EQ(Screen().m_title->GetText(), first ? lf::GameTexts::Get("daily.title")
                                                     : lf::GameTexts::Get("daily.practice_title"));
        const std::string now = PlayToTheEnd();
        ASSERT_FALSE(now.empty());
        if (first) {
            reached = now;
            EXPECT_EQ(lf::Progress::DailyDay(), day);
        }
        SaveInitials();
        EXPECT_EQ(daily->Shown(), first ? lf::GameTexts::Fill("daily.verified", {{"when", reached}})
                                        : lf::GameTexts::Get("daily.practice"));
        // One row, the first run's, at the year its replay reached.
        const std::string year = reached.substr(reached.rfind(' ') + 1);
        const std::string rows = table();
        EXPECT_EQ(rows.rfind("1\tBAA\t" + year + "\t", 0), 0u) << rows;
        EXPECT_EQ(std::count(rows.begin(), rows.end(), '\n'), 1) << rows;
    }
}

// A server named with no secret: today's run still goes, is replayed and ranked, while a plain
// endless run's score is not sent and its end panel says so where a daily run tells its standing.
TEST_F(EndlessSceneTest, WithNoSecretTheDailyRunIsVerifiedAndTheWorldTableGetsNothing) {
    scores::ScoreServerProcess server;
    ASSERT_TRUE(server.Start()) << server.LastError();
    UseServer(server);
    lf::HSController::m_secretKey.clear();
    EnterDaily();
    const std::string reached = PlayToTheEnd();
    ASSERT_FALSE(reached.empty());
    SaveInitials();
    EXPECT_EQ(Rt().FindObjectOfType<lf::DailyScore>()->Shown(),
              lf::GameTexts::Fill("daily.verified", {{"when", reached}}));
    httplib::Client client("127.0.0.1", server.Port());
    const auto rows = client.Get("/lumenfold/daily-table.php?day=" + lf::DailyRun::Today());
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows->body.rfind("1\tBAA\t" + reached.substr(reached.rfind(' ') + 1) + "\t", 0), 0u)
        << rows->body;
    EXPECT_EQ(HudPart({"EndScreen", "EndlessEnd", "WorldNote"}), nullptr);

    lf::LevelManager::EnterMenuScene(false);
    Tick(2);
    ASSERT_NE(Rt().FindByName("Endless"), nullptr);
    Press(*Rt().FindByName("Endless"));
    Tick(2);
    ASSERT_EQ(Rt().ActiveSceneName(), "LF_Endless");
    LeaveChapter();
    LoseRun();
    SaveInitials();
    const engine::GameObject* note = HudPart({"EndScreen", "EndlessEnd", "WorldNote"});
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->GetComponentInChildren<engine::Text>()->GetText(),
              lf::GameTexts::Get("scores.not_sent"));
    EXPECT_TRUE(lf::HSController::Queued().empty());
    EXPECT_EQ(server.FetchTable("lumenfold"), "");
}

// A post the server refuses (here the token is one the server answering now never gave) says
// why in one line; the run stays today's counted one.
TEST_F(EndlessSceneTest, ARefusedDailyRunSaysWhyInOneLine) {
    scores::ScoreServerProcess gave;
    ASSERT_TRUE(gave.Start()) << gave.LastError();
    UseServer(gave);
    EnterDaily();
    ASSERT_TRUE(TickUntilAnswered([] { return engine::WebRequest::OpenCount() == 0; }));
    const uint16_t port = gave.Port();
    gave.Stop();
    scores::ScoreServerProcess other;
    ASSERT_TRUE(other.Start({}, "", port)) << other.LastError();
    ASSERT_FALSE(PlayToTheEnd().empty());
    SaveInitials();
    const std::string shown = Rt().FindObjectOfType<lf::DailyScore>()->Shown();
    const std::string refused = lf::GameTexts::Fill("daily.refused", {{"reason", ""}});
    EXPECT_EQ(shown.rfind(refused, 0), 0u) << shown;
    EXPECT_GT(shown.size(), refused.size()) << "no reason given";
    EXPECT_EQ(shown.find('\n'), std::string::npos) << shown;
    EXPECT_EQ(lf::Progress::DailyDay(), lf::DailyRun::Today());
}

// Each daily run's recorder ticks with the runtime only while its scene lives: runs one after
// another leave no hooks behind.
TEST_F(EndlessSceneTest, DailyRunsOneAfterAnotherLeaveNoTickHooksBehind) {
    lf::Progress::UnlockEndless();
    EnterDaily();
    const size_t first = Rt().TickHookCount();
    for (int run = 0; run < 3; ++run) {
        EnterDaily();
    }
    EXPECT_EQ(Rt().TickHookCount(), first);
}

// A launch on the very tick play begins (the aimer fires in the tick the story ends) is kept at a
// tick the server replays, and the server's replay reaches what the game showed.
TEST_F(EndlessSceneTest, ALaunchOnTheTickPlayBeginsIsVerified) {
    scores::ScoreServerProcess server;
    ASSERT_TRUE(server.Start()) << server.LastError();
    UseServer(server);
    EnterDaily();
    LeaveChapter();
    ASSERT_TRUE(Aiming());
    Launch();
    ASSERT_EQ(lf::GameManager::CurrentState(), GameState::GAME);
    const lf::LevelDriver* driver = Rt().FindObjectOfType<lf::LevelDriver>();
    ASSERT_NE(driver, nullptr);
    ASSERT_EQ(driver->Launches().size(), 1u);
    EXPECT_GE(driver->Launches().front().m_tick, 1);
    const std::string reached = PlayToTheEnd();
    ASSERT_FALSE(reached.empty());
    SaveInitials();
    EXPECT_EQ(Rt().FindObjectOfType<lf::DailyScore>()->Shown(),
              lf::GameTexts::Fill("daily.verified", {{"when", reached}}));
}

// A posted daily run shows in the day's table; tapping it plays it back as that player did,
// to the season and year the server stored, sooner by the frame when hurried, and back to the
// table. Nothing of the watched run is kept or sent.
TEST_F(EndlessSceneTest, TodaysTableShowsAPostedRunAndWatchingItReachesWhatTheServerStored) {
    scores::ScoreServerProcess server;
    ASSERT_TRUE(server.Start()) << server.LastError();
    UseServer(server);
    EnterDaily();
    const std::string reached = PlayToTheEnd();
    ASSERT_FALSE(reached.empty());
    SaveInitials();
    ASSERT_EQ(Rt().FindObjectOfType<lf::DailyScore>()->Shown(),
              lf::GameTexts::Fill("daily.verified", {{"when", reached}}));
    const auto stored = [] {
        std::string kept = lf::Progress::DailyDay() + std::to_string(lf::Progress::DailyYear()) +
                           std::to_string(lf::Progress::EndlessYear());
        for (int r = 0; r < lf::Globals::ScoreCount; ++r) {
            kept += lf::Progress::ScoreName(r) + std::to_string(lf::Progress::Score(r));
        }
        return kept;
    };
    const std::string before = stored();
    const std::string table = server.FetchTable("lumenfold");

    std::vector<int> frames;
    for (const int presses : {0, 2}) {
        SCOPED_TRACE(std::to_string(presses) + " presses of the speed");
        OpenDayTable();
        ASSERT_TRUE(TickUntilAnswered([this] { return !DayTable().Rows().empty(); }));
        EXPECT_EQ(Cell(0, "Rank"), "1");
        EXPECT_EQ(Cell(0, "Initials"), "BAA");
        EXPECT_EQ(Cell(0, "Reached"), reached);
        EXPECT_FALSE(Anywhere("DayTable", "Row1")->ActiveSelf());

        Press(*Anywhere("DayTable", "Row0"));
        ASSERT_TRUE(TickUntilAnswered([] { return lf::WatchRun::Active(); }))
            << DayTable().Status();
        Tick(2);
        ASSERT_EQ(Rt().ActiveSceneName(), "LF_Endless");
        EXPECT_EQ(WatchLine(), lf::GameTexts::Fill("watch.watching", {{"initials", "BAA"}}));
        EXPECT_EQ(Rt().FindObjectOfType<lf::DailyScore>(), nullptr);
        for (int i = 0; i < presses; ++i) {
            Press(*Anywhere("WatchBar", "WatchSpeed"));
        }
        const lf::LevelDriver* driver = Rt().FindObjectOfType<lf::LevelDriver>();
        ASSERT_NE(driver, nullptr);
        // Frames as the game's loop draws them, each of the ticks the speed asks for.
        int count = 0;
        for (; count < 100000 && !driver->Ended(); ++count) {
            Tick(lf::WatchRun::TicksPerFrame());
        }
        frames.push_back(count);
        EXPECT_FALSE(driver->Failed()) << driver->Problem();
        EXPECT_EQ(WatchLine(),
                  lf::GameTexts::Fill("watch.ended", {{"initials", "BAA"}, {"when", reached}}));
        Tick(kTicksPerSecond);
        Press(*Anywhere("WatchBar", "WatchBack"));
        Tick(2);
        EXPECT_EQ(Rt().ActiveSceneName(), "LF_MainMenu");
        EXPECT_FALSE(lf::WatchRun::Active());
        EXPECT_TRUE(lf::HighScoreManager::Instance->IsOpen());
        EXPECT_TRUE(DayTable().ShowsToday());
        lf::HighScoreManager::Instance->Close();
        Tick();
    }
    EXPECT_LT(frames[1] * 8, frames[0]) << frames[0] << " frames at 1x, " << frames[1] << " at 16x";
    EXPECT_EQ(stored(), before);
    EXPECT_TRUE(lf::HSController::Queued().empty());
    EXPECT_TRUE(TickUntilAnswered([] { return engine::WebRequest::OpenCount() == 0; }));
    EXPECT_EQ(server.FetchTable("lumenfold"), table);
}

// A day's table and runs from a server that answers as the case being tried asks.
class DayServer {
public:
    DayServer() {
        // The client keeps its connection open; the test should not wait it out at the end.
        m_server.set_keep_alive_timeout(1);
        m_server.Get(R"(/.*/daily-table\.php)",
                     [this](const httplib::Request&, httplib::Response& response_) {
                         std::lock_guard<std::mutex> lock(m_mutex);
                         response_.status = m_tableStatus;
                         response_.set_content("1\tZED\t2001\tAutumn\t7\n", "text/plain");
                     });
        m_server.Get(R"(/.*/run\.php)",
                     [this](const httplib::Request&, httplib::Response& response_) {
                         std::lock_guard<std::mutex> lock(m_mutex);
                         response_.status = m_runStatus;
                         response_.set_content(m_run, "text/plain");
                     });
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        for (int i = 0; i < 5000 && !m_server.is_running(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    ~DayServer() {
        m_server.stop();
        m_thread.join();
    }
    std::string Base() const { return "http://127.0.0.1:" + std::to_string(m_port) + "/"; }
    void Answer(int tableStatus_, int runStatus_, std::string run_) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_tableStatus = tableStatus_;
        m_runStatus = runStatus_;
        m_run = std::move(run_);
    }

private:
    httplib::Server m_server;
    std::thread m_thread;
    int m_port = 0;
    std::mutex m_mutex;
    int m_tableStatus = 200;
    int m_runStatus = 200;
    std::string m_run;
};

// A table that does not come, a run that does not, a record that does not read, and one of a
// newer format: each says so in one line, and the table stays.
TEST_F(EndlessSceneTest, ATableOrRunThatCannotBeShownSaysWhyInOneLine) {
    const std::string newer =
        "lumenfold-launches 2 level 0 screen 1080x1920 endless 5 0\n"
        "5 0x1p+0 -0x1p+2\n";
    const struct {
        const char* m_name;
        int m_tableStatus;
        int m_runStatus;
        std::string m_run;
        std::string m_said;  // the line's start
        std::string m_alsoSays;
    } cases[] = {
        {"no table", 500, 200, "", lf::GameTexts::Get("scores.fetch_error"), "500"},
        {"no run", 200, 404, "no such run\n",
         lf::GameTexts::Fill("watch.fetch_failed", {{"reason", ""}}), "no such run"},
        {"not a record", 200, 200, "<html>hello</html>\n",
         lf::GameTexts::Fill("watch.unreadable", {{"reason", ""}}), "line 1"},
        {"a newer record", 200, 200, newer,
         lf::GameTexts::Fill("watch.unreadable", {{"reason", ""}}), "version 2"},
    };
    lf::Progress::UnlockEndless();
    DayServer day;
    lf::HSController::m_http = day.Base();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_name);
        day.Answer(c.m_tableStatus, c.m_runStatus, c.m_run);
        OpenDayTable();
        ASSERT_TRUE(TickUntilAnswered([this] {
            return !DayTable().Rows().empty() ||
                   DayTable().Status() != lf::GameTexts::Get("scores.loading");
        }));
        if (c.m_tableStatus == 200) {
            ASSERT_EQ(Cell(0, "Initials"), "ZED");
            Press(*Anywhere("DayTable", "Row0"));
            ASSERT_TRUE(TickUntilAnswered(
                [this] { return DayTable().Status().rfind("Fetching", 0) != 0; }));
        }
        Tick(2);
        const std::string shown =
            Anywhere("DayTable", "DayMessage")->GetComponentInChildren<engine::Text>()->GetText();
        EXPECT_EQ(shown, DayTable().Status());
        EXPECT_EQ(shown.rfind(c.m_said, 0), 0u) << shown;
        EXPECT_NE(shown.find(c.m_alsoSays), std::string::npos) << shown;
        EXPECT_EQ(shown.find('\n'), std::string::npos) << shown;
        EXPECT_FALSE(lf::WatchRun::Active());
        EXPECT_EQ(Rt().ActiveSceneName(), "LF_MainMenu");
        lf::HighScoreManager::Instance->Close();
        Tick();
    }
}

bool Overlap(const engine::Rect& a_, const engine::Rect& b_) {
    return a_.x < b_.x + b_.width && b_.x < a_.x + a_.width && a_.y < b_.y + b_.height &&
           b_.y < a_.y + a_.height;
}

engine::Rect WindowRectOf(const engine::GameObject& o_) {
    return o_.GetComponent<engine::RectTransform>()->WindowRect();
}

// The top bar in every window shape, from the first season's strength to far more than a
// family reaches: the hoofprints stay clear of the buttons, and the season clear of the
// hoofprints, the buttons and the caribou with its aimer.
TEST_F(EndlessSceneTest, TheSeasonAndTheMovesFitTheTopBarClearOfTheCaribou) {
    struct Window {
        int m_width;
        int m_height;
    };
    for (const Window w : {Window{540, 960}, Window{1080, 1920}, Window{1600, 900}}) {
        SCOPED_TRACE(std::to_string(w.m_width) + "x" + std::to_string(w.m_height));
        engine::Screen::SetSize(w.m_width, w.m_height);
        EnterEndless();
        LeaveChapter();
        const auto check = [this, &w](int moves_) {
            SCOPED_TRACE(std::to_string(moves_) + " moves");
            ASSERT_TRUE(TickUntil(Aiming));
            ASSERT_EQ(Hud()->m_moveIcons, moves_);
            std::vector<engine::Rect> buttons;
            for (const char* name : {"FastForward", "Pause"}) {
                ASSERT_NE(HudPart({"TopBar", name}), nullptr) << name;
                buttons.push_back(WindowRectOf(*HudPart({"TopBar", name})));
            }
            std::vector<engine::Rect> moves;
            for (const auto& icon : Hud()->m_movesImages) {
                if (icon.Get() != nullptr && icon->ActiveInHierarchy()) {
                    moves.push_back(WindowRectOf(*icon));
                }
            }
            ASSERT_FALSE(moves.empty());
            for (const engine::Text* t : Hud()
                                             ->m_movesText->GetTransform()
                                             .Parent()
                                             ->GetGameObject()
                                             .GetComponentsInChildren<engine::Text>()) {
                if (t->GetText().find(std::to_string(moves_)) != std::string::npos) {
                    moves.push_back(WindowRectOf(t->GetGameObject()));
                }
            }
            for (const engine::Rect& m : moves) {
                for (const engine::Rect& b : buttons) {
                    EXPECT_FALSE(Overlap(m, b)) << "a hoofprint at x " << m.x << " under a button";
                }
            }
            // The caribou's middle and the edges of its body, and the aimer's tip, on the window.
            const lf::Caribou* waiting = lf::Caribou::FindWaiting();
            ASSERT_NE(waiting, nullptr);
            const engine::Vec2 at = waiting->GetTransform().Position().XY();
            std::vector<engine::Vec2> caribou;
            for (const engine::Vec2 d : {engine::Vec2{0.0f, 0.0f}, engine::Vec2{0.5f, 0.0f},
                                         engine::Vec2{-0.5f, 0.0f}, engine::Vec2{0.0f, 0.5f}}) {
                caribou.push_back({at.x + d.x, at.y + d.y});
            }
            const lf::CaribouAimer* aimer = Rt().FindObjectOfType<lf::CaribouAimer>();
            if (aimer != nullptr && aimer->m_tip.Get() != nullptr) {
                caribou.push_back(aimer->m_tip->GetTransform().Position().XY());
            }
            engine::GameObject& season = *Screen().m_scorePanel.Get();
            ASSERT_TRUE(season.ActiveInHierarchy());
            std::vector<const engine::GameObject*> parts;
            for (const engine::Text* t : season.GetComponentsInChildren<engine::Text>()) {
                parts.push_back(&t->GetGameObject());
            }
            for (const engine::Image* i : season.GetComponentsInChildren<engine::Image>()) {
                parts.push_back(&i->GetGameObject());
            }
            ASSERT_FALSE(parts.empty());
            for (const engine::GameObject* part : parts) {
                const engine::Rect r = WindowRectOf(*part);
                for (const engine::Rect& b : buttons) {
                    EXPECT_FALSE(Overlap(r, b)) << part->Name() << " under a button";
                }
                for (const engine::Rect& m : moves) {
                    EXPECT_FALSE(Overlap(r, m)) << part->Name() << " over the moves";
                }
                for (const engine::Vec2 p : caribou) {
                    const engine::Vec2 s = engine::Camera::Main()->WorldToScreenPoint(p);
                    EXPECT_FALSE(r.Contains({s.x, static_cast<float>(w.m_height) - s.y}))
                        << part->Name() << " over the caribou at " << s.x << ", " << s.y;
                }
            }
        };
        check(Seasons().m_strength);
        // A family far stronger than any story makes it: the next season's launches.
        Seasons().m_strength = 40;
        for (int i = Manager()->GrassHits(); i < Manager()->m_grassNeeded; ++i) {
            EatNext();
        }
        ASSERT_EQ(lf::GameManager::CurrentState(), GameState::NOTSTARTED);
        Tick(kTicksPerSecond);
        LeaveChapter();
        check(40);
    }
    engine::Screen::SetSize(engine::Screen::kDefaultWidth, engine::Screen::kDefaultHeight);
}

// What a story's words take for granted, read from the words themselves: the family before
// the story's change, and the season now beginning.
struct Reference {
    const char* m_words;
    int m_calves = 0;
    bool m_mate = false;
    int m_family = 0;
    std::set<lf::Season> m_seasons = {lf::Season::Spring, lf::Season::Summer, lf::Season::Fall,
                                      lf::Season::Winter};
};
const Reference kReferences[] = {
    {"calves", 2},
    {"second calf", 1},
    {"smallest calf", 2},
    {"mate", 0, true},
    {"grown ones", 0, true},
    {"together", 0, false, 2},
    {"each other", 0, false, 2},
    {"whole family", 0, false, 2},
    {"thunder", 0, false, 0, {lf::Season::Summer, lf::Season::Fall}},
    {"sun came back", 0, false, 0, {lf::Season::Spring}},
    {"midnight sun", 0, false, 0, {lf::Season::Summer}},
    {"first melt", 0, false, 0, {lf::Season::Spring}},
    {"first real snow", 0, false, 0, {lf::Season::Winter}},
};

// Every family the stories can make, in every season: each story told fits the family and
// the season, and some story always fits, so none is told for want of another.
TEST_F(EndlessSceneTest, EveryStoryToldFitsTheFamilyAndTheSeason) {
    EnterEndless();
    lf::EndlessManager& m = Seasons();
    const auto& pieces = Rt().FindObjectOfType<lf::EndlessStoryGenerator>()->m_storyPieces;
    ASSERT_FALSE(pieces.empty());
    using Family = std::tuple<bool, int, int, int>;  // mate, calves, size, strength
    const auto set = [&m](const Family& f_) {
        std::tie(m.m_hasMate, m.m_children, m.m_familySize, m.m_strength) = f_;
    };
    std::set<Family> seen{{m.m_hasMate, m.m_children, m.m_familySize, m.m_strength}};
    std::vector<Family> open(seen.begin(), seen.end());
    while (!open.empty()) {
        const Family family = open.back();
        open.pop_back();
        const auto [mate, calves, size, strength] = family;
        for (int s = 0; s < lf::kSeasonCount; ++s) {
            const auto season = static_cast<lf::Season>(s);
            int told = 0;
            for (const lf::StoryPiece& piece : pieces) {
                set(family);
                m.m_season = season;
                if (!lf::EndlessStoryGenerator::TryPiece(piece, m)) {
                    continue;
                }
                ++told;
                const Family after{m.m_hasMate, m.m_children, m.m_familySize, m.m_strength};
                if (seen.insert(after).second) {
                    open.push_back(after);
                }
                std::string words = piece.m_story;
                std::transform(words.begin(), words.end(), words.begin(),
                               [](unsigned char c_) { return std::tolower(c_); });
                for (const Reference& r : kReferences) {
                    if (words.find(r.m_words) == std::string::npos) {
                        continue;
                    }
                    const bool fits = calves >= r.m_calves && (mate || !r.m_mate) &&
                                      size >= r.m_family && r.m_seasons.count(season) == 1;
                    EXPECT_TRUE(fits) << "\"" << r.m_words << "\" told in " << m.SeasonLabel(season)
                                      << " to a family of " << size << (mate ? " with" : " without")
                                      << " a mate and " << calves << " calves: " << piece.m_story;
                }
            }
            EXPECT_GT(told, 0) << "nothing to tell in " << m.SeasonLabel(season)
                               << " to a family of " << size << (mate ? " with" : " without")
                               << " a mate and " << calves << " calves";
        }
    }
    // The family the stories can make: with and without a mate, up to its largest.
    EXPECT_GE(seen.size(), 6u);
}

// The walls' icy faces show in play, not through the story card's wash.
TEST_F(EndlessSceneTest, TheWallFacesWaitUntilTheStoryIsRead) {
    EnterEndless();
    const lf::FieldEdges* edges = Rt().FindObjectOfType<lf::FieldEdges>();
    ASSERT_NE(edges, nullptr);
    const auto drawn = [edges] {
        engine::DrawList list;
        edges->Emit(list, *engine::Camera::Main());
        return list.m_commands.size();
    };
    ASSERT_TRUE(StoryPanel().ActiveInHierarchy());
    EXPECT_EQ(drawn(), 0u);
    LeaveChapter();
    EXPECT_GT(drawn(), 0u);
}

// A record holds launches, not taps: however long a story is read, or skipped, the boards after
// it come from the same draws, so a run replays (and verifies) as it was played.
TEST_F(EndlessSceneTest, ReadingTheStoryLeavesThePlayDrawsAlone) {
    EnterEndless();
    ASSERT_TRUE(StoryPanel().ActiveInHierarchy());
    engine::Random::InitState(99);
    Tick(5 * kTicksPerSecond);
    ASSERT_TRUE(StoryPanel().ActiveInHierarchy());
    engine::RandomStream fresh(99);
    EXPECT_EQ(engine::Random::NextUInt(), fresh.NextUInt());
}

// The story card of a run has a way home too, at the run's start and between seasons: its back
// button, or Escape, gamepad B or Back.
TEST_F(EndlessSceneTest, BackFromTheStoryCardLeadsHome) {
    for (const bool between : {false, true}) {
        SCOPED_TRACE(between ? "between seasons" : "the opening story");
        EnterEndless();
        if (between) {
            LeaveChapter();
            ASSERT_EQ(lf::GameManager::CurrentState(), GameState::GAME);
            for (int i = 0; i < 20 && lf::GameManager::CurrentState() == GameState::GAME; ++i) {
                EatNext();
            }
            ASSERT_EQ(lf::GameManager::CurrentState(), GameState::NOTSTARTED);
        }
        ASSERT_TRUE(StoryPanel().ActiveInHierarchy());
        engine::InputEvent e;
        e.m_type = engine::InputEvent::Type::GamepadDown;
        e.m_button = between ? engine::GamepadButton::B : engine::GamepadButton::Back;
        engine::Input::Queue(e);
        Tick(3);
        EXPECT_EQ(Rt().ActiveSceneName(), "LF_MainMenu");
        e.m_type = engine::InputEvent::Type::GamepadUp;
        engine::Input::Queue(e);
        Tick();
    }
    EnterEndless();
    engine::Transform* back = StoryPanel().GetTransform().Find("Card")->Find("Back");
    ASSERT_NE(back, nullptr);
    Press(back->GetGameObject());
    Tick(2);
    EXPECT_EQ(Rt().ActiveSceneName(), "LF_MainMenu");
}

// The last story level's win opens endless mode on the menu.
TEST_F(EndlessSceneTest, WinningTheLastLevelUnlocksEndlessOnTheMenu) {
    LoadLevel(15);
    EXPECT_EQ(lf::PrefManager::GetInt("endless"), 0);
    for (int i = 0; i < 40 && lf::GameManager::CurrentState() == GameState::GAME; ++i) {
        EatNext();
    }
    ASSERT_EQ(lf::GameManager::CurrentState(), GameState::WON);
    EXPECT_EQ(lf::PrefManager::GetInt("endless"), 1);

    lf::LevelManager::EnterMenuScene(false);
    Tick(2);
    engine::GameObject* button = Rt().FindByName("Endless");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(Rt().FindByName("EndlessLocked"), nullptr);
    Press(*button);
    Tick(2);
    EXPECT_EQ(Rt().ActiveSceneName(), "LF_Endless");
}

// A save whose story was finished before endless mode existed holds only the level key.
TEST_F(EndlessSceneTest, AStoryFinishedInAnOlderSaveOpensEndlessToo) {
    lf::PrefManager::SetInt(std::string("level") + "15", 1);
    lf::LevelManager::EnterMenuScene(false);
    Tick(2);
    EXPECT_NE(Rt().FindByName("EndlessLocked"), nullptr) << "level 15 open is not the story won";

    lf::PrefManager::SetInt(std::string("level") + "16", 1);
    lf::LevelManager::EnterMenuScene(false);
    Tick(2);
    EXPECT_EQ(lf::PrefManager::GetInt("endless"), 1);
    EXPECT_EQ(Rt().FindByName("EndlessLocked"), nullptr);
    ASSERT_NE(Rt().FindByName("Endless"), nullptr);
}

// Endless music follows the seasons round the year, each change crossfading in.
TEST_F(EndlessSceneTest, TheMusicFollowsEachSeason) {
    auto track = [] {
        const auto& played = engine::AudioDevice::Current().Played();
        for (auto it = played.rbegin(); it != played.rend(); ++it) {
            if (!it->m_oneShot) {
                return it->m_clip;
            }
        }
        return std::string();
    };
    EnterEndless();
    LeaveChapter();
    const struct {
        const char* label;
        const char* track;
    } kSeasons[] = {{"Spring", "levelSpring"},
                    {"Summer", "levelSummer"},
                    {"Autumn", "levelAutumn"},
                    {"Winter", "levelWinter"}};
    for (const auto& season : kSeasons) {
        SCOPED_TRACE(season.label);
        EXPECT_EQ(Label(Seasons().m_seasonLabel), season.label);
        EXPECT_EQ(track(), season.track);
        if (std::string(season.label) == "Winter") {
            break;
        }
        for (int i = Manager()->GrassHits(); i < Manager()->m_grassNeeded; ++i) {
            EatNext();
        }
        Tick(kTicksPerSecond);
        LeaveChapter();
    }
}

}  // namespace
