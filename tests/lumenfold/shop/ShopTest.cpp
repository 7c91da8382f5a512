// The shop and the article display as the menu scene builds them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Input.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/headless/HeadlessAudio.h"
#include "engine/render/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "lumenfold/audio/MusicManager.h"
#include "lumenfold/menus/LevelSelect.h"
#include "lumenfold/menus/SetShop.h"
#include "lumenfold/shop/CurrencyCount.h"
#include "lumenfold/shop/ScienceManager.h"
#include "lumenfold/shop/SciencePiece.h"
#include "lumenfold/shop/ShopInventory.h"
#include "lumenfold/shop/ShopItem.h"
#include "support/MenuFixture.h"

namespace {

// Pages times places gives 16, one shelf item for each entry of the article table.
constexpr int kPages = 4;
constexpr int kPerPage = 4;

// Runs the menu scene with a recording audio device, and works the shop by pressing named objects.
// Balances and purchases are checked in the stored prefs as well as on screen, so a label that was
// not refreshed cannot hide a wrong stored value, nor the reverse.
class ShopTest : public testsupport::MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        // Installed after the base set-up, so the clips counted are those played from here on.
        engine::AudioDevice::SetCurrent(&m_audio);
    }
    void TearDown() override {
        MenuTest::TearDown();
        // The device is a member of this fixture, so the global pointer must be cleared before the
        // member is destroyed. The base tears down first, while the device is still in place.
        engine::AudioDevice::SetCurrent(nullptr);
    }

    // Loads and opens in one go. A test that changes the shelf's settings has to call LoadMenu
    // itself and press Shop after its changes.
    void OpenShop() {
        LoadMenu();
        Press("MainPanel", "Shop");
    }
    lf::ShopInventory& Shop() {
        return *Find("ShopPanel", "Shelf")->GetComponent<lf::ShopInventory>();
    }
    // Finds items on pages that are not showing as well, since the whole shelf exists at once and
    // turning a page only changes what is visible.
    lf::ShopItem& Item(const std::string& name_) {
        return *Find("Shelf", name_)->GetComponent<lf::ShopItem>();
    }
    std::string Caption(const std::string& name_) { return Item(name_).m_text.Get()->GetText(); }
    std::string Text(const std::string& parent_, const std::string& name_) {
        return Find(parent_, name_)->GetComponentInChildren<engine::Text>(true)->GetText();
    }
    std::string ShopBalance() { return Text("ShopPanel", "Count"); }
    std::string PageName(int page_) {
        return Shop().m_group.at(static_cast<size_t>(page_)).m_category;
    }
    // Gives both the object's name on the shelf and, with "LF_" in front, the key its purchase is
    // stored under. Places count from 0, so the first item's name ends in 0.
    std::string ItemName(int page_, int place_) { return PageName(page_) + std::to_string(place_); }
    lf::SciencePiece& Piece() { return *Rt().FindObjectOfType<lf::SciencePiece>(); }
    bool ArticleShown() { return Shown("ScienceCanvas", "ArticleDisplay"); }
    std::string ArticleTitle() { return Piece().m_title.Get()->GetText(); }
    // Counts plays since the records were last cleared, so a test looping over cases must clear
    // them between cases to use absolute numbers.
    int Count(const std::string& clip_) const {
        return static_cast<int>(std::count_if(m_audio.Played().begin(), m_audio.Played().end(),
                                              [&](const auto& r_) { return r_.m_clip == clip_; }));
    }
    static const lf::ScienceContent& Article(int index_) {
        return lf::ScienceManager::Articles().at(static_cast<size_t>(index_));
    }
    // Writes the stored value without going through CurrencyCount, so no label on screen changes.
    // Call it before a display is enabled if the display should show the amount.
    static void SetCoins(int coins_) { engine::PlayerPrefs::SetInt("LF_Money", coins_); }
    static int Coins() { return engine::PlayerPrefs::GetInt("LF_Money"); }

    engine::HeadlessAudio m_audio;
};

TEST_F(ShopTest, TheArticleTableHasAnEntryPerLevelAndOneForTheShop) {
    const auto& articles = lf::ScienceManager::Articles();
    // Entry 0 belongs to the shop alone and entries 1 to 15 to the levels, so a level's number is
    // also its index.
    ASSERT_EQ(articles.size(), 16u);
    for (size_t i = 0; i < articles.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(articles[i].m_title.empty());
        EXPECT_FALSE(articles[i].m_description.empty());
        EXPECT_FALSE(articles[i].m_license.empty());
        ASSERT_NE(articles[i].m_image, nullptr);
        EXPECT_GT(articles[i].m_cost, 0);
        // A purchase opens the level's article in the level select; the first is the shop's alone.
        EXPECT_EQ(articles[i].m_unlock, i == 0 ? std::string() : "science" + std::to_string(i));
    }
}

TEST_F(ShopTest, BalanceShowsWhatIsStoredOnceRefreshed) {
    LoadMenu();
    EXPECT_EQ(Text("MainPanel", "Count"), "0") << "nothing stored reads as no coins";
    // The two static calls change the store alone: 10 + 5 = 15 is stored while the label still
    // reads 0. It catches up when a display is enabled, as by opening the shop.
    lf::CurrencyCount::SetCurrencyCount(10);
    lf::CurrencyCount::AddCurrency(5);
    EXPECT_EQ(lf::CurrencyCount::CheckCurrentCount(), 15);
    EXPECT_EQ(Text("MainPanel", "Count"), "0") << "the static calls refresh nothing";
    Press("MainPanel", "Shop");
    EXPECT_EQ(ShopBalance(), "15") << "a display shows the balance when enabled";
    lf::CurrencyCount::SetCurrencyCount(0);
    EXPECT_EQ(lf::CurrencyCount::CheckCurrentCount(), 0);
    lf::CurrencyCount::AddCurrency(-3);
    EXPECT_EQ(lf::CurrencyCount::CheckCurrentCount(), -3) << "the store itself keeps no bound";

    SetCoins(20);
    // A plain local, attached to no object in the scene, yet its call still refreshes the balance
    // shown there: 20 + 100 = 120.
    lf::CoinCheat cheat;
    cheat.FreeCoins(100);
    EXPECT_EQ(Coins(), 120);
    EXPECT_EQ(ShopBalance(), "120") << "the cheat refreshes the balance on screen at once";
}

TEST_F(ShopTest, PagesTurnWithTheirTitleCounterAndArrowsHiddenAtTheEnds) {
    OpenShop();
    ASSERT_EQ(Shop().m_group.size(), static_cast<size_t>(kPages));
    for (int page = 0; page < kPages; ++page) {
        SCOPED_TRACE(page);
        // The shop opens on page 0, so only the later pages need a press, and each press must
        // sound exactly one click.
        if (page > 0) {
            const int before = Count("button");
            Press("ShopPanel", "Next");
            EXPECT_EQ(Count("button"), before + 1);
        }
        EXPECT_EQ(Text("ShopPanel", "Title"), PageName(page));
        EXPECT_EQ(Text("ShopPanel", "Counter"),
                  std::to_string(page + 1) + " of " + std::to_string(kPages));
        EXPECT_EQ(Shown("ShopPanel", "Previous"), page != 0);
        EXPECT_EQ(Shown("ShopPanel", "Next"), page != kPages - 1);
        // Checks every item on every turn, so one left visible from the page before fails as
        // surely as one missing from the current page.
        for (int other = 0; other < kPages; ++other) {
            for (int place = 0; place < kPerPage; ++place) {
                EXPECT_EQ(Shown("Shelf", ItemName(other, place)), other == page);
            }
        }
    }
    // The loop ends on the fourth page, so one step back must read "3 of 4".
    Press("ShopPanel", "Previous");
    EXPECT_EQ(Text("ShopPanel", "Counter"), "3 of 4");
}

TEST_F(ShopTest, ItemsAreNamedByPageAndTakeTheArticlesInOrderAcrossPages) {
    OpenShop();
    std::vector<std::string> keys;
    for (int page = 0; page < kPages; ++page) {
        for (int place = 0; place < kPerPage; ++place) {
            // Articles run on across pages without restarting: page 2, place 1 is entry 2 * 4 + 1
            // = 9.
            const int entry = page * kPerPage + place;
            SCOPED_TRACE(entry);
            lf::ShopItem& item = Item(ItemName(page, place));
            EXPECT_EQ(item.m_prefName, ItemName(page, place));
            EXPECT_EQ(item.m_index, entry);
            EXPECT_EQ(item.m_cost, Article(entry).m_cost);
            EXPECT_EQ(item.m_unlock, Article(entry).m_unlock);
            EXPECT_FALSE(item.m_bought);
            if (page == 0) {
                EXPECT_EQ(Caption(ItemName(page, place)),
                          "Cost: " + std::to_string(Article(entry).m_cost));
            }
            keys.push_back(item.m_prefName);
        }
    }
    // Sorting brings equal keys side by side, so adjacent_find reaching the end means there is no
    // duplicate. Two items sharing a key would be bought together.
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(std::adjacent_find(keys.begin(), keys.end()), keys.end())
        << "purchase keys are unique";
}

TEST_F(ShopTest, TheGridFillsRowsOfItemsPerRow) {
    LoadMenu();
    // The scene's values before the shop first opens, as a designer would set them.
    lf::ShopInventory& shop = Shop();
    // These have to be in place before the press on Shop, because the grid is laid out from them
    // when the shop first opens.
    shop.m_itemsPerRow = 3;
    shop.m_startingCoordinates = {-300.0f, 400.0f};
    shop.m_itemSpacingX = 300.0f;
    shop.m_itemSpacingY_1 = -500.0f;
    Press("MainPanel", "Shop");
    auto at = [&](int place_) {
        return Find("Shelf", ItemName(0, place_))
            ->GetComponent<engine::RectTransform>()
            ->m_anchoredPosition;
    };
    // With three to a row, place 2 is column 2 of row 0, so x = -300 + 2 * 300 = 300 and y stays
    // at 400. Place 3 wraps to column 0 of row 1, so x is back at -300 and y = 400 - 500 = -100.
    EXPECT_FLOAT_EQ(at(2).x, 300.0f);  // column 2 of row 0
    EXPECT_FLOAT_EQ(at(2).y, 400.0f);
    EXPECT_FLOAT_EQ(at(3).x, -300.0f);  // column 0 of row 1
    EXPECT_FLOAT_EQ(at(3).y, -100.0f);
}

TEST_F(ShopTest, OnePageHidesBothArrows) {
    LoadMenu();
    lf::ShopInventory& shop = Shop();
    // Cut down before the shop opens, so the arrows and the counter are worked out from a single
    // group.
    shop.m_group.resize(1);
    Press("MainPanel", "Shop");
    EXPECT_FALSE(Shown("ShopPanel", "Previous"));
    EXPECT_FALSE(Shown("ShopPanel", "Next"));
    EXPECT_EQ(Text("ShopPanel", "Counter"), "1 of 1");
}

TEST_F(ShopTest, ExactlyEnoughCoinsBuysTheArticleAndItsLevelUnlock) {
    // Article 4 on the second page: level 4's.
    const lf::ScienceContent& article = Article(4);
    // Exactly the price, so the test for enough coins must accept equality and leave 0.
    SetCoins(article.m_cost);
    OpenShop();
    Press("ShopPanel", "Next");
    const std::string name = ItemName(1, 0);
    Press("Shelf", name);
    EXPECT_EQ(Coins(), 0);
    // A purchase stores two keys: the item's own, which marks it bought, and the article's unlock
    // key, the same one the science block in the level sets.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("LF_" + name), 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("LF_science4"), 1);
    EXPECT_EQ(Count("purchase"), 1);
    EXPECT_EQ(ShopBalance(), "0");
    EXPECT_TRUE(Item(name).m_bought);
    EXPECT_EQ(Caption(name), article.m_title);
    EXPECT_EQ(Find(name, "Picture")->GetComponent<engine::Image>()->GetSprite(), article.m_image);
    EXPECT_TRUE(ArticleShown()) << "a purchase opens its article";
    EXPECT_EQ(ArticleTitle(), article.m_title);

    // Pressed again, it opens the article and charges nothing.
    Press("ArticleDisplay", "Close");
    EXPECT_FALSE(ArticleShown());
    // Coins are put back so that a second charge would show up; with a balance of 0 there would be
    // nothing to take.
    SetCoins(100);
    Press("Shelf", name);
    EXPECT_TRUE(ArticleShown());
    EXPECT_EQ(Coins(), 100);
    EXPECT_EQ(Count("purchase"), 1);

    // The bought article reads in the level select's science mode once its level is open.
    Press("ArticleDisplay", "Close");
    Press("ShopPanel", "Back");
    // Owning the article does not open its level, so the level's own key is set here before the
    // level select is used.
    engine::PlayerPrefs::SetInt("LF_level4", 1);
    Press("MainPanel", "Science");
    lf::Level& level = *Find("Content", "Level4")->GetComponent<lf::Level>();
    EXPECT_EQ(level.m_text.Get()->GetText(), "Science 4:\n" + article.m_title);
    Press("Content", "Level4");
    EXPECT_TRUE(ArticleShown());
    EXPECT_EQ(ArticleTitle(), article.m_title);
}

// Each card names its article and shows its picture, dimmed with a coin by its price until it
// is the player's.
TEST_F(ShopTest, EachCardShowsItsArticleAndAPriceBesideACoin) {
    // Stored before the shop opens, so place 2 is owned without a purchase, beside place 1, which
    // is bought below. Both ways of owning must look the same.
    engine::PlayerPrefs::SetInt("LF_science2", 1);  // found in play
    SetCoins(100);
    OpenShop();
    Press("Shelf", ItemName(0, 1));  // bought here
    struct Case {
        int m_place;
        bool m_owned;
    };
    for (const Case c : {Case{0, false}, Case{1, true}, Case{2, true}, Case{3, false}}) {
        SCOPED_TRACE(c.m_place);
        const lf::ShopItem& item = Item(ItemName(0, c.m_place));
        const lf::ScienceContent& article = Article(c.m_place);
        ASSERT_NE(item.m_titleText.Get(), nullptr);
        EXPECT_EQ(item.m_titleText.Get()->GetText(), article.m_title);
        const engine::Image& picture = *item.m_image.Get();
        EXPECT_EQ(picture.GetSprite(), article.m_image) << "its own picture, bought or not";
        // Only the alpha tells owned from unowned: the sprite is the same either way, and anything
        // below full opacity counts as dimmed.
        EXPECT_EQ(picture.m_color.a < 1.0f, !c.m_owned) << "dimmed until it is the player's";
        const engine::GameObject& price = *item.m_priceRow.Get();
        EXPECT_EQ(price.ActiveSelf(), !c.m_owned);
        // ActiveSelf reads the coin's own flag, not its parent's, so it holds on owned cards too:
        // the price row is hidden as a whole and the coin within it is left alone.
        EXPECT_TRUE(price.GetTransform().Find("Coin")->GetGameObject().ActiveSelf());
        EXPECT_EQ(item.m_ownedRow.Get()->ActiveSelf(), c.m_owned);
    }
}

// An article found through its level's science block is the player's: the shop shows it owned
// and never sells it. One with no level (the first) stays on sale.
TEST_F(ShopTest, AnArticleFoundInPlayShowsOwnedAndCostsNothing) {
    struct Case {
        int m_article;
        const char* m_found;  // the key the science block set; empty for none
        bool m_owned;
    };
    // Ownership follows the article's own key: finding science1 gives article 1 but leaves article
    // 2 on sale. The second row also covers an item beyond the first page.
    const Case cases[] = {
        {1, "science1", true},
        {4, "science4", true},
        {2, "science1", false},  // another level's find
        {0, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_article);
        // Prefs outlive a reload of the menu, so without this a purchase or find from one case
        // would count as owned in the next.
        engine::PlayerPrefs::DeleteAll();
        if (*c.m_found != 0) {
            engine::PlayerPrefs::SetInt(std::string("LF_") + c.m_found, 1);
        }
        SetCoins(100);
        OpenShop();
        // Turns an article's index back into its shelf spot: article 4 is page 4 / 4 = 1, place 4
        // % 4 = 0, one press of Next away.
        const int page = c.m_article / kPerPage;
        for (int p = 0; p < page; ++p) {
            Press("ShopPanel", "Next");
        }
        const std::string name = ItemName(page, c.m_article % kPerPage);
        EXPECT_EQ(Item(name).m_bought, c.m_owned);
        const lf::ScienceContent& article = Article(c.m_article);
        EXPECT_EQ(Caption(name),
                  c.m_owned ? article.m_title : "Cost: " + std::to_string(article.m_cost));
        Press("Shelf", name);
        EXPECT_TRUE(ArticleShown());
        EXPECT_EQ(ArticleTitle(), article.m_title);
        EXPECT_EQ(Coins(), c.m_owned ? 100 : 100 - article.m_cost);
        EXPECT_EQ(Count("purchase"), c.m_owned ? 0 : 1);
        // The purchase counts above are absolute, 0 or 1, so the sounds of this case must be gone
        // before the next.
        m_audio.ClearRecords();
    }
}

TEST_F(ShopTest, OneCoinShortWarnsAndChangesNothing) {
    const int cost = Article(0).m_cost;
    // The nearest balance that must be refused; together with the purchase at the exact price it
    // pins both sides of the limit.
    SetCoins(cost - 1);
    OpenShop();
    const std::string name = ItemName(0, 0);
    engine::Animator& warning = *Find("ShopPanel", "Warning")->GetComponent<engine::Animator>();
    EXPECT_FALSE(warning.GetBool("Faded"));
    Press("Shelf", name);
    EXPECT_EQ(Count("error"), 1);
    EXPECT_EQ(Count("purchase"), 0);
    EXPECT_TRUE(warning.GetBool("Faded")) << "the warning runs";
    EXPECT_EQ(Coins(), cost - 1);
    // Checks that the key is absent, not just 0, so a refused purchase leaves no trace in the
    // store.
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("LF_" + name));
    EXPECT_FALSE(Item(name).m_bought);
    EXPECT_EQ(Caption(name), "Cost: " + std::to_string(cost));
    EXPECT_FALSE(ArticleShown());
    // A second press while it runs starts it again; once it has run, it is ready for the next.
    Tick(20);
    Press("Shelf", name);
    EXPECT_EQ(Count("error"), 2);
    // Being back in "In" shows that the second press restarted the animation and did not wait for
    // the first run to end.
    EXPECT_EQ(warning.CurrentState(), "In");
    // Long enough for the restarted warning to finish. Faded must then be false again, or the next
    // refusal would not find it ready.
    Tick(180);
    EXPECT_FALSE(warning.GetBool("Faded"));
    EXPECT_EQ(warning.CurrentState(), "Hidden");
}

TEST_F(ShopTest, ABoughtItemShowsItsTitleAtOnceAfterTheMenuReloads) {
    SetCoins(500);
    OpenShop();
    Press("Shelf", ItemName(0, 1));
    // The reload builds new shop objects, so what they show can only come from the store. Item
    // references taken before it must not be used afterwards.
    Rt().LoadSceneNow(Rt().SceneIndex("LF_MainMenu"));
    Tick();
    Press("MainPanel", "Shop");
    EXPECT_TRUE(Item(ItemName(0, 1)).m_bought);
    EXPECT_EQ(Caption(ItemName(0, 1)), Article(1).m_title);
    EXPECT_FALSE(Item(ItemName(0, 2)).m_bought);
}

TEST_F(ShopTest, TheMenuOpensOnTheShopWhenAskedBeforeItLoads) {
    // Called with no menu loaded yet, so the request has to be held outside the scene and picked
    // up when the menu starts.
    lf::SetShop::SetShopOpen();
    LoadMenu();
    Tick();
    EXPECT_TRUE(Shown("MenuCanvas", "ShopPanel"));
    EXPECT_FALSE(Shown("MenuCanvas", "MainPanel"));
    Press("ShopPanel", "Back");
    EXPECT_TRUE(Shown("MenuCanvas", "MainPanel"));
}

TEST_F(ShopTest, TheCreditLineIsWrappedInTheCreditColourAndASmallerSize) {
    LoadMenu();
    lf::SciencePiece& piece = Piece();
    piece.m_description.Get()->m_fontSize = 30.0f;
    // Taken off the description's font size, not used as the size itself: 30 - 8 = 22 in the
    // markup below.
    piece.m_creditSize = 8;
    piece.m_creditColor = engine::Color::FromBytes(255, 0, 0);
    const lf::ScienceContent& article = Article(3);
    piece.SetAndDisplay(3);
    EXPECT_EQ(piece.m_description.Get()->GetText(), article.m_description +
                                                        "\n\n<color=#FF0000><size=22>" +
                                                        article.m_license + "</size></color>");
    EXPECT_EQ(ArticleTitle(), article.m_title);
    EXPECT_EQ(piece.m_image.Get()->GetSprite(), article.m_image);
    // An empty credit line still leaves the breaks and an empty span.
    lf::ScienceManager::Instance->m_content[3].m_license.clear();
    piece.SetAndDisplay(3);
    EXPECT_EQ(piece.m_description.Get()->GetText(),
              article.m_description + "\n\n<color=#FF0000><size=22></size></color>");
    // CreditLine takes the final size and subtracts nothing, so 31 stays 31. The colour is written
    // as two upper-case hex digits a channel: 18, 171 and 205 give 12, AB and CD.
    EXPECT_EQ(lf::SciencePiece::CreditLine("x", engine::Color::FromBytes(18, 171, 205), 31),
              "\n\n<color=#12ABCD><size=31>x</size></color>");
}

TEST_F(ShopTest, ALongArticleScrollsAndTheNextOneOpensAtItsTop) {
    LoadMenu();
    // Made short so that it surely fits; otherwise the last check, that no bar is shown, would
    // depend on the real article's length.
    lf::ScienceManager::Instance->m_content[1].m_description = "A line.";
    std::string& text = lf::ScienceManager::Instance->m_content[2].m_description;
    for (int i = 0; i < 4; ++i) {
        // Each pass doubles the text with a blank line between the halves, so four passes give 16
        // copies. The right-hand side is built in full before it is appended, so adding the string
        // to itself is well defined.
        text += "\n\n" + text;
    }
    lf::SciencePiece& piece = Piece();
    piece.SetAndDisplay(2);
    // Lets a frame pass so the new text is laid out before the scroll bar and position are read.
    Tick();
    EXPECT_TRUE(Shown("ArticleDisplay", "ScrollBar"));
    // Held down, the down key reads on through the text.
    engine::InputEvent key;
    key.m_type = engine::InputEvent::Type::KeyDown;
    key.m_key = engine::Key::Down;
    engine::Input::Queue(key);
    Tick(10);
    // 1 is the top of the text, so anything below it means the page has moved down.
    EXPECT_LT(piece.m_scroll.Get()->GetNormalizedPosition(), 1.0f);
    // The key must be released before the next article opens, or it would go on scrolling and
    // spoil the check that the article starts at its top.
    key.m_type = engine::InputEvent::Type::KeyUp;
    engine::Input::Queue(key);
    Tick();
    piece.SetAndDisplay(1);
    Tick();
    EXPECT_FLOAT_EQ(piece.m_scroll.Get()->GetNormalizedPosition(), 1.0f);
    EXPECT_FALSE(Shown("ArticleDisplay", "ScrollBar")) << "a text that fits shows no bar";
}

TEST_F(ShopTest, MusicPlaysAtHalfVolumeWhileAnArticleIsOpen) {
    LoadMenu();
    engine::AudioSource& music = *lf::MusicManager::Instance->m_audio.Get();
    // Neither 1 nor 0.5, so the checks can tell fixed volumes from scaled ones: opening sets 0.5,
    // not half of 0.8, and closing sets 1.0 without returning to 0.8.
    music.SetVolume(0.8f);
    Piece().SetAndDisplay(0);
    EXPECT_FLOAT_EQ(music.m_volume, 0.5f);
    Press("ArticleDisplay", "Close");
    EXPECT_FALSE(ArticleShown());
    EXPECT_FLOAT_EQ(music.m_volume, 1.0f);
}

}  // namespace
