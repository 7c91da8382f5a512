/*
 * Pins down how the TOML reader turns text into typed values and what it says when it cannot. Most
 * tests hand a literal text and a made-up file name to DataFile::Parse, then ask the result for
 * dotted keys through its typed getters. The log is captured in memory around each test, because
 * silence is part of the answer for good input and the message is part of it for bad input. Two
 * tables hold the good and the malformed texts, one row per rule, and one test uses DataFile::Load
 * on real paths instead.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <variant>
#include <vector>

#include "engine/core/DataFile.h"
#include "engine/core/Log.h"
#include "support/TempDir.h"

namespace {

using engine::DataFile;
using Strings = std::vector<std::string>;

// Capture is a global switch, so TearDown turns it off again and the next fixture does not inherit
// it.
class DataFileTest : public ::testing::Test {
protected:
    void SetUp() override { engine::SetLogCapture(true); }
    void TearDown() override { engine::SetLogCapture(false); }
    // Returns a copy of its own, so a text taken here can still be compared after the capture is
    // restarted.
    static std::string Log() { return std::string(engine::CapturedLog()); }
};

// One text, one key to look up in it and the value expected there.
struct GoodCase {
    const char* m_text;
    const char* m_key;
    // The alternative held here also picks the getter under test: 3 asks GetInt, 3.0f asks
    // GetFloat. Strings are wrapped in std::string in the table so that the choice does not hang
    // on how a const char* converts.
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
        // Full TOML beyond what the data files use today.
        {"\"quoted\" = 3", "quoted", 3},
        {"a = 'lit\\eral'", "a", std::string("lit\\eral")},
        {"a = \"\"\"\nlong\nline\"\"\"", "a", std::string("long\nline")},
        {"a = [\"x\",\n  \"y\"]", "a", Strings{"x", "y"}},
        {"a = { b = 1, c = \"d\" }", "a.c", std::string("d")},
    };
    for (const GoodCase& c : cases) {
        // Adds the text to any failure message, since all rows share the same lines of code.
        SCOPED_TRACE(c.m_text);
        const std::optional<DataFile> file = DataFile::Parse(c.m_text, "good.toml");
        // An assertion rather than an expectation: the lines below dereference the optional. The
        // log is printed because it holds the parser's reason.
        ASSERT_TRUE(file.has_value()) << Log();
        EXPECT_TRUE(file->Has(c.m_key));
        // Calls the lambda with the value the row holds, in its own type, so one loop covers the
        // five kinds.
        std::visit(
            [&](const auto& want_) {
                using T = std::decay_t<decltype(want_)>;
                // The branches not taken must be discarded at compile time: comparing GetString's
                // result with an int would not compile.
                if constexpr (std::is_same_v<T, std::string>) {
                    EXPECT_EQ(file->GetString(c.m_key, "fallback"), want_);
                } else if constexpr (std::is_same_v<T, int>) {
                    // No row expects -999, so getting it back means the key was missed or had the
                    // wrong type.
                    EXPECT_EQ(file->GetInt(c.m_key, -999), want_);
                } else if constexpr (std::is_same_v<T, float>) {
                    EXPECT_FLOAT_EQ(file->GetFloat(c.m_key, -999.0f), want_);
                } else if constexpr (std::is_same_v<T, bool>) {
                    // The fallback is the opposite of the wanted value. With a fixed one, a failed
                    // read could pass as the right answer.
                    EXPECT_EQ(file->GetBool(c.m_key, !want_), want_);
                } else {
                    // The fallback is not empty, so the row with [] proves that an empty list was
                    // read and not that the key was missing.
                    EXPECT_EQ(file->GetStrings(c.m_key, {"fallback"}), want_);
                }
            },
            c.m_expected);
        // A successful read must not log anything, not even for the integer read as a float.
        EXPECT_EQ(Log(), "");
    }
}

// A missing key is an ordinary case, unlike a key of the wrong type, which is reported.
TEST_F(DataFileTest, MissingKeysReadTheFallbackQuietly) {
    const std::optional<DataFile> file = DataFile::Parse("[hud]\ntitle = \"x\"\n", "t.toml");
    ASSERT_TRUE(file.has_value());
    // Keys are full paths from the top: title lives in [hud], so only hud.title would find it.
    EXPECT_FALSE(file->Has("title"));
    // A table is not itself a value, so Has denies it although the header is there.
    EXPECT_FALSE(file->Has("hud"));
    EXPECT_EQ(file->GetString("hud.nope", "fb"), "fb");
    EXPECT_EQ(file->GetInt("hud.nope", 4), 4);
    EXPECT_EQ(Log(), "");
    // An empty text is a valid file without keys. A disengaged optional is kept for text that
    // fails to parse.
    EXPECT_TRUE(DataFile::Parse("", "empty.toml").has_value());
}

// Elements of [[name]] are reached by putting their zero-based index into the path, as in
// chapter.0.title.
TEST_F(DataFileTest, ArraysOfTablesNumberTheirElementsInOrder) {
    const std::optional<DataFile> file = DataFile::Parse(
        "top = 1\n[[chapter]]\ntitle = \"One\"\n\n[[chapter]]\n# no keys\n[[chapter]]\ntitle = "
        "\"Three\"\n"
        "[after]\nk = 2\n[[other.list]]\nv = true",
        "data/arrays.toml");
    ASSERT_TRUE(file.has_value());
    // The second chapter has no keys but still counts.
    EXPECT_EQ(file->Count("chapter"), 3);
    EXPECT_EQ(file->GetString("chapter.0.title", ""), "One");
    // The empty element keeps its number, which is why "Three" is found at index 2 and not at 1.
    EXPECT_FALSE(file->Has("chapter.1.title"));
    EXPECT_EQ(file->GetString("chapter.2.title", ""), "Three");
    EXPECT_EQ(file->GetInt("after.k", 0), 2);
    // With a dotted name the index follows the whole name: other.list.0.v.
    EXPECT_EQ(file->Count("other.list"), 1);
    EXPECT_TRUE(file->GetBool("other.list.0.v", false));
    EXPECT_EQ(file->Count("missing"), 0);
    // A plain table is no array of tables, so it counts 0, just as a missing name does.
    EXPECT_EQ(file->Count("after"), 0);
}

// A text that must be refused, the line to be blamed, counted from 1, and a fragment the message
// must contain.
struct BadCase {
    const char* m_text;
    int m_line;
    const char* m_message;
};

TEST_F(DataFileTest, RejectsMalformedTextNamingFileAndLine) {
    // The reader's own words (toml++'s, after "Error while parsing "), or ours for what
    // the game cannot read.
    const BadCase cases[] = {
        {"title \"Paused\"", 1, "key-value pair: expected '=', saw '\"'"},
        {"my key = 1", 1, "expected '=', saw 'k'"},
        {"= 3", 1, "expected keys, tables, whitespace or comments, saw '='"},
        {"a.= 3", 1, "expected bare key starting character or string delimiter, saw '='"},
        // toml++ asserts on this one unless told not to.
        {"x = 1\n[=]", 2, "expected bare key starting character"},
        {"# c\n\n[hud]\nx = 1\nx = 2", 5, "cannot redefine existing integer 'x'"},
        {"a.b = 1\n[a]\nb = 2", 2, "cannot redefine existing table 'a'"},
        {"[a]\nx = 1\n[a]", 3, "cannot redefine existing table 'a'"},
        {"a = 1\n[a]", 2, "cannot redefine existing integer 'a' as table"},
        {"a = 1\na.b = 2", 2, "cannot redefine existing integer as dotted key-value pair"},
        {"a.b = 1\na = 2", 2, "cannot redefine existing table 'a'"},
        {"[a", 1, "table header: encountered end-of-file"},
        {"[a] x", 1, "table header: expected a comment or whitespace, saw 'x'"},
        {"[[a]", 1, "table header: encountered end-of-file"},
        {"[[a]] x", 1, "expected a comment or whitespace, saw 'x'"},
        {"[a]\n[[a]]", 2, "cannot redefine existing table 'a' as array-of-tables"},
        {"[[a]]\n[a]", 2, "cannot redefine existing array 'a' as table"},
        {"a = 1\n[[a]]", 2, "cannot redefine existing integer 'a' as array-of-tables"},
        {"[[a]]\nx = 1\nx = 2", 3, "cannot redefine existing integer 'x'"},
        {"a =", 1, "key-value pair: encountered end-of-file"},
        {"a = # none", 1, "expected value, saw '#'"},
        {"a = 1 2", 1, "expected a comment or whitespace, saw '2'"},
        {"a = \"x\" y", 1, "expected a comment or whitespace, saw 'y'"},
        {"x = 1\na = \"open", 2, "string: encountered end-of-file"},
        {R"(a = "bad \q")", 1, "unknown escape sequence '\\q'"},
        {R"(a = "\u12")", 1, "expected hex digit"},
        {R"(a = "\uD800")", 1, "unicode surrogates"},
        {R"(a = "\U00110000")", 1, "values greater than U+10FFFF are invalid"},
        {"a = [\"x\"", 1, "array: encountered end-of-file"},
        {"a = [\"x\" \"y\"]", 1, "expected comma or closing ']'"},
        {"a = yes", 1, "could not determine value type"},
        {"a = True", 1, "expected 'true', saw 'T'"},
        {"a = 01", 1, "leading zeroes are prohibited"},
        {"a = 1.", 1, "floating-point: encountered end-of-file"},
        {"a = .5", 1, "expected decimal digit, saw '.'"},
        {"a = 1__0", 1, "underscores may only follow digits"},
        {"a = _1", 1, "values may not begin with underscores"},
        {"a = 1e", 1, "floating-point: encountered end-of-file"},
        {"a = 1e999", 1, "'1e999' could not be interpreted as a value"},
        {"a = 99999999999999999999", 1, "is not representable in 64 bits"},
        {"ok = 1\r\n\r\nbad\r\n", 3, "expected '='"},
        // Non-ASCII between tokens, where toml++'s own whitespace test misfires.
        {"a = 1 \xC3\xA9", 1, "expected a comment or whitespace"},
        {"[t]\n\xEF\xBA\xBF", 2, "expected keys, tables, whitespace or comments"},
        // Valid TOML the game has no use for.
        {"x = 1\na = [\"x\", 1]", 2, "arrays hold only \"strings\" (key \"a\")"},
        {"a = [[\"x\"]]", 1, "arrays hold only \"strings\""},
        {"a = inf", 1, "\"a\" is not a finite number"},
        {"[t]\na = nan", 2, "\"t.a\" is not a finite number"},
        {"day = 1979-05-27", 1, "\"day\" is a date or time"},
        {"\"a.b\" = 1\na.b = 2", 2, "duplicate key \"a.b\" (first set on line 1)"},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.m_text);
        // Restarts the capture for each row, so that the checks below see the message of this text
        // alone.
        engine::SetLogCapture(true);
        EXPECT_FALSE(DataFile::Parse(c.m_text, "data/bad.toml").has_value());
        const std::string log = Log();
        const std::string prefix = "data/bad.toml:" + std::to_string(c.m_line) + ": ";
        // rfind with position 0 can match only at the very start. For the text that sets x twice
        // under [hud], the log has to begin with "data/bad.toml:5: ", as the comment and the blank
        // line count too.
        EXPECT_EQ(log.rfind(prefix, 0), 0u) << log;
        EXPECT_NE(log.find(c.m_message), std::string::npos) << log;
        // The first newline must also be the last character, so the parser stops at one message
        // per text.
        EXPECT_EQ(log.find('\n'), log.size() - 1) << "one line only: " << log;
    }
}

// A value of the wrong type yields the fallback, and the message names the line where the value
// was set.
TEST_F(DataFileTest, WrongTypeReadsTheFallbackAndSaysSoOncePerKey) {
    const std::optional<DataFile> file = DataFile::Parse(
        "[t]\nword = \"x\"\ncount = 5\nratio = 2.5\nflag = true\nlist = [\"a\"]\nbig = 3000000000",
        "data/tune.toml");
    ASSERT_TRUE(file.has_value());
    // Asked twice on purpose: the comparison with the whole log below fails if the second call
    // reports again.
    EXPECT_EQ(file->GetInt("t.word", 7), 7);
    EXPECT_EQ(file->GetInt("t.word", 7), 7);
    EXPECT_EQ(Log(),
              "data/tune.toml:2: \"t.word\" is a string, expected an integer; using the "
              "fallback\n");

    // Empties the captured text but leaves the file object alone, which still remembers the keys
    // it has reported.
    engine::SetLogCapture(true);
    EXPECT_EQ(file->GetString("t.count", "fb"), "fb");
    // A float is not cut down to an integer: 2.5 gives the fallback 1, not 2.
    EXPECT_EQ(file->GetInt("t.ratio", 1), 1);
    EXPECT_FLOAT_EQ(file->GetFloat("t.flag", 0.5f), 0.5f);
    EXPECT_FALSE(file->GetBool("t.list", false));
    // A single string does not pass for a list of one. The key was first reported through GetInt,
    // so this also shows that the memory is per key and not per getter.
    EXPECT_EQ(file->GetStrings("t.word", {"fb"}), Strings{"fb"});
    // 3000000000 lies above 2147483647, the largest 32-bit int, so it is refused rather than
    // wrapped. The next line reads the same value as a float, which has the range for it.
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
    // Owns the directory in which the FIFO is made, so it has to outlive the loop below.
    testsupport::TempDir dir;
    ASSERT_FALSE(dir.Path().empty());
    const std::string fifo = dir.File("texts.toml");
    // Nobody opens the writing end. A plain blocking open for reading would wait here, and the
    // test would hang instead of failing.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const struct {
        // A std::string, because two of the paths are known only at run time.
        std::string path;
        const char* line;
    } cases[] = {
        {"/nonexistent/lumenfold/texts.toml",
         ": cannot read data file (No such file or directory)"},
        {dir.Path().string(), ": cannot read data file (not a regular file)"},
        {fifo, ": cannot read data file (not a regular file)"},
    };
    for (const auto& testCase : cases) {
        engine::SetLogCapture(true);
        EXPECT_FALSE(DataFile::Load(testCase.path).has_value()) << testCase.path;
        // Compares the whole log: the path, the reason and one newline. There is no line number,
        // as no text was read.
        EXPECT_EQ(Log(), testCase.path + testCase.line + "\n");
    }
}

}  // namespace
