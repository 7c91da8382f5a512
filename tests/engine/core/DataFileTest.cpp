#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <variant>
#include <vector>

#include "engine/core/DataFile.h"
#include "engine/core/Log.h"
#include "engine/platform/TempDir.h"

namespace {

using engine::DataFile;
using Strings = std::vector<std::string>;

class DataFileTest : public ::testing::Test {
protected:
    void SetUp() override { engine::SetLogCapture(true); }
    void TearDown() override { engine::SetLogCapture(false); }
    static std::string Log() { return std::string(engine::CapturedLog()); }
};

struct GoodCase {
    const char* m_text;
    const char* m_key;
    std::variant<std::string, int, float, bool, Strings> m_expected;
};

TEST_F(DataFileTest, ReadsEveryValueKind) {
    const GoodCase cases[] = {
        {"a = \"plain\"", "a", std::string("plain")},
        {R"(a = "q\" b\\ n\n t\t r\r e\u00e9 c\U0001F98C")", "a",
         std::string("q\" b\\ n\n t\t r\r e\xC3\xA9 c\xF0\x9F\xA6\x8C")},
        {"a = \"Rentier — ᑐᒃᑐ ❄\"", "a", std::string("Rentier — ᑐᒃᑐ ❄")},
        {"a = \"<color=#FFE082>x</color>\"  # a '#' in quotes is text", "a",
         std::string("<color=#FFE082>x</color>")},
        {"a = \"\"", "a", std::string()},
        {"# top\n\n  [hud]  # bar\n\tlose_title = \"Out\" # why\n", "hud.lose_title",
         std::string("Out")},
        {"[a]\nx = 1\n[a.b]\ny = \"deep\"", "a.b.y", std::string("deep")},
        {"[a]\nx = 1\n[a.b]\ny = 2", "a.x", 1},
        {"[ a . b ]\nz = true", "a.b.z", true},
        {"top = 1\n[t]\nv = 2", "top", 1},
        {"a.b = 5", "a.b", 5},
        {"my-key_2 = 3", "my-key_2", 3},
        {"a = -42", "a", -42},
        {"a = +7", "a", 7},
        {"a = 0", "a", 0},
        {"a = 1_000_000", "a", 1000000},
        {"a = 0xFF_E0", "a", 0xFFE0},
        {"a = 3.5", "a", 3.5f},
        {"a = -0.25", "a", -0.25f},
        {"a = 1e3", "a", 1000.0f},
        {"a = 2.5E-1", "a", 0.25f},
        {"a = 3", "a", 3.0f},
        {"a = false", "a", false},
        {R"(a = ["x", "y z", "\u00e9"])", "a", Strings{"x", "y z", "\xC3\xA9"}},
        {"a = []", "a", Strings{}},
        {"a = [ \"x\" , ]  # trailing comma", "a", Strings{"x"}},
        {"\xEF\xBB\xBF[w]\r\nk = \"crlf\"\r\n", "w.k", std::string("crlf")},
    };
    for (const GoodCase& c : cases) {
        SCOPED_TRACE(c.m_text);
        const std::optional<DataFile> file = DataFile::Parse(c.m_text, "good.toml");
        ASSERT_TRUE(file.has_value()) << Log();
        EXPECT_TRUE(file->Has(c.m_key));
        std::visit(
            [&](const auto& want_) {
                using T = std::decay_t<decltype(want_)>;
                if constexpr (std::is_same_v<T, std::string>) {
                    EXPECT_EQ(file->GetString(c.m_key, "fallback"), want_);
                } else if constexpr (std::is_same_v<T, int>) {
                    EXPECT_EQ(file->GetInt(c.m_key, -999), want_);
                } else if constexpr (std::is_same_v<T, float>) {
                    EXPECT_FLOAT_EQ(file->GetFloat(c.m_key, -999.0f), want_);
                } else if constexpr (std::is_same_v<T, bool>) {
                    EXPECT_EQ(file->GetBool(c.m_key, !want_), want_);
                } else {
                    EXPECT_EQ(file->GetStrings(c.m_key, {"fallback"}), want_);
                }
            },
            c.m_expected);
        EXPECT_EQ(Log(), "");
    }
}

TEST_F(DataFileTest, MissingKeysReadTheFallbackQuietly) {
    const std::optional<DataFile> file = DataFile::Parse("[hud]\ntitle = \"x\"\n", "t.toml");
    ASSERT_TRUE(file.has_value());
    EXPECT_FALSE(file->Has("title"));
    EXPECT_FALSE(file->Has("hud"));
    EXPECT_EQ(file->GetString("hud.nope", "fb"), "fb");
    EXPECT_EQ(file->GetInt("hud.nope", 4), 4);
    EXPECT_EQ(Log(), "");
    EXPECT_TRUE(DataFile::Parse("", "empty.toml").has_value());
}

TEST_F(DataFileTest, ArraysOfTablesNumberTheirElementsInOrder) {
    const std::optional<DataFile> file = DataFile::Parse(
        "top = 1\n[[chapter]]\ntitle = \"One\"\n\n[[chapter]]\n# no keys\n[[chapter]]\ntitle = \"Three\"\n"
        "[after]\nk = 2\n[[other.list]]\nv = true",
        "data/arrays.toml");
    ASSERT_TRUE(file.has_value());
    EXPECT_EQ(file->Count("chapter"), 3);
    EXPECT_EQ(file->GetString("chapter.0.title", ""), "One");
    EXPECT_FALSE(file->Has("chapter.1.title"));
    EXPECT_EQ(file->GetString("chapter.2.title", ""), "Three");
    EXPECT_EQ(file->GetInt("after.k", 0), 2);
    EXPECT_EQ(file->Count("other.list"), 1);
    EXPECT_TRUE(file->GetBool("other.list.0.v", false));
    EXPECT_EQ(file->Count("missing"), 0);
    EXPECT_EQ(file->Count("after"), 0);
}

struct BadCase {
    const char* m_text;
    int m_line;
    const char* m_message;
};

TEST_F(DataFileTest, RejectsMalformedTextNamingFileAndLine) {
    const BadCase cases[] = {
        {"title \"Paused\"", 1, "expected '=' after key \"title\""},
        {"my key = 1", 1, "expected '=' after key \"my\""},
        {"= 3", 1, "expected a key"},
        {"a.= 3", 1, "expected a key"},
        {"\"quoted\" = 3", 1, "expected a key"},
        {"# c\n\n[hud]\nx = 1\nx = 2", 5, "duplicate key \"hud.x\" (first set on line 4)"},
        {"a.b = 1\n[a]\nb = 2", 3, "duplicate key \"a.b\""},
        {"[a]\nx = 1\n[a]", 3, "table [a] appears twice"},
        {"a = 1\n[a]", 2, "\"a\" is a value (line 1), not a table"},
        {"a = 1\na.b = 2", 2, "\"a\" is a value"},
        {"a.b = 1\na = 2", 2, "\"a\" is already a table"},
        {"[a", 1, "expected ']'"},
        {"[a] x", 1, "unexpected text after table header"},
        {"[[a]", 1, "expected ']]' after array name \"a\""},
        {"[[a]] x", 1, "unexpected text after header [[a]]"},
        {"[a]\n[[a]]", 2, "[[a]] is already a table"},
        {"[[a]]\n[a]", 2, "[a] is already an array of tables"},
        {"[[a]]\n[a.0]", 2, "table [a.0] appears twice"},
        {"a = 1\n[[a]]", 2, "\"a\" is a value (line 1), not a table"},
        {"[[a]]\nx = 1\nx = 2", 3, "duplicate key \"a.0.x\""},
        {"a =", 1, "expected a value after '=' for key \"a\""},
        {"a = # none", 1, "expected a value"},
        {"a = 1 2", 1, "unexpected text after the value of \"a\""},
        {"a = \"x\" y", 1, "unexpected text after the value"},
        {"x = 1\na = \"open", 2, "unterminated string"},
        {R"(a = "bad \q")", 1, "unknown escape \\q"},
        {R"(a = "\u12")", 1, "hex digits"},
        {R"(a = "\uD800")", 1, "not a Unicode character"},
        {R"(a = "\U00110000")", 1, "not a Unicode character"},
        {"a = \"\"\"long\"\"\"", 1, "multi-line strings"},
        {"a = 'x'", 1, "double quotes"},
        {"a = [\"x\", 1]", 1, "arrays hold only"},
        {"a = [\"x\"", 1, "unterminated array"},
        {"a = [\"x\"\n, \"y\"]", 1, "unterminated array"},
        {"a = [\"x\" \"y\"]", 1, "expected ',' or ']'"},
        {"a = yes", 1, "invalid value \"yes\" for key \"a\""},
        {"a = True", 1, "invalid value"},
        {"a = 01", 1, "invalid value"},
        {"a = 1.", 1, "invalid value"},
        {"a = .5", 1, "invalid value"},
        {"a = 1__0", 1, "invalid value"},
        {"a = _1", 1, "invalid value"},
        {"a = 1e", 1, "invalid value"},
        {"a = inf", 1, "invalid value"},
        {"a = 1e999", 1, "invalid value"},
        {"a = 99999999999999999999", 1, "invalid value"},
        {"ok = 1\r\n\r\nbad\r\n", 3, "expected '=' after key \"bad\""},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.m_text);
        engine::SetLogCapture(true);
        EXPECT_FALSE(DataFile::Parse(c.m_text, "data/bad.toml").has_value());
        const std::string log = Log();
        const std::string prefix = "data/bad.toml:" + std::to_string(c.m_line) + ": ";
        EXPECT_EQ(log.rfind(prefix, 0), 0u) << log;
        EXPECT_NE(log.find(c.m_message), std::string::npos) << log;
        EXPECT_EQ(log.find('\n'), log.size() - 1) << "one line only: " << log;
    }
}

TEST_F(DataFileTest, WrongTypeReadsTheFallbackAndSaysSoOncePerKey) {
    const std::optional<DataFile> file = DataFile::Parse(
        "[t]\nword = \"x\"\ncount = 5\nratio = 2.5\nflag = true\nlist = [\"a\"]\nbig = 3000000000",
        "data/tune.toml");
    ASSERT_TRUE(file.has_value());
    EXPECT_EQ(file->GetInt("t.word", 7), 7);
    EXPECT_EQ(file->GetInt("t.word", 7), 7);
    EXPECT_EQ(Log(),
              "data/tune.toml:2: \"t.word\" is a string, expected an integer; using the "
              "fallback\n");

    engine::SetLogCapture(true);
    EXPECT_EQ(file->GetString("t.count", "fb"), "fb");
    EXPECT_EQ(file->GetInt("t.ratio", 1), 1);
    EXPECT_FLOAT_EQ(file->GetFloat("t.flag", 0.5f), 0.5f);
    EXPECT_FALSE(file->GetBool("t.list", false));
    EXPECT_EQ(file->GetStrings("t.word", {"fb"}), Strings{"fb"});
    EXPECT_EQ(file->GetInt("t.big", -1), -1);
    EXPECT_FLOAT_EQ(file->GetFloat("t.big", 0.0f), 3e9f);
    const std::string log = Log();
    for (const char* line : {"data/tune.toml:3: \"t.count\" is an integer, expected a string",
                             "data/tune.toml:4: \"t.ratio\" is a float, expected an integer",
                             "data/tune.toml:5: \"t.flag\" is a boolean, expected a number",
                             "data/tune.toml:6: \"t.list\" is an array of strings",
                             "data/tune.toml:7: \"t.big\" is too large for an int"}) {
        EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
    }
    // t.word was reported before the capture restarted, so it stays quiet now.
    EXPECT_EQ(log.find("t.word"), std::string::npos) << log;
}

// A FIFO in place of a data file used to block the start for ever.
TEST_F(DataFileTest, WhatCannotBeReadIsReportedWithItsPath) {
    lumenfold_test::TempDir dir;
    ASSERT_FALSE(dir.Path().empty());
    const std::string fifo = dir.File("texts.toml");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const struct {
        std::string path;
        const char* line;
    } cases[] = {
        {"/nonexistent/lumenfold/texts.toml", ": cannot read data file (No such file or directory)"},
        {dir.Path().string(), ": cannot read data file (not a regular file)"},
        {fifo, ": cannot read data file (not a regular file)"},
    };
    for (const auto& testCase : cases) {
        engine::SetLogCapture(true);
        EXPECT_FALSE(DataFile::Load(testCase.path).has_value()) << testCase.path;
        EXPECT_EQ(Log(), testCase.path + testCase.line + "\n");
    }
}

}  // namespace
