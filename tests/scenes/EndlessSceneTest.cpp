#include <httplib.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/physics/Collider2D.h"
#include "engine/platform/WebRequest.h"
#include "engine/ui/Text.h"
#include "lumenfold/endless/EndlessData.h"
#include "lumenfold/endless/LF_EndlessCanvas.h"
#include "lumenfold/endless/LF_EndlessManager.h"
#include "lumenfold/endless/LF_HighScoreManager.h"
#include "lumenfold/menus/InterpretedText.h"
#include "lumenfold/menus/LevelManager.h"
#include "lumenfold/play/Grass.h"
#include "lumenfold/play/LF_GameCanvas.h"
#include "lumenfold/scores/HSController.h"
#include "lumenfold/shop/CurrencyCount.h"
#include "support/GameSceneFixture.h"

namespace {

using lf::GameState;

// A score server on loopback that notes every post.
class PostServer {
public:
    PostServer() {
        m_server.Get(R"(/.*/addscore\.php)",
                     [this](const httplib::Request& request_, httplib::Response& response_) {
                         std::lock_guard<std::mutex> lock(m_mutex);
                         m_posts.push_back(request_.get_param_value("name") + " " +
                                           request_.get_param_value("score"));
                         response_.set_content("ok", "text/plain");
                     });
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        for (int i = 0; i < 5000 && !m_server.is_running(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    ~PostServer() {
        m_server.stop();
        m_thread.join();
    }
    std::string Base() const { return "http://127.0.0.1:" + std::to_string(m_port) + "/"; }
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
    lf::LF_EndlessManager& Seasons() { return *Rt().FindObjectOfType<lf::LF_EndlessManager>(); }
    engine::GameObject& StoryPanel() { return *Screen().m_storyPanel.Get(); }
    std::string Label(const engine::Handle<engine::Text>& text_) { return text_->GetText(); }

    void Launch() {
        lf::BallAimer* aimer = Rt().FindObjectOfType<lf::BallAimer>();
        ASSERT_NE(aimer, nullptr);
        aimer->Fire();
    }
    void EatNext() {
        ASSERT_TRUE(TickUntil(Aiming));
        lf::Ball* ball = lf::Ball::FindWaiting();
        Launch();
        for (lf::Grass* grass : Rt().FindObjectsOfType<lf::Grass>()) {
            if (!grass->m_eaten) {
                ball->OnTriggerEnter2D(*grass->GetGameObject().GetComponent<engine::Collider2D>());
                break;
            }
        }
        Tick(kTicksPerSecond / 2);
    }
    void MissNext() {
        ASSERT_TRUE(TickUntil(Aiming, 20 * kTicksPerSecond));
        lf::Ball* ball = lf::Ball::FindWaiting();
        Launch();
        ball->TakeDamage(ball->m_health);
        Tick();
    }
};

TEST_F(EndlessSceneTest, SeasonsStoriesAndTheEndOfARun) {
    EnterEndless();
    // The opening story over the first board.
    EXPECT_EQ(lf::GameManager::State, GameState::NOTSTARTED);
    EXPECT_TRUE(StoryPanel().ActiveInHierarchy());
    EXPECT_EQ(Screen().m_title->GetText(), "Endless Mode");
    EXPECT_EQ(Screen().ShownStory(),
              "One day Lumi the caribou goes out to find food under the snow.");
    EXPECT_FALSE(Screen().m_scorePanel->ActiveSelf());
    EXPECT_FALSE(Screen().m_coinText->GetGameObject().ActiveInHierarchy()) << "nothing paid yet";
    LeaveChapter();
    // No science block is ever drawn on an endless board, so it has no science button.
    ASSERT_NE(HudPart({"BottomBar", "Science"}), nullptr);
    EXPECT_FALSE(HudPart({"BottomBar", "Science"})->ActiveSelf());
    EXPECT_FALSE(StoryPanel().ActiveInHierarchy());
    EXPECT_TRUE(Screen().m_scorePanel->ActiveInHierarchy());
    lf::LF_EndlessManager& seasons = Seasons();
    EXPECT_EQ(Label(seasons.m_seasonLabel), "Spring");
    EXPECT_EQ(Label(seasons.m_yearLabel), "2000");
    EXPECT_EQ(Label(seasons.m_highSeasonLabel), "Spring");
    EXPECT_EQ(Label(seasons.m_highYearLabel), "2000");
    const lf::EndlessData& data = lf::EndlessData::Get();
    EXPECT_EQ(Manager()->m_grassNeeded, data.m_familySize + 1);
    EXPECT_EQ(Hud()->m_moveIcons, data.m_strength + data.m_mateStrength);
    EXPECT_EQ(Hud()->m_grassIcons, Manager()->m_grassNeeded);

    // A move that finds no grass: heavy snow follows.
    const size_t blocks = Manager()->Bricks().size();
    MissNext();
    ASSERT_TRUE(
        TickUntil([] { return engine::Runtime::Instance->FindByName("HeavySnow") != nullptr; },
                  2 * kTicksPerSecond));
    // It follows every such move here, so no banner names it each time (a shown one is found).
    const engine::GameObject* banner = Rt().FindByName("WeatherBanner");
    EXPECT_TRUE(banner == nullptr || !banner->ActiveInHierarchy());
    ASSERT_TRUE(TickUntil(Aiming, 5 * kTicksPerSecond));
    EXPECT_GT(Manager()->Bricks().size(), blocks);

    // The season's grass: the story of the season just begun, with the coins the season paid,
    // then the next board.
    const int balance = lf::CurrencyCount::CheckCurrentCount();
    for (int i = Manager()->GrassHits(); i < Manager()->m_grassNeeded; ++i) {
        EatNext();
    }
    EXPECT_EQ(lf::GameManager::State, GameState::NOTSTARTED);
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
    while (lf::GameManager::State == GameState::GAME) {
        MissNext();
        TickUntil([] { return lf::GameManager::State != GameState::GAME || Aiming(); },
                  20 * kTicksPerSecond);
    }
    EXPECT_EQ(lf::GameManager::State, GameState::LOST);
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
    auto* table = end->GetComponent<lf::LF_HighScoreManager>();
    const std::string shown = table->m_localScoreText->GetText();
    EXPECT_NE(shown.find("BAA 2000</color>\n"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("BAA 2000"), shown.rfind("BAA 2000"));
    ASSERT_TRUE(TickUntilAnswered([&server] { return !server.Posts().empty(); }));
    EXPECT_EQ(server.Posts(), std::vector<std::string>{"BAA 2000"});

    // Again: a fresh run from its first story.
    Press(*HudPart({"EndScreen", "EndlessEnd", "Again"}));
    Tick();
    EXPECT_EQ(Rt().ActiveSceneName(), "LF_Endless");
    EXPECT_EQ(lf::GameManager::State, GameState::NOTSTARTED);
    EXPECT_EQ(Label(Seasons().m_seasonLabel), "Spring");
    EXPECT_EQ(Label(Seasons().m_highSeasonLabel), "Summer");
}

// The last story level's win opens endless mode on the menu.
// The story card of a run has a way home too, at the run's start and between seasons: its back
// button, or Escape, gamepad B or Back.
TEST_F(EndlessSceneTest, BackFromTheStoryCardLeadsHome) {
    for (const bool between : {false, true}) {
        SCOPED_TRACE(between ? "between seasons" : "the opening story");
        EnterEndless();
        if (between) {
            LeaveChapter();
            ASSERT_EQ(lf::GameManager::State, GameState::GAME);
            for (int i = 0; i < 20 && lf::GameManager::State == GameState::GAME; ++i) {
                EatNext();
            }
            ASSERT_EQ(lf::GameManager::State, GameState::NOTSTARTED);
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

TEST_F(EndlessSceneTest, WinningTheLastLevelUnlocksEndlessOnTheMenu) {
    LoadLevel(15);
    EXPECT_EQ(lf::PrefManager::GetInt("endless"), 0);
    for (int i = 0; i < 40 && lf::GameManager::State == GameState::GAME; ++i) {
        EatNext();
    }
    ASSERT_EQ(lf::GameManager::State, GameState::WON);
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
    lf::PrefManager::SetInt(std::string(lf::Globals::LevelPref) + "15", 1);
    lf::LevelManager::EnterMenuScene(false);
    Tick(2);
    EXPECT_NE(Rt().FindByName("EndlessLocked"), nullptr) << "level 15 open is not the story won";

    lf::PrefManager::SetInt(std::string(lf::Globals::LevelPref) + "16", 1);
    lf::LevelManager::EnterMenuScene(false);
    Tick(2);
    EXPECT_EQ(lf::PrefManager::GetInt("endless"), 1);
    EXPECT_EQ(Rt().FindByName("EndlessLocked"), nullptr);
    ASSERT_NE(Rt().FindByName("Endless"), nullptr);
}

}  // namespace
