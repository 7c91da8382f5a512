#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/md5.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/sdl/FontCache.h"
#include "engine/platform/sdl/TextRaster.h"
#include "engine/render/DrawList.h"
#include "engine/ui/RichText.h"
#include "engine/ui/UiSystem.h"
#include "lumenfold/config/Globals.h"
#include "lumenfold/scores/Md5.h"
#include "support/ScoresFixture.h"
#include "support/TempDir.h"

namespace {

using lf::Globals;
using lf::HighScoreManager;
using lf::HSController;

constexpr const char* kSecret = "northernlight";  // 13 characters

// What a score server must do: recompute the digest from the received name and
// score with its own copy of the secret, and refuse a post that does not match.
class ScoreServer {
public:
    explicit ScoreServer(std::string secret_) : m_secret(std::move(secret_)) {
        m_server.Get("/lumenfold/addscore.php", [this](const httplib::Request& request_,
                                                       httplib::Response& response_) {
            const std::string name = request_.get_param_value("name");
            const std::string score = request_.get_param_value("score");
            const std::string hash = request_.get_param_value("hash");
            const bool good = hash == Digest(name + score + m_secret);
            int delay = 0;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_posts.push_back({request_.target, name, std::atoi(score.c_str()), good});
                delay = m_postDelayMs;
            }
            // Stored at once, answered late: the answer can miss a closing game.
            std::this_thread::sleep_for(std::chrono::milliseconds(delay));
            response_.status = good ? 200 : 403;
            response_.set_content(good ? "ok" : "bad hash", "text/plain");
        });
        m_server.Get("/lumenfold/display.php",
                     [this](const httplib::Request&, httplib::Response& response_) {
                         int delay = 0;
                         {
                             std::lock_guard<std::mutex> lock(m_mutex);
                             delay = m_delayMs;
                         }
                         std::this_thread::sleep_for(std::chrono::milliseconds(delay));
                         std::lock_guard<std::mutex> lock(m_mutex);
                         ++m_fetches;
                         response_.status = m_status;
                         response_.set_content(m_table, "text/plain");
                     });
    }
    ~ScoreServer() {
        m_server.stop();
        if (m_thread.joinable()) {
            m_thread.join();
        }
    }
    bool Start() {
        m_port = m_server.bind_to_any_port("127.0.0.1");
        if (m_port <= 0) {
            return false;
        }
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        for (int i = 0; i < 5000 && !m_server.is_running(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return m_server.is_running();
    }
    std::string Base() const { return "http://127.0.0.1:" + std::to_string(m_port) + "/"; }

    // OpenSSL's one-shot MD5, written out independently of the game's code.
    static std::string Digest(const std::string& text_) {
        unsigned char out[MD5_DIGEST_LENGTH];
        EVP_Digest(text_.data(), text_.size(), out, nullptr, EVP_md5(), nullptr);
        std::string hex;
        char pair[3];
        for (unsigned char byte : out) {
            // Two digits are forced, so byte 0x04 becomes 04 and not 4. The buffer of three holds
            // both digits and the terminator.
            std::snprintf(pair, sizeof(pair), "%02x", byte);
            hex += pair;
        }
        return hex;
    }

    struct Post {
        std::string m_target;
        std::string m_name;
        int m_score = 0;
        bool m_accepted = false;
    };
    std::vector<Post> Posts() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_posts;
    }
    int Fetches() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_fetches;
    }
    // delayMs_: the table is answered that long after it was asked for.
    void Serve(std::string table_, int status_ = 200, int delayMs_ = 0) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_table = std::move(table_);
        m_status = status_;
        m_delayMs = delayMs_;
    }

    void AnswerPostsAfter(int delayMs_) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_postDelayMs = delayMs_;
    }

private:
    std::string m_secret;
    httplib::Server m_server;
    std::thread m_thread;
    int m_port = 0;
    std::mutex m_mutex;
    std::vector<Post> m_posts;
    int m_fetches = 0;
    std::string m_table;
    int m_status = 200;
    int m_delayMs = 0;
    int m_postDelayMs = 0;
};

class HSControllerTest : public testsupport::ScoresTest {
protected:
    void SetUp() override {
        ScoresTest::SetUp();
        engine::SetLogCapture(true);
        ASSERT_TRUE(m_server.Start());
        // Base needs the port chosen in Start, so this has to follow it. Address and secret are
        // static and are set again for each test, which undoes what an earlier test changed.
        HSController::m_http = m_server.Base();
        HSController::m_secretKey = kSecret;
    }

    HSController& Controller() { return *lf::HighScoreManager::Instance->m_hSController; }
    std::string Status() { return TextOf(Controller().m_serverMessage); }

    ScoreServer m_server{kSecret};
};

TEST_F(HSControllerTest, APostCarriesNameScoreAndTheDigestTheServerChecks) {
    HighScoreManager& m = LoadManager();
    HSController& c = Controller();
    EXPECT_EQ(c.m_game, "lumenfold");
    const std::string digest = lf::Md5::Md5Sum(std::string("ABC2003") + kSecret);
    EXPECT_EQ(digest, ScoreServer::Digest(std::string("ABC2003") + kSecret));
    EXPECT_EQ(c.PostURL("ABC", 2003),
              m_server.Base() + "lumenfold/addscore.php?name=ABC&score=2003&hash=" + digest);

    struct Case {
        const char* m_name;
        int m_score;
        const char* m_target;  // the name as it travels
    };
    const Case cases[] = {
        {"ABC", 2003, "name=ABC&score=2003"},
        {"A C", 2004, "name=A%20C&score=2004"},  // escaped on the wire, digested as typed
        {"Zoë", -5, "name=Zo%C3%AB&score=-5"},   // UTF-8, and a negative score keeps its sign
        {"a&b=c", 7, "name=a%26b%3Dc&score=7"},
    };
    // The posts are sent without waiting for one another, so they may be recorded in any order.
    // The checks below therefore look them up by name, which works because the four names differ.
    for (const Case& k : cases) {
        c.PostHighScore(k.m_name, k.m_score);
    }
    ASSERT_TRUE(TickUntil([&] { return m_server.Posts().size() == std::size(cases); }));
    const std::vector<ScoreServer::Post> posts = m_server.Posts();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.m_name);
        bool found = false;
        for (const ScoreServer::Post& p : posts) {
            if (p.m_name == k.m_name) {
                found = true;
                EXPECT_TRUE(p.m_accepted);
                EXPECT_EQ(p.m_score, k.m_score);
                // rfind with position 0 matches only at the start, so the result is 0 exactly when
                // the target begins with this text.
                EXPECT_EQ(p.m_target.rfind(
                              std::string("/lumenfold/addscore.php?") + k.m_target + "&hash=", 0),
                          0u)
                    << p.m_target;
            }
        }
        EXPECT_TRUE(found);
    }
    EXPECT_EQ(c.AddScoreURL(), m_server.Base() + "lumenfold/addscore.php?");
    (void)m;
}

TEST_F(HSControllerTest, APostSignedWithAnotherSecretIsRefusedAndNothingChanges) {
    HighScoreManager& m = LoadManager();
    // Has 13 characters like the right secret, so only the content of the digested text differs
    // and not its length.
    HSController::m_secretKey = "not-the-right";
    Globals::CurrentScore = 2011;
    m.OpenName();
    Press("Submit");
    ASSERT_TRUE(TickUntil([&] { return m_server.Posts().size() == 1; }));
    EXPECT_FALSE(m_server.Posts()[0].m_accepted);
    // The server records the post before its reply is sent, so a few more ticks give the refusal a
    // chance to reach the game.
    Tick(5);
    EXPECT_EQ(m.m_localScores[1].m_score, 2011);  // the local table keeps it
}

TEST_F(HSControllerTest, ALowerScoreIsNotInsertedButStillPosted) {
    HighScoreManager& m = LoadManager();
    Globals::CurrentScore = 1999;
    m.OpenName();
    Press("Submit");
    // 1999 is below the lowest starting score of 2000, so no row is taken, yet the post below
    // still has to go out.
    EXPECT_EQ(m.m_yourIndex, -1);
    ASSERT_TRUE(TickUntil([&] { return m_server.Posts().size() == 1; }));
    EXPECT_EQ(m_server.Posts()[0].m_name, "AAA");
    EXPECT_EQ(m_server.Posts()[0].m_score, 1999);
    EXPECT_TRUE(m_server.Posts()[0].m_accepted);
}

TEST_F(HSControllerTest, TheWorldTabFetchesAndShowsTheServersTable) {
    HighScoreManager& m = LoadManager();
    m_server.Serve("Nuka\t2031\n<b>Ice</b>\t2020\n");
    m.OpenTable();
    Press("GlobalButton");
    // These checks run before the next tick, so they see the state set by the press itself and not
    // the result of the fetch.
    EXPECT_EQ(TextOf(m.m_localName), "");  // cleared while the fetch runs
    EXPECT_EQ(Status(), "Loading Scores");
    EXPECT_FALSE(m.m_globalButton->m_interactable);
    EXPECT_TRUE(m.m_localButton->m_interactable);
    ASSERT_TRUE(TickUntil([&] { return !m.m_globalScores.empty(); }));
    EXPECT_EQ(Status(), "");
    EXPECT_EQ(Controller().HighscoreURL(), m_server.Base() + "lumenfold/display.php");
    EXPECT_EQ(TextOf(m.m_scoreNumber), "1.\n2.\n");
    EXPECT_EQ(TextOf(m.m_localScore), "2031\n2020\n");
    // Markup from the server is kept as text: a zero-width space breaks the tag.
    EXPECT_EQ(TextOf(m.m_localName), "Nuka\n<\u200Bb>Ice<\u200B/b>\n");

    Press("LocalButton");
    EXPECT_EQ(TextOf(m.m_scoreNumber).substr(0, 6), "1.\n2.\n");
    EXPECT_NE(TextOf(m.m_localName), "");
    EXPECT_EQ(m.m_localScores.size(), 10u);
}

// Names in any script come from the server; each letter is drawn from a font that has it, and
// right-to-left names read in their order on screen.
TEST_F(HSControllerTest, TheWorldTableDrawsNamesInEveryScript) {
    struct Case {
        const char* m_name;
        const char32_t* m_visual;  // left to right on screen; null where it is the name itself
    };
    const Case cases[] = {
        // as many as the table shows
        {"José Ñúñez", nullptr},
        {"Αλέξανδρος", nullptr},
        {"Дмитрий", nullptr},
        {"सुनील", nullptr},
        {"李小龍", nullptr},
        {"さくら", nullptr},
        {"김민준", nullptr},
        // In joined forms, read from the right: initial, medial, medial, final.
        {"محمد", U"\uFEAA\uFEE4\uFEA4\uFEE3"},
        // A number after right-to-left letters joins their run, its digits still in order.
        {"Ali أحمد 27", U"Ali 27 \uFEAA\uFEE4\uFEA3\uFE83"},
        // Led by a right-to-left letter, it reads from the right, brackets facing its way.
        {"(שרה) 7", U"7 (הרש)"},
    };
    std::string table;
    for (const Case& c : cases) {
        table += std::string(c.m_name) + "\t100\n";
    }
    HighScoreManager& m = LoadManager();
    m_server.Serve(table);
    m.OpenTable();
    Press("GlobalButton");
    ASSERT_TRUE(TickUntil([&] { return !m.m_globalScores.empty(); }));
    Tick();
    engine::DrawList list;
    engine::EmitUI(Rt(), list);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_name);
        const engine::DrawCommand* drawn = nullptr;
        for (const engine::DrawCommand& command : list.m_commands) {
            if (command.m_kind == engine::DrawCommand::Kind::Text && command.m_text == c.m_name) {
                drawn = &command;
            }
        }
        ASSERT_NE(drawn, nullptr);
        const engine::TextPlacement placement =
            engine::PlaceText(drawn->m_font, drawn->m_fontSize, drawn->m_text);
        std::u32string onScreen;
        for (const engine::TextPlacement::Glyph& glyph : placement.m_glyphs) {
            TTF_Font* face = engine::FontCache::Instance().Reference(*glyph.m_face);
            ASSERT_NE(face, nullptr) << *glyph.m_face;
            // A shaped word is drawn whole, each of its letters from the same face.
            const std::u32string letters = glyph.m_shaped.empty()
                                               ? std::u32string(1, glyph.m_codepoint)
                                               : engine::Utf8ToUtf32(glyph.m_shaped);
            for (char32_t letter : letters) {
                EXPECT_NE(TTF_GlyphIsProvided32(face, letter), 0)
                    << "U+" << std::hex << static_cast<uint32_t>(letter) << " from "
                    << *glyph.m_face;
            }
            onScreen += letters;
        }
        std::u32string expected = c.m_visual ? c.m_visual : engine::Utf8ToUtf32(c.m_name);
        std::erase(expected, U' ');
        EXPECT_TRUE(onScreen == expected) << engine::Utf32ToUtf8(onScreen);
    }
}

TEST_F(HSControllerTest, AFailedFetchSaysWhyAndLeavesTheLists) {
    HighScoreManager& m = LoadManager();
    m.m_globalScores = {lf::HighScoreData("OLD", 1)};
    // The body is a well-formed row, so it would replace OLD if the client read it without looking
    // at the status.
    m_server.Serve("ignored\t1\n", 500);
    m.OpenTable();
    Press("GlobalButton");
    ASSERT_TRUE(TickUntil([&] { return Status() != "Loading Scores"; }));
    EXPECT_EQ(Status(), "There was an error getting the high scores: HTTP 500");
    ASSERT_EQ(m.m_globalScores.size(), 1u);
    EXPECT_EQ(m.m_globalScores[0].m_name, "OLD");
    EXPECT_EQ(m.m_localScores.size(), 10u);
    EXPECT_EQ(TextOf(m.m_localName), "");  // stays empty until the local table is shown again
}

TEST_F(HSControllerTest, WithoutAServerNothingIsSent) {
    // Cleared before the manager loads, so the whole test runs with an empty address.
    HSController::m_http.clear();
    HighScoreManager& m = LoadManager();
    Globals::CurrentScore = 2011;
    m.OpenName();
    Press("Submit");
    Press("GlobalButton");
    EXPECT_EQ(Status(), "Online scores are not set up");
    // Gives a wrongly sent request time to reach the server. The open count below also covers one
    // that was started but never arrived.
    Tick(30);
    EXPECT_TRUE(m_server.Posts().empty());
    EXPECT_EQ(m_server.Fetches(), 0);
    EXPECT_EQ(engine::WebRequest::OpenCount(), 0u);
}

// The Mine tab shows the local table alone, with the new entry highlighted, whatever the World
// tab left behind: its status line, or an answer that came after the player had gone back.
TEST_F(HSControllerTest, TheMineTabKeepsItsTableWhateverTheWorldTabLeft) {
    struct Case {
        const char* m_what;
        bool m_server;
        int m_status;
        int m_delayMs;
        const char* m_worldLine;  // the status line on the World tab before Mine is pressed
    };
    const Case cases[] = {
        {"no server", false, 200, 0, "Online scores are not set up"},
        {"an answer after a second", true, 200, 1000, "Loading Scores"},
        {"a failure after a second", true, 500, 1000, "Loading Scores"},
        {"an answer at once, then Mine", true, 200, 0, ""},
    };
    HighScoreManager& m = LoadManager();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_what);
        HSController::m_http = c.m_server ? m_server.Base() : std::string();
        m_server.Serve("Nuka\t2031\nSiku\t2020\n", c.m_status, c.m_delayMs);
        const int fetched = m_server.Fetches();
        Globals::CurrentScore = 2011;
        m.OpenName();
        Press("Submit");
        const std::string local = TextOf(m.m_localName);
        ASSERT_NE(local.find("<color=#"), std::string::npos) << "the new entry is highlighted";

        Press("GlobalButton");
        if (c.m_delayMs == 0 && c.m_server) {
            ASSERT_TRUE(TickUntil([&] { return TextOf(m.m_localName).find("Nuka") == 0; }));
        }
        EXPECT_EQ(Status(), c.m_worldLine);
        Press("LocalButton");
        EXPECT_EQ(TextOf(m.m_localName), local);
        if (c.m_server) {
            ASSERT_TRUE(TickUntil([&] { return m_server.Fetches() > fetched; }));
        }
        ASSERT_TRUE(TickUntil([] { return engine::WebRequest::OpenCount() == 0; }));
        EXPECT_EQ(TextOf(m.m_localName), local);
        EXPECT_EQ(TextOf(m.m_localScore).find("2031"), std::string::npos);
        const engine::Text* status = Controller().m_serverMessage.Get();
        EXPECT_TRUE(status->GetText().empty() || !status->GetGameObject().ActiveInHierarchy())
            << status->GetText();
        Press("Close");
    }
}

TEST(Md5Test, LowerCaseHexOfTheUtf8Bytes) {
    struct Case {
        const char* m_text;
        const char* m_digest;
    };
    // RFC 1321's test suite, and a text whose bytes are not ASCII.
    const Case cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},  // bytes 0x00, 0x04, 0x09 keep their leading zero
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(lf::Md5::Md5Sum(c.m_text), c.m_digest) << c.m_text;
    }
    // The expected side spells out the two bytes of the accented letter, so this also fails if the
    // literal is not compiled as UTF-8.
    EXPECT_EQ(lf::Md5::Md5Sum("Zoë"), ScoreServer::Digest("Zo\xC3\xAB"));
}

// The game closes while its post is on the wire: the server may have stored it. The next start
// asks the world table first and sends it again only when the table does not show it.
TEST_F(HSControllerTest, APostCutOffByClosingTheGameIsSentAgainOnlyIfTheTableLacksIt) {
    struct Case {
        const char* m_tableAfter;
        size_t m_posts;
    };
    const Case cases[] = {
        {"AAA\t2044\n", 1},  // it arrived and is in the best ten
        {"ZED\t9999\n", 2},  // cannot be told from one that never arrived
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_tableAfter);
        ScoreServer server(kSecret);
        ASSERT_TRUE(server.Start());
        HSController::m_http = server.Base();
        HighScoreManager& m = LoadManager();
        server.AnswerPostsAfter(1000);
        Globals::CurrentScore = 2044;
        m.OpenName();
        Press("Submit");
        ASSERT_TRUE(TickUntil([&] { return server.Posts().size() == 1; }));

        // Closed before the answer came; started again on the same save.
        const testsupport::TempDir keep;
        const std::string kept = keep.File("prefs.sqlite");
        engine::WebRequest::ShutdownAll();
        engine::PlayerPrefs::Close();
        std::filesystem::copy_file(PrefsPath(), kept,
                                   std::filesystem::copy_options::overwrite_existing);
        ScoresTest::TearDown();
        ScoresTest::SetUp();
        engine::PlayerPrefs::Close();
        std::filesystem::copy_file(kept, PrefsPath(),
                                   std::filesystem::copy_options::overwrite_existing);
        engine::PlayerPrefs::Open(PrefsPath());
        HSController::m_http = server.Base();
        HSController::m_secretKey = kSecret;
        server.AnswerPostsAfter(0);
        server.Serve(c.m_tableAfter);
        LoadManager();
        ASSERT_TRUE(TickUntil([] { return HSController::Queued().empty(); }));
        EXPECT_EQ(server.Posts().size(), c.m_posts);
        engine::WebRequest::ShutdownAll();  // lets the server close its kept-alive line
    }
}

}  // namespace
