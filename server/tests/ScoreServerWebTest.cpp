// The web page served beside the score protocol, as a browser meets it over loopback.
#include "ClientConnection.h"
#include "ScoreServerProcess.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace scores {
namespace {

// Fetches the files of a small web page from a running score server and checks the status, headers
// and body of the answers. Fetch sends a request written by hand, so targets and headers go out
// exactly as a test spells them, and gathers the answer in this struct. The fixture writes the
// page from Files before it starts the server on that folder, and the tests compare bodies with
// the same list. Links and a file beside the page probe where the served folder ends. The last
// test posts a score to show that the score paths still work next to the page.
struct Answer {
    int m_status = -1;
    std::string m_body;
    std::string m_type;
    std::string m_encoding;
    std::string m_etag;
    std::string m_cache;
};

// headers_ must hold whole lines, each ending in \r\n, because the blank line that closes the
// request is added right after it. On a failed connection or exchange the header fields stay
// empty.
Answer Fetch(uint16_t port_, const std::string& target_, const std::string& headers_ = "") {
    ClientConnection client;
    Answer answer;
    if (!client.Connect("127.0.0.1", port_) ||
        !client.SendRaw("GET " + target_ + " HTTP/1.1\r\nHost: game\r\n" + headers_ + "\r\n") ||
        !client.ReadResponse(answer.m_status, answer.m_body))
        return answer;
    // These come from the response the client has just read, so they must follow ReadResponse. The
    // tests take an empty string to mean that the header was absent.
    answer.m_type = client.Header("Content-Type");
    answer.m_encoding = client.Header("Content-Encoding");
    answer.m_etag = client.Header("ETag");
    answer.m_cache = client.Header("Cache-Control");
    return answer;
}

std::string Gunzip(const std::string& bytes_) {
    z_stream stream{};
    // 15 is the largest window, 32 KB, and adding 16 makes zlib accept only the gzip format, so a
    // bare zlib stream counts as bad.
    if (inflateInit2(&stream, 15 + 16) != Z_OK)
        return "<bad gzip>";
    std::string out;
    char chunk[16384];
    // zlib's input pointer isn't const by default, but inflate only reads through it.
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes_.data()));
    stream.avail_in = static_cast<uInt>(bytes_.size());
    int rc = Z_OK;
    // Each round offers an empty chunk and appends the part that was filled. Truncated input ends
    // the loop too, as inflate returns Z_BUF_ERROR once it can make no progress.
    while (rc == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(chunk);
        stream.avail_out = sizeof chunk;
        rc = inflate(&stream, Z_NO_FLUSH);
        out.append(chunk, sizeof chunk - stream.avail_out);
    }
    inflateEnd(&stream);
    // Z_STREAM_END comes only after the checksum and length at the end of the gzip data have
    // matched. The marker text can't equal a page file, so the caller's comparison fails.
    return rc == Z_STREAM_END ? out : "<bad gzip>";
}

// Creates missing parent folders, which "art/caribou.svg" needs, and replaces a file that already
// exists, which the new build test relies on. Binary mode keeps the bytes exact.
void Write(const std::string& path_, const std::string& bytes_) {
    std::filesystem::create_directories(std::filesystem::path(path_).parent_path());
    std::ofstream(path_, std::ios::binary) << bytes_;
}

// Text that compresses well, as the page's script and the packed data do.
std::string Repeated(const std::string& piece_) {
    std::string text;
    // The digit runs from 0 to 6 and starts over, so "code" becomes 400 lines "code0", "code1" and
    // so on, 2400 bytes in all.
    for (int i = 0; i < 400; ++i) text += piece_ + std::to_string(i % 7) + "\n";
    return text;
}

class ScoreServerWebTest : public testing::Test {
protected:
    void SetUp() override {
        m_page = m_server.Folder() + "/page";
        for (const auto& [name, bytes] : Files()) Write(m_page + "/" + name, bytes);
        // Beside the page, never part of it.
        Write(m_server.Folder() + "/private.txt", "not for the web\n");
        // This link leads out of the page and must not be served. The next one is relative to its
        // own folder, leads to a file inside the page and must be served.
        symlink((m_server.Folder() + "/private.txt").c_str(), (m_page + "/escape.txt").c_str());
        symlink("lumenfold.js", (m_page + "/alias.js").c_str());
        ASSERT_TRUE(m_server.Start({"--web", m_page})) << m_server.LastError();
    }

    // Used both to write the page and to check the answers, so it must return the same bytes on
    // each call. The explicit length 8 keeps the NUL bytes of the wasm header; without it the
    // string would end at the first one.
    static std::vector<std::pair<std::string, std::string>> Files() {
        return {
            {"index.html", Repeated("<p>Lumenfold</p>")},
            {"lumenfold.js", Repeated("var Module = {};")},
            {"lumenfold.wasm", std::string("\0asm\1\0\0\0", 8) + Repeated("code")},
            {"lumenfold.data", Repeated("packed art")},
            {"manifest.webmanifest", "{\"name\": \"Lumenfold\"}\n"},
            {"config.json", "{\"scores\": \"/\"}\n"},
            {"icon-192.png", std::string("\x89PNG\r\n\x1a\n", 8) + Repeated("pixels")},
            {"art/caribou.svg", Repeated("<svg/>")},
            {"help/index.html", "<p>How to play</p>\n"},
        };
    }

    ScoreServerProcess m_server;
    std::string m_page;
};

TEST_F(ScoreServerWebTest, EachFileComesWithItsTypeAndIsCheckedAgainBeforeUse) {
    struct Case {
        const char* m_target;
        const char* m_file;
        const char* m_type;
    };
    // A folder answers with its index.html, with or without the final slash and without a
    // redirect. The query is ignored when the file is looked up.
    const Case cases[] = {
        {"/", "index.html", "text/html; charset=utf-8"},
        {"/index.html", "index.html", "text/html; charset=utf-8"},
        {"/index.html?v=2", "index.html", "text/html; charset=utf-8"},
        {"/lumenfold.js", "lumenfold.js", "text/javascript; charset=utf-8"},
        {"/alias.js", "lumenfold.js", "text/javascript; charset=utf-8"},
        {"/lumenfold.wasm", "lumenfold.wasm", "application/wasm"},
        {"/lumenfold.data", "lumenfold.data", "application/octet-stream"},
        {"/manifest.webmanifest", "manifest.webmanifest", "application/manifest+json"},
        {"/config.json", "config.json", "application/json"},
        {"/icon-192.png", "icon-192.png", "image/png"},
        {"/art/caribou.svg", "art/caribou.svg", "image/svg+xml"},
        {"/help/", "help/index.html", "text/html; charset=utf-8"},
        {"/help", "help/index.html", "text/html; charset=utf-8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_target);
        Answer answer = Fetch(m_server.Port(), c.m_target);
        EXPECT_EQ(answer.m_status, 200);
        EXPECT_EQ(answer.m_type, c.m_type);
        EXPECT_EQ(answer.m_encoding, "");
        // "no-cache" lets a browser keep the file but makes it ask again before each use, and the
        // ETag is what it asks with.
        EXPECT_EQ(answer.m_cache, "no-cache");
        EXPECT_FALSE(answer.m_etag.empty());
        // Finds the expected bytes by name, so m_file must be spelled as in Files for the body to
        // be compared.
        for (const auto& [name, bytes] : Files()) {
            if (name == c.m_file) {
                EXPECT_EQ(answer.m_body, bytes);
            }
        }
    }
}

TEST_F(ScoreServerWebTest, GzipGoesOnlyToClientsThatTakeItAndNotOnPictures) {
    struct Case {
        const char* m_target;
        const char* m_accept;
        bool m_gzip;
    };
    // The coding name is matched without regard to case, and "*" covers gzip. A weight of 0.5
    // still allows gzip even though br ranks higher, while a weight of 0 forbids it. The PNG goes
    // out plain even to a client that takes gzip, since that format is compressed already.
    const Case cases[] = {
        {"/lumenfold.wasm", "gzip, deflate, br", true},
        {"/lumenfold.js", "GZIP", true},
        {"/lumenfold.data", "br;q=1, gzip;q=0.5", true},
        {"/index.html", "*", true},
        {"/index.html", "gzip;q=0", false},
        {"/index.html", "br", false},
        {"/index.html", "", false},
        {"/icon-192.png", "gzip", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.m_target) + " " + c.m_accept);
        // An empty m_accept leaves the header out altogether instead of sending it with no value.
        std::string header =
            *c.m_accept ? std::string("Accept-Encoding: ") + c.m_accept + "\r\n" : "";
        Answer answer = Fetch(m_server.Port(), c.m_target, header);
        Answer plain = Fetch(m_server.Port(), c.m_target);
        ASSERT_EQ(answer.m_status, 200);
        EXPECT_EQ(answer.m_encoding, c.m_gzip ? "gzip" : "");
        EXPECT_EQ(c.m_gzip ? Gunzip(answer.m_body) : answer.m_body, plain.m_body);
        if (c.m_gzip) {
            EXPECT_LT(answer.m_body.size(), plain.m_body.size());
        }
    }
}

TEST_F(ScoreServerWebTest, AnUnchangedFileIsNotSentAgainAndANewBuildIs) {
    // Run once for the plain form and once for gzip. The repeated requests send the same
    // Accept-Encoding as the first, so the tag is checked against the form it was given for.
    for (const char* accept : {"", "Accept-Encoding: gzip\r\n"}) {
        SCOPED_TRACE(accept);
        Answer first = Fetch(m_server.Port(), "/lumenfold.js", accept);
        ASSERT_EQ(first.m_status, 200);
        Answer again = Fetch(m_server.Port(), "/lumenfold.js",
                             std::string(accept) + "If-None-Match: " + first.m_etag + "\r\n");
        // A 304 has no body but repeats the tag, so the browser goes on using its own copy.
        EXPECT_EQ(again.m_status, 304);
        EXPECT_EQ(again.m_body, "");
        EXPECT_EQ(again.m_etag, first.m_etag);
        // A tag that doesn't match must bring the whole file. The inner quotes are part of an
        // entity tag's syntax.
        Answer other = Fetch(m_server.Port(), "/lumenfold.js",
                             std::string(accept) + "If-None-Match: \"0123\"\r\n");
        EXPECT_EQ(other.m_status, 200);
    }
    Answer old = Fetch(m_server.Port(), "/index.html");
    // Replaced while the server is running. A tag worked out once at the start would still match
    // here and give 304, leaving the browser on the old page.
    Write(m_page + "/index.html", "<p>the next build</p>\n");
    Answer fresh = Fetch(m_server.Port(), "/index.html", "If-None-Match: " + old.m_etag + "\r\n");
    EXPECT_EQ(fresh.m_status, 200);
    EXPECT_EQ(fresh.m_body, "<p>the next build</p>\n");
    EXPECT_NE(fresh.m_etag, old.m_etag);
}

TEST_F(ScoreServerWebTest, OnlyFilesInsideTheFolderAreServed) {
    // The ways out of the folder include dot segments, the same with %2e and %2f for the dot and
    // slash, a link, absolute paths and backslashes. "/./index.html" would stay inside the page,
    // yet it is refused too, so dot segments aren't resolved. A NUL, a broken escape and a full
    // URL also get 404, just like a file that doesn't exist.
    const char* const targets[] = {
        "/../private.txt",
        "/%2e%2e/private.txt",
        "/help/../../private.txt",
        "/help/..%2f..%2fprivate.txt",
        "/./index.html",
        "/escape.txt",
        "//etc/passwd",
        "/%2fetc/passwd",
        "http://game/index.html",
        "/missing.js",
        "/index.html%00.png",
        "/index.html%zz",
        "/help\\..\\..\\private.txt",
    };
    for (const char* target : targets) {
        SCOPED_TRACE(target);
        Answer answer = Fetch(m_server.Port(), target);
        EXPECT_EQ(answer.m_status, 404);
        // Looks at the body as well, so the private text would be noticed even under a 404.
        EXPECT_EQ(answer.m_body.find("not for the web"), std::string::npos);
    }
    // A folder without an index has nothing to show.
    std::filesystem::create_directories(m_page + "/empty");
    EXPECT_EQ(Fetch(m_server.Port(), "/empty/").m_status, 404);
}

TEST_F(ScoreServerWebTest, TheScoreProtocolAnswersAsBeforeBesideThePage) {
    EXPECT_EQ(
        Fetch(m_server.Port(), PostTarget("lumenfold", "Ann", 12, m_server.Secret())).m_status,
        200);
    // The table must not be stored by the browser at all, unlike the page's files, because any
    // post can change it.
    Answer table = Fetch(m_server.Port(), "/lumenfold/display.php");
    EXPECT_EQ(table.m_status, 200);
    EXPECT_EQ(table.m_body, "Ann\t12\n");
    EXPECT_EQ(table.m_type, "text/plain; charset=utf-8");
    EXPECT_EQ(table.m_cache, "no-store");
    EXPECT_EQ(Fetch(m_server.Port(), PostTarget("lumenfold", "Ann", 1, "not the secret")).m_status,
              403);
    // A path under a game that is neither a score script nor a file of the page is still not
    // found.
    EXPECT_EQ(Fetch(m_server.Port(), "/lumenfold/other.php").m_status, 404);
}

}  // namespace
}  // namespace scores
