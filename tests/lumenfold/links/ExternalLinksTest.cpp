/*
 * Runs the menu with link configurations given as text and checks which entries appear on the
 * links panel, the title and the settings, where they stand, and which address a press opens. A
 * test loads the menu first, because Configure hands the parsed text to the ExternalLinks object
 * found in the running scene and then ticks so the entries can follow. Presses and direct calls
 * are both judged by the last opened URL, which is shared state that stays until another address
 * opens or Application::Reset clears it. Layout checks read anchored positions and sizes from the
 * same live objects.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/DataFile.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "lumenfold/links/ExternalLinks.h"
#include "lumenfold/menus/SettingsMenu.h"
#include "support/MenuFixture.h"

namespace {

using lf::ExternalLinks;
using lf::VaneyGameTitle;

// The entries differ on purpose: Facebook has a web address, Twitter an empty one and the website
// a file address, so one text covers an accepted, a missing and a refused page. Lumenfold has
// three distinct addresses, which lets a test tell which one was picked, while Marrowby has only
// the iOS one.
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
    // The search result is dereferenced unchecked, so a menu holding an ExternalLinks must be
    // loaded before this is called.
    ExternalLinks& Links() { return *Rt().FindObjectOfType<ExternalLinks>(); }
    // As a release build sets them; the title and the settings follow on the next frame.
    void Configure(const char* text_) {
        const auto file = engine::DataFile::Parse(text_, "links.toml");
        // A failed assertion returns from Configure only. The calling test is marked failed but
        // runs on with the links it had before.
        ASSERT_TRUE(file.has_value());
        Links().Configure(*file);
        Tick();
    }
    // A missing object records a failure with its path and reads as the zero vector. An ASSERT
    // can't be used here, since it returns nothing and this function must return a value.
    engine::Vec2 At(const std::string& parent_, const std::string& name_) const {
        const engine::GameObject* o = Find(parent_, name_);
        EXPECT_NE(o, nullptr) << parent_ << "/" << name_;
        return o != nullptr ? o->GetComponent<engine::RectTransform>()->m_anchoredPosition
                            : engine::Vec2{};
    }
    float X(const std::string& parent_, const std::string& name_) const {
        return At(parent_, name_).x;
    }
    float Y(const std::string& parent_, const std::string& name_) const {
        return At(parent_, name_).y;
    }
    // The card is reached as the parent of ClearData, so that button has to stay a direct child of
    // the card for this height to be the right one.
    float SettingsCardHeight() const {
        const engine::Transform* card = Find("SettingsMenu", "ClearData")->GetTransform().Parent();
        return card->GetGameObject().GetComponent<engine::RectTransform>()->m_sizeDelta.y;
    }
    float CardHeight() const {
        return Find("LinksMenu", "Card")->GetComponent<engine::RectTransform>()->m_sizeDelta.y;
    }
};

TEST_F(ExternalLinksTest, ThePanelNamesTheRunningAppAndListsTheOthers) {
    LoadMenu();
    Configure(kConfig);
    Press("MainPanel", "Links");
    EXPECT_EQ(Links().App(), VaneyGameTitle::Lumenfold);
    EXPECT_TRUE(Shown("LinksMenu", "Invite"));
    EXPECT_EQ(Find("LinksMenu", "Invite")->GetComponentInChildren<engine::Text>()->GetText(),
              "Like Lumenfold?\nTry out some other Vaney Games!");
    // The one other game with a store page, and not the running one.
    ASSERT_TRUE(Shown("LinksMenu", "Marrowby"));
    EXPECT_EQ(Find("LinksMenu", "Marrowby")->GetComponentInChildren<engine::Text>()->GetText(),
              "Marrowby");
    // Lumenfold has store addresses in the configuration too, so it is absent because it is the
    // running app and not for want of an address.
    EXPECT_FALSE(Shown("LinksMenu", "Lumenfold"));
    EXPECT_FALSE(Shown("LinksMenu", "App1"));
    Press("Marrowby", "Icon");
    EXPECT_EQ(engine::Application::LastOpenedURL(), "https://apps.example.org/marrowby");
    Press("LinksMenu", "Back");
    // The panel was opened from the title, so going back must not bring up the settings canvas.
    EXPECT_FALSE(lf::SettingsMenu::Instance->CanvasShown());
}

// On the desktop: rate opens the game's page, an app's page is its iOS address, and only web
// addresses with a host are ever opened.
TEST_F(ExternalLinksTest, DesktopAddressesAndRefusals) {
    LoadMenu();
    Configure(kConfig);
    // The addresses expected below hold for this platform value only, so the test stops here on
    // another one.
    ASSERT_EQ(engine::Application::Platform(), engine::RuntimePlatform::Other);
    // All three Lumenfold addresses differ, so this result shows that the page address was taken
    // over the iOS and Android ones.
    Links().RateApp();
    EXPECT_EQ(engine::Application::LastOpenedURL(), "https://lumenfold.example.org/");
    Links().OpenAppPage(static_cast<int>(VaneyGameTitle::Marrowby));
    EXPECT_EQ(engine::Application::LastOpenedURL(), "https://apps.example.org/marrowby");
    Links().OpenFacebook();
    EXPECT_EQ(engine::Application::LastOpenedURL(), "https://example.org/herd");

    // Clears the Facebook address opened above. Without this, the empty URL expected below
    // couldn't show that neither call opened anything.
    engine::Application::Reset();
    engine::SetLogCapture(true);
    // The website is a file address and is refused. Twitter's is empty, so it has nothing to open.
    // Capture is already on, so the log line for the refusal can be searched.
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
    EXPECT_FALSE(Shown("LinksMenu", "Website")) << "an address it would refuse is none";
    // Facebook shares its row with Twitter and Website. With both of those hidden it moves to x =
    // 0 and doesn't keep a side place.
    EXPECT_EQ(X("LinksMenu", "Facebook"), 0.0f) << "the one page left stands in the middle";
    Press("LinksMenu", "Rate");
    EXPECT_EQ(engine::Application::LastOpenedURL(), "https://lumenfold.example.org/");
}

// Every caption keeps clear of its pill's rounded ends, the longest one too.
TEST_F(ExternalLinksTest, FollowCaptionsSitInsideTheirPills) {
    LoadMenu();
    Configure(R"(
[social]
facebook = "https://example.org/herd"
twitter = "https://example.org/news"
website = "https://example.org/"
)");
    Press("MainPanel", "Links");
    Tick();
    for (const char* name : {"Facebook", "Twitter", "Website"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(Shown("LinksMenu", name));
        const engine::Transform* plate = Find("LinksMenu", name)->GetTransform().Find("Caption");
        ASSERT_NE(plate, nullptr);
        // The pill is the Caption child and not the button object itself. The bound below leaves a
        // third of its height free on each side: a pill 300 wide and 60 high gives up 2 * 60 / 3 =
        // 40, so its text may be at most 260 wide.
        const engine::Rect pill =
            plate->GetGameObject().GetComponent<engine::RectTransform>()->WindowRect();
        const engine::Text& caption =
            *plate->GetGameObject().GetComponentInChildren<engine::Text>();
        const engine::TextLayout& laid =
            caption.LayoutFor(engine::RectTransform::PlacementOf(caption.GetGameObject()));
        EXPECT_EQ(laid.m_lineCount, 1);
        // Text with no width would pass the bound below whatever the pill's size, so the caption
        // must have some width first.
        EXPECT_GT(laid.m_width, 0.0f);
        // Clear of the ends by at least a third of the pill's height on each side.
        EXPECT_LE(laid.m_width + 2.0f * pill.height / 3.0f, pill.width);
    }
}

// Only what has an address shows; the invitation only with a game to try, and the card closes
// up over every part left out.
TEST_F(ExternalLinksTest, TheCardHoldsOnlyWhatIsConfigured) {
    struct Case {
        const char* m_name;
        const char* m_config;
        bool m_invite;
        // Names of the parts expected on the panel. Those of the fixed list further down that
        // aren't named here must be hidden.
        std::vector<const char*> m_shown;
    };
    // In the host-less case the first address goes from the scheme straight to a query and the
    // second has a port with nothing before it. Both count as no address, so only the website
    // shows. No case gives the running app a page, so Rate is expected in none of them.
    const Case cases[] = {
        {"one page", "[social]\nwebsite = \"https://example.org/\"\n", false, {"Website"}},
        {"host-less pages",
         "[social]\nfacebook = \"https://?q=1\"\ntwitter = \"http://:8080/\"\n"
         "website = \"https://example.org/\"\n",
         false,
         {"Website"}},
        {"a game",
         "[apps.2]\nios = \"https://apps.example.org/hollowmark\"\n",
         true,
         {"Hollowmark"}},
        {"a game and a page",
         "[social]\ntwitter = \"https://example.org/herd\"\n"
         "[apps.2]\nios = \"https://apps.example.org/hollowmark\"\n",
         true,
         {"Hollowmark", "Twitter"}},
    };
    float fewest = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_name);
        LoadMenu();
        // The links ride with the kept menu, so each case starts from none.
        Configure(
            "[social]\nfacebook = \"\"\ntwitter = \"\"\nwebsite = \"\"\n"
            "[apps.2]\nios = \"\"\n");
        // The blanking text above names every address the cases use, the three social pages and
        // the iOS address of apps.2, so what shows next comes from this case alone. A case that
        // uses another key needs it blanked there too.
        Configure(c.m_config);
        Press("MainPanel", "Links");
        EXPECT_EQ(Shown("LinksMenu", "Invite"), c.m_invite);
        // Positions below the anchor are negative, so the minimum is the lowest part shown. With
        // parts at -250 and -400 on a card 600 high, 600 - 400 = 200 is left under the last one,
        // which passes the limit of 300.
        float lowest = 0.0f;
        for (const char* name : c.m_shown) {
            EXPECT_TRUE(Shown("LinksMenu", name)) << name;
            lowest = std::min(lowest, Y("LinksMenu", name));
        }
        for (const char* name : {"Facebook", "Twitter", "Website", "Rate", "Hollowmark"}) {
            // The names are compared as strings, because equal literals needn't share one address
            // and comparing the pointers could miss a match.
            if (std::find_if(c.m_shown.begin(), c.m_shown.end(), [name](const char* s_) {
                    return std::string(s_) == name;
                }) == c.m_shown.end()) {
                EXPECT_FALSE(Shown("LinksMenu", name)) << name;
            }
        }
        // The last part shown sits near the card's foot, whatever was left out above it.
        EXPECT_LT(CardHeight() + lowest, 300.0f);
        // Zero means not yet set, so this keeps the height from the first case, the one with a
        // single page, and isn't a running minimum.
        if (fewest == 0.0f) {
            fewest = CardHeight();
        }
        Press("LinksMenu", "Back");
    }
    EXPECT_LT(fewest, 700.0f) << "a card with one page on it is not the full card";
}

// With no address at all, nothing leads to an empty panel: the title's and the settings'
// entries are gone and what stood beside and below them closes up.
TEST_F(ExternalLinksTest, WithoutLinksNothingOpensThePanel) {
    LoadMenu();
    Configure("[social]\nwebsite = \"https://example.org/\"\n");
    ASSERT_TRUE(Shown("MainPanel", "Links"));
    Press("MainPanel", "Settings");
    EXPECT_TRUE(Shown("SettingsMenu", "Links"));
    // Height and position are taken while the Links entry is still there, as the baseline for the
    // comparisons after it has gone.
    const float clearWithLinks = Y("SettingsMenu", "ClearData");
    const float cardWithLinks = SettingsCardHeight();
    Press("SettingsMenu", "Back");
    // The website was the only address configured, so blanking it leaves none. The menu isn't
    // reloaded: the entries have to go from the title already on screen.
    Configure("[social]\nwebsite = \"\"\n");
    EXPECT_FALSE(Shown("MainPanel", "Links"));
    EXPECT_TRUE(Shown("MainPanel", "Settings"));
    // The two buttons left must mirror each other about the middle. If Settings stands at 120,
    // Scores stands at -120.
    EXPECT_EQ(X("MainPanel", "Scores"), -X("MainPanel", "Settings"));
    Press("MainPanel", "Settings");
    EXPECT_FALSE(Shown("SettingsMenu", "Links"));
    // Anchored y grows upwards, so a greater value means ClearData moved up into the space the
    // Links entry left.
    EXPECT_GT(Y("SettingsMenu", "ClearData"), clearWithLinks);
    EXPECT_LT(SettingsCardHeight(), cardWithLinks);
}

// Configure isn't called, so the menu runs on the links it loads by itself, and neither entry that
// leads to the panel may show.
TEST_F(ExternalLinksTest, TheShippedLinksOfferNoPlaceholder) {
    LoadMenu();
    EXPECT_FALSE(Shown("MainPanel", "Links"));
    Press("MainPanel", "Settings");
    EXPECT_FALSE(Shown("SettingsMenu", "Links"));
}

// The first tile gets its frame before a menu is loaded, so it has no links to read and must leave
// its label alone. The second is built after Configure, and its record replaces both the label
// text and the object's name.
TEST_F(ExternalLinksTest, AppTileShowsItsRecordOrKeepsItsOwnWithoutLinks) {
    engine::GameObject& tile = Rt().CreateObject("Tile");
    auto& text = *Rt().CreateObject("Label").AddComponent<engine::Text>();
    text.GetGameObject().GetTransform().SetParent(&tile.GetTransform(), false);
    text.m_text = "scene text";
    auto& app = *tile.AddComponent<lf::AppData>();
    app.m_game = VaneyGameTitle::Marrowby;
    Tick();
    EXPECT_EQ(text.m_text, "scene text");

    LoadMenu();
    Configure(kConfig);
    engine::GameObject& shown = Rt().CreateObject("Tile");
    auto& label = *Rt().CreateObject("Label").AddComponent<engine::Text>();
    label.GetGameObject().GetTransform().SetParent(&shown.GetTransform(), false);
    shown.AddComponent<lf::AppData>()->m_game = VaneyGameTitle::Marrowby;
    Tick();
    EXPECT_EQ(label.m_text, "Marrowby");
    EXPECT_EQ(shown.Name(), "Marrowby");
    // The tile opens the address of the game in m_game, the same one OpenAppPage on the links
    // gives for Marrowby.
    shown.GetComponent<lf::AppData>()->OpenAppPage();
    EXPECT_EQ(engine::Application::LastOpenedURL(), "https://apps.example.org/marrowby");
}

}  // namespace
