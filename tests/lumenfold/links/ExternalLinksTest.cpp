/*
 * Checks which address a link opens, reading Application::LastOpenedURL() after each call or
 * button press. Most tests replace the links with the small table in kConfig. The order matters:
 * LoadMenu() creates the links object, Configure() changes its table, and the panel is opened
 * after that, since its buttons show or hide by the addresses they have.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/DataFile.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "lumenfold/links/ExternalLinks.h"
#include "lumenfold/menus/SettingsMenu.h"
#include "support/MenuFixture.h"

namespace {

using lf::ExternalLinks;
using lf::VaneyGameTitle;

// The social entries are one usable web address, one empty address and one that is not a web
// address at all. The second app has neither an Android address nor a page. The number in each
// app's heading is the game's enum value.
constexpr const char* kConfig = R"(
[social]
facebook = "https://example.org/herd"
twitter = ""
website = "file:///etc/passwd"

[apps.5]
title = "Lumenfold"
ios = "https://apps.example.org/lumenfold"
android = "https://play.example.org/lumenfold"
page = "https://lumenfold.example.org/"

[apps.6]
title = "Marrowby"
ios = "https://apps.example.org/marrowby"
)";

class ExternalLinksTest : public testsupport::MenuTest {
protected:
    // The result of the search is dereferenced directly, so a scene with the links object must be
    // loaded first.
    ExternalLinks& Links() { return *Rt().FindObjectOfType<ExternalLinks>(); }
    void Configure(const char* text_) {
        const auto file = engine::DataFile::Parse(text_, "links.toml");
        // A failed assertion leaves only this helper, so the calling test would go on with the
        // links it had before.
        ASSERT_TRUE(file.has_value());
        Links().Configure(*file);
    }
};

TEST_F(ExternalLinksTest, ThePanelNamesTheRunningAppOnTwoLines) {
    LoadMenu();
    Press("MainPanel", "Links");
    EXPECT_EQ(Links().App(), VaneyGameTitle::Lumenfold);
    EXPECT_EQ(Find("LinksMenu", "Invite")->GetComponentInChildren<engine::Text>()->GetText(),
              "Like Lumenfold?\nTry out some other Vaney Games!");
    Press("LinksMenu", "Back");
    EXPECT_FALSE(lf::SettingsMenu::Instance->CanvasShown());
}

// On the desktop: rate opens the game's page, an app's page is its iOS address, and only web
// addresses with a host are ever opened.
TEST_F(ExternalLinksTest, DesktopAddressesAndRefusals) {
    LoadMenu();
    Configure(kConfig);
    // The addresses expected below depend on the platform, so a run anywhere else stops here
    // instead of failing on each address.
    ASSERT_EQ(engine::Application::Platform(), engine::RuntimePlatform::Other);
    Links().RateApp();
    EXPECT_EQ(engine::Application::LastOpenedURL(), "https://lumenfold.example.org/");
    Links().OpenAppPage(static_cast<int>(VaneyGameTitle::Marrowby));
    EXPECT_EQ(engine::Application::LastOpenedURL(), "https://apps.example.org/marrowby");
    Links().OpenFacebook();
    EXPECT_EQ(engine::Application::LastOpenedURL(), "https://example.org/herd");

    // The last opened address stays until it is reset. Clearing it first means that an empty value
    // after both calls proves that neither opened anything.
    engine::Application::Reset();
    engine::SetLogCapture(true);
    Links().OpenWebsite();
    Links().OpenTwitter();
    EXPECT_EQ(engine::Application::LastOpenedURL(), "");
    EXPECT_NE(engine::CapturedLog().find("refused"), std::string::npos);
    EXPECT_EQ(Links().GetAppInfo(99).m_title, "") << "an app outside the table reads as empty";
}

TEST_F(ExternalLinksTest, ButtonsWithoutAnAddressHide) {
    LoadMenu();
    Configure(kConfig);
    Press("MainPanel", "Links");
    EXPECT_TRUE(Shown("LinksMenu", "Rate"));
    EXPECT_TRUE(Shown("LinksMenu", "Facebook"));
    EXPECT_FALSE(Shown("LinksMenu", "Twitter"));
    Press("LinksMenu", "Rate");
    EXPECT_EQ(engine::Application::LastOpenedURL(), "https://lumenfold.example.org/");
}

TEST_F(ExternalLinksTest, TheShippedLinksHideTheRateButtonUntilTheGameHasAPage) {
    LoadMenu();
    // Configure() is not called here, so the panel shows what the menu scene loads by itself.
    Press("MainPanel", "Links");
    EXPECT_FALSE(Shown("LinksMenu", "Rate"));
    EXPECT_TRUE(Shown("LinksMenu", "Website"));
}

TEST_F(ExternalLinksTest, AppTileShowsItsRecordOrKeepsItsOwnWithoutLinks) {
    engine::GameObject& tile = Rt().CreateObject("Tile");
    auto& text = *Rt().CreateObject("Label").AddComponent<engine::Text>();
    text.GetGameObject().GetTransform().SetParent(&tile.GetTransform(), false);
    text.m_text = "scene text";
    auto& app = *tile.AddComponent<lf::AppData>();
    app.m_game = VaneyGameTitle::Marrowby;
    // No menu has been loaded yet, so the tile finds no links and must leave its label alone.
    Tick();
    EXPECT_EQ(text.m_text, "scene text");

    LoadMenu();
    Configure(kConfig);
    // A new tile is made once the links are in place, because a tile takes over its record when it
    // starts.
    engine::GameObject& shown = Rt().CreateObject("Tile");
    auto& label = *Rt().CreateObject("Label").AddComponent<engine::Text>();
    label.GetGameObject().GetTransform().SetParent(&shown.GetTransform(), false);
    // The game is set after the component is added but before the tick, so the tile has to read it
    // when it starts, not while it is being added.
    shown.AddComponent<lf::AppData>()->m_game = VaneyGameTitle::Marrowby;
    Tick();
    EXPECT_EQ(label.m_text, "Marrowby");
    // The object itself takes the app's title too, not just the label below it.
    EXPECT_EQ(shown.Name(), "Marrowby");
    shown.GetComponent<lf::AppData>()->OpenAppPage();
    EXPECT_EQ(engine::Application::LastOpenedURL(), "https://apps.example.org/marrowby");
}

}  // namespace
