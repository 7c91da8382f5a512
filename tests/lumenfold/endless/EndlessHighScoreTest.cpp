#include <gtest/gtest.h>

#include <string>

#include "engine/core/Runtime.h"
#include "engine/ui/Text.h"
#include "lumenfold/config/Globals.h"
#include "lumenfold/config/PrefManager.h"
#include "lumenfold/endless/EndlessManager.h"
#include "lumenfold/endless/EndlessScores.h"
#include "lumenfold/scores/HighScoreManager.h"
#include "scenes/SceneBasics.h"
#include "support/EngineFixture.h"

namespace {

// The endless table beside the main table every scene keeps, on one store.
class EndlessHighScoreTest : public testsupport::EngineTest {
protected:
    void Load() {
        Rt().RegisterScene("Endless", [this] {
            scenes::AddSceneBasics(Rt(), 1, true);
            engine::GameObject& o = Rt().CreateObject("EndlessTable");
            m_manager = o.AddComponent<lf::EndlessManager>();
            m_table = o.AddComponent<lf::EndlessScores>();
            auto letter = [this](const char* name_, const char* text_) {
                auto* t = Rt().CreateObject(name_).AddComponent<engine::Text>();
                t->SetText(text_);
                return t;
            };
            m_table->m_text = letter("L0", "K");
            m_table->m_text1 = letter("L1", "I");
            m_table->m_text2 = letter("L2", "T");
            m_table->m_localScoreText = Rt().CreateObject("Table").AddComponent<engine::Text>();
        });
        Rt().LoadSceneNow(Rt().SceneIndex("Endless"));
        Tick();
    }
    std::string Shown() const { return m_table->m_localScoreText->GetText(); }

    lf::EndlessManager* m_manager = nullptr;
    lf::EndlessScores* m_table = nullptr;
};

constexpr const char* kStarting =
    "ZOR 10\nQAL 9\nVUX 8\nOBB 7\nYIP 6\nZOR 5\nQAL 4\nVUX 3\nOBB 2\nYIP 1\n";

TEST_F(EndlessHighScoreTest, EmptyStoreShowsTenBlankLinesAndResetShowsTheStartingTable) {
    // The main table would write its own start; here the store is empty when the endless
    // table reads it, as on a store the main table never touched.
    Rt().RegisterScene("Bare", [this] {
        engine::GameObject& o = Rt().CreateObject("EndlessTable");
        m_table = o.AddComponent<lf::EndlessScores>();
        m_table->m_localScoreText = Rt().CreateObject("Table").AddComponent<engine::Text>();
    });
    Rt().LoadSceneNow(Rt().SceneIndex("Bare"));
    Tick();
    std::string blank;
    for (int r = 0; r < lf::Globals::ScoreCount; ++r) {
        blank += " 0\n";
    }
    EXPECT_EQ(Shown(), blank);
    m_table->ResetLocalScores();
    m_table->ShowLocalHighScores();
    EXPECT_EQ(Shown(), kStarting);
    EXPECT_EQ(lf::PrefManager::GetString("HighScoreName0"), "ZOR");
    EXPECT_EQ(lf::PrefManager::GetInt("HighScore9"), 1);
}

// The run's score is the year reached, so runs differ; ties go above the older entry.
TEST_F(EndlessHighScoreTest, RunEntersTheTableAtItsYearAboveOlderTies) {
    Load();
    m_table->ResetLocalScores();
    struct Case {
        int m_score;
        int m_rank;
        const char* m_table;
    };
    const Case cases[] = {
        {5, 5, "ZOR 10\nQAL 9\nVUX 8\nOBB 7\nYIP 6\nKIT 5\nZOR 5\nQAL 4\nVUX 3\nOBB 2\n"},
        {0, -1, "ZOR 10\nQAL 9\nVUX 8\nOBB 7\nYIP 6\nKIT 5\nZOR 5\nQAL 4\nVUX 3\nOBB 2\n"},
        {10, 0, "KIT 10\nZOR 10\nQAL 9\nVUX 8\nOBB 7\nYIP 6\nKIT 5\nZOR 5\nQAL 4\nVUX 3\n"},
    };
    for (const Case& c : cases) {
        m_manager->m_score = c.m_score;
        m_table->SubmitScore();
        EXPECT_EQ(m_table->EnteredRank(), c.m_rank) << c.m_score;
        EXPECT_EQ(Shown(), c.m_table) << c.m_score;
        EXPECT_EQ(m_table->Name(), "KIT");
    }
    // A real run: its score comes from the seasons, not from a scene value.
    m_manager->AdvanceSeason();
    EXPECT_EQ(m_manager->m_score, 2000);
    m_table->SubmitScore();
    EXPECT_EQ(m_table->EnteredRank(), 0);
    EXPECT_EQ(Shown().substr(0, 9), "KIT 2000\n");
}

TEST_F(EndlessHighScoreTest, OneStoredTableForBothScoreTables) {
    Load();
    lf::HighScoreManager& main = *lf::HighScoreManager::Instance;
    // Written by the main table, read here.
    lf::Globals::CurrentScore = 2042;
    main.SubmitScore();
    Rt().LoadSceneNow(Rt().SceneIndex("Endless"));
    Tick();
    EXPECT_EQ(Shown().substr(0, Shown().find('\n')), main.m_localScores.front().m_name + " 2042");

    // Written here, read by the main table, which must not write its old table back over it.
    m_manager->m_score = 2077;
    m_table->SubmitScore();
    EXPECT_EQ(lf::PrefManager::GetInt("HighScore0"), 2077);
    EXPECT_EQ(main.m_localScores.front().m_score, 2077);
    lf::Globals::CurrentScore = 1;
    main.SubmitScore();
    EXPECT_EQ(lf::PrefManager::GetInt("HighScore0"), 2077);
    EXPECT_EQ(lf::PrefManager::GetString("HighScoreName0"), "KIT");
}

}  // namespace
