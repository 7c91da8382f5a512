/*
 * Checks the text form of launch records from both sides. A filled record goes through
 * FormatRecord and ParseRecord and has to come back equal, and a table of broken texts has to be
 * refused with a telling error and no change to the caller's record. Both tests share kHeader as a
 * valid first line, so a launch placed after it stands on the second line.
 */
#include <gtest/gtest.h>

#include <string>

#include "lumenfold/replay/LaunchRecord.h"

namespace {

const std::string kHeader = "lumenfold-launches 1 level 4 screen 1080x1920\n";

TEST(LaunchRecordTest, TextKeepsEveryBit) {
    lf::LaunchRecord record;
    record.m_level = 4;
    record.m_screenWidth = 540;
    record.m_screenHeight = 960;
    // EXPECT_EQ compares these floats exactly, so the text needs enough digits. Six fixed
    // decimals, for example, would turn -1.0e-7f into zero.
    record.m_launches = {{13, {0.1f, -1.0e-7f}}, {400, {-12.345678f, 3.0e5f}}};
    lf::LaunchRecord back;
    std::string error;
    ASSERT_TRUE(lf::ParseRecord(lf::FormatRecord(record), back, error)) << error;
    EXPECT_EQ(back.m_level, 4);
    EXPECT_EQ(back.m_screenWidth, 540);
    EXPECT_EQ(back.m_screenHeight, 960);
    ASSERT_EQ(back.m_launches.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(back.m_launches[i].m_tick, record.m_launches[i].m_tick);
        EXPECT_EQ(back.m_launches[i].m_target.x, record.m_launches[i].m_target.x);
        EXPECT_EQ(back.m_launches[i].m_target.y, record.m_launches[i].m_target.y);
    }
    // Decimal points, comments, blank lines and CRLF read too.
    ASSERT_TRUE(lf::ParseRecord("# mine\r\n" + kHeader + "\n5 1.5 -2\r\n", back, error)) << error;
    // back still held two launches, so 1.5 at index 0 shows that parsing replaces the list instead
    // of appending to it.
    EXPECT_EQ(back.m_launches[0].m_target.x, 1.5f);
}

TEST(LaunchRecordTest, RefusesMalformedText) {
    struct Case {
        const char* m_why;
        std::string m_text;
        const char* m_says;
    };
    const Case cases[] = {
        {"empty", "", "no header"},
        {"other magic", "replay 1 level 4 screen 1080x1920\n", "line 1"},
        {"later version", "lumenfold-launches 2 level 4 screen 1080x1920\n", "version"},
        {"no screen", "lumenfold-launches 1 level 4\n", "line 1"},
        {"bad screen", "lumenfold-launches 1 level 4 screen 1080by1920\n", "line 1"},
        {"tick zero", kHeader + "0 1 1\n", "line 2"},
        {"tick text", kHeader + "ten 1 1\n", "line 2"},
        {"missing y", kHeader + "10 1\n", "line 2"},
        {"extra field", kHeader + "10 1 1 1\n", "line 2"},
        {"not a number", kHeader + "10 nan 1\n", "line 2"},
        {"infinite", kHeader + "10 1 inf\n", "line 2"},
        {"huge", kHeader + "10 1e30 1\n", "line 2"},
        {"trailing junk", kHeader + "10 1.0f 1\n", "line 2"},
        {"same tick twice", kHeader + "10 1 1\n10 2 2\n", "does not come after"},
        {"ticks backward", kHeader + "10 1 1\n9 2 2\n", "line 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_why);
        lf::LaunchRecord record;
        // 7 differs from the 4 in kHeader, so a parser that stored the header before meeting a bad
        // launch would be caught.
        record.m_level = 7;
        std::string error;
        EXPECT_FALSE(lf::ParseRecord(c.m_text, record, error));
        EXPECT_NE(error.find(c.m_says), std::string::npos) << error;
        EXPECT_EQ(record.m_level, 7);  // untouched
    }
}

}  // namespace
