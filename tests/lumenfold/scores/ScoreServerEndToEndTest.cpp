// The game's score client against the real score server, as a player who hosts one would run
// them: the server on loopback with its secret file, the game given its address and the file.
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "ScoreServerProcess.h"
#include "engine/core/Log.h"
#include "lumenfold/config/GameTexts.h"
#include "lumenfold/config/Globals.h"
#include "lumenfold/scores/ScoreSettings.h"
#include "support/ScoresFixture.h"

namespace {

using lf::Globals;
using lf::HighScoreManager;

class ScoreServerEndToEndTest : public testsupport::ScoresTest {
protected:
    void SetUp() override {
        ScoresTest::SetUp();
        ASSERT_TRUE(m_server.Start()) << m_server.LastError();
    }

    // The settings the command line gives (--score-server, --score-secret-file).
    void UseServer(const std::string& secretFile_) {
        lf::ScoreSettings settings;
        settings.m_server = m_server.BaseUrl();
        settings.m_secretFile = secretFile_;
        std::string error;
        ASSERT_TRUE(settings.Apply(error)) << error;
    }

    scores::ScoreServerProcess m_server;
};

TEST_F(ScoreServerEndToEndTest, ASavedScoreReachesTheServerAndShowsInTheWorldTable) {
    UseServer(m_server.SecretFile());
    HighScoreManager& m = LoadManager();
    Globals::CurrentScore = 2042;
    m.OpenName();
    Press("Submit");
    ASSERT_TRUE(TickUntil([&] { return m_server.FetchTable("lumenfold") == "AAA\t2042\n"; }))
        << m_server.FetchTable("lumenfold");

    m.OpenTable();
    Press("GlobalButton");
    ASSERT_TRUE(TickUntil([&] { return !m.m_globalScores.empty(); }));
    EXPECT_EQ(TextOf(m.m_localName), "AAA\n");
    EXPECT_EQ(TextOf(m.m_localScore), "2042\n");
}

TEST_F(ScoreServerEndToEndTest, APostSignedWithAnotherSecretIsNotStored) {
    const std::string wrong = m_server.Folder() + "/wrong-secret";
    {
        std::FILE* f = std::fopen(wrong.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs("notthesecret!\n", f);
        std::fclose(f);
        chmod(wrong.c_str(), 0600);
    }
    UseServer(wrong);
    HighScoreManager& m = LoadManager();
    engine::SetLogCapture(true);
    Globals::CurrentScore = 2043;
    m.OpenName();
    Press("Submit");
    // Refused for good: not kept to be sent again, and said once.
    ASSERT_TRUE(TickUntil([] { return lf::HSController::Queued().empty(); }));
    EXPECT_EQ(m_server.FetchTable("lumenfold"), "");
    EXPECT_EQ(m.m_localScores[0].m_score, 2043);  // kept at home all the same
    const std::string log(engine::CapturedLog());
    const std::string said = "refused the score 2043 (HTTP 403)";
    EXPECT_NE(log.find(said), std::string::npos) << log;
    EXPECT_EQ(log.find(said), log.rfind(said)) << log;
    // Where it went, but not the signed post itself.
    EXPECT_NE(log.find("addscore.php?..."), std::string::npos) << log;
    EXPECT_EQ(log.find("hash="), std::string::npos) << log;
}

TEST_F(ScoreServerEndToEndTest, AScoreSavedWhileTheServerIsDownIsSentOnceWhenItAnswersAgain) {
    UseServer(m_server.SecretFile());
    const uint16_t port = m_server.Port();
    m_server.Stop();
    HighScoreManager& m = LoadManager();
    Globals::CurrentScore = 2044;
    m.OpenName();
    Press("Submit");
    ASSERT_TRUE(TickUntil([] { return engine::WebRequest::OpenCount() == 0; }));
    ASSERT_EQ(lf::HSController::Queued().size(), 1u);

    // Back on the same address: the world table's answer sends what waited, once.
    ASSERT_TRUE(m_server.Start({}, "", port)) << m_server.LastError();
    m.OpenTable();
    Press("GlobalButton");
    ASSERT_TRUE(TickUntil([] { return lf::HSController::Queued().empty(); }));
    Press("LocalButton");
    Press("GlobalButton");
    ASSERT_TRUE(TickUntil([] { return engine::WebRequest::OpenCount() == 0; }));
    EXPECT_EQ(m_server.FetchTable("lumenfold"), "AAA\t2044\n");
}

}  // namespace

namespace {

// A server named with no secret takes no signed score: the saved one stays at home, waits for
// nothing, and the table's status line says so on the table the save opens and on World, which
// still reads the world table.
TEST_F(ScoreServerEndToEndTest, WithNoSecretASavedScoreStaysHomeAndTheTableSaysSo) {
    UseServer("");
    HighScoreManager& m = LoadManager();
    Globals::CurrentScore = 2045;
    m.OpenName();
    Press("Submit");
    ASSERT_TRUE(TickUntil([] { return engine::WebRequest::OpenCount() == 0; }));
    EXPECT_TRUE(lf::HSController::Queued().empty());
    EXPECT_EQ(m.m_localScores[0].m_score, 2045);
    const engine::Text* status = m.m_hSController->m_serverMessage.Get();
    ASSERT_NE(status, nullptr);
    const std::string notSent = lf::GameTexts::Get("scores.not_sent");
    EXPECT_TRUE(status->GetGameObject().ActiveInHierarchy());
    EXPECT_EQ(status->GetText(), notSent);

    Press("GlobalButton");
    ASSERT_TRUE(TickUntil([&] { return m.ShowsGlobal() && status->GetText() == notSent; }))
        << status->GetText();
    EXPECT_TRUE(status->GetGameObject().ActiveInHierarchy());
    EXPECT_EQ(m_server.FetchTable("lumenfold"), "");
}

}  // namespace
