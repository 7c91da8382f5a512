#include <gtest/gtest.h>

#include <string>

#include "engine/core/Assets.h"
#include "engine/core/DataFile.h"
#include "engine/core/Log.h"
#include "lumenfold/config/GameTexts.h"
#include "support/EngineFixture.h"

namespace {

// Every key the play HUD and the demo scene read.
const char* const kUsedKeys[] = {
    "hud.pause_title",         "hud.win_line",          "hud.lose_title",       "hud.lose_line",
    "hud.ending_title",        "hud.ending_line",       "demo.title",           "demo.tagline",
    "demo.typed_line",         "demo.name_placeholder", "demo.greeting_prompt", "demo.hello_button",
    "demo.greeting_anonymous", "demo.greeting_named",
};

using GameTextsTest = testsupport::EngineTest;

TEST_F(GameTextsTest, ShippedTextsLoadAndHoldEveryKeyTheScenesUse) {
    engine::SetLogCapture(true);
    const std::optional<engine::DataFile> file =
        engine::DataFile::Load(engine::DataPath("texts.toml"));
    ASSERT_TRUE(file.has_value()) << engine::CapturedLog();
    for (const char* key : kUsedKeys) {
        SCOPED_TRACE(key);
        EXPECT_NE(file->GetString(key, ""), "");
        EXPECT_EQ(lf::GameTexts::Get(key), file->GetString(key, ""));
    }
    EXPECT_NE(file->GetString("demo.greeting_named", "").find("{name}"), std::string::npos);
    EXPECT_EQ(engine::CapturedLog(), "");
}

TEST_F(GameTextsTest, MissingTextShowsItsKeyAndIsReportedOnce) {
    engine::SetLogCapture(true);
    EXPECT_EQ(lf::GameTexts::Get("hud.no_such_text"), "hud.no_such_text");
    EXPECT_EQ(lf::GameTexts::Get("hud.no_such_text"), "hud.no_such_text");
    const std::string log(engine::CapturedLog());
    EXPECT_NE(log.find("texts.toml: no text \"hud.no_such_text\""), std::string::npos) << log;
    EXPECT_EQ(log.find('\n'), log.size() - 1) << log;
}

}  // namespace
