/*
 * Builds the shop screen, plus two coin displays that other screens can place on panels of their
 * own. The shop's wording and pages are read from a data file, cut back to the articles that
 * exist, and handed to a ShopInventory on the shelf together with a template for building one
 * card. Cards, arrows and the warning reach their components through handles that are checked on
 * use, so a late click or animation callback does nothing once its target is gone. While the
 * screen is up, a small component on the card trades picture height for title height. The shop
 * panel is returned inactive, so the caller has to activate it to show it.
 */
#include "scenes/ShopPanel.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/DataFile.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "lumenfold/effects/PageCount.h"
#include "lumenfold/shop/CoinAward.h"
#include "lumenfold/shop/CurrencyCount.h"
#include "lumenfold/shop/ScienceManager.h"
#include "lumenfold/shop/SciencePiece.h"
#include "lumenfold/shop/ShopInventory.h"
#include "lumenfold/shop/ShopItem.h"
#include "scenes/MenuUi.h"
#include "scenes/UiBuild.h"

namespace scenes {
namespace {

// Scene values, in reference units (1080 x 1920) and seconds.
constexpr float kHeaderY = -120.0f;  // centre of the header row below the top
constexpr float kTitleY = -235.0f;   // the page's title under it
// A 460 x 600 card on the 500 x 640 steps below leaves 40 units between neighbours both ways, so a
// larger card needs larger steps.
constexpr engine::Vec2 kItemSize{460.0f, 600.0f};
constexpr engine::Vec2 kPictureSize{420.0f, 300.0f};  // the articles' pictures are wide
constexpr float kItemLabelSize = 44.0f;
constexpr float kItemTitleSize = 40.0f;
constexpr float kItemTitleMinSize = 30.0f;
constexpr float kRowHeight = 70.0f;
constexpr float kRowIcon = 58.0f;
constexpr float kRowIconX = 96.0f;  // the coin's or check's centre left of the card's middle
constexpr int kItemsPerRow = 2;
constexpr float kSpacingX = 500.0f;
constexpr float kSpacingY = -640.0f;
// Two columns then centre on -250 and 250. Two rows centre on 305 and -335, so on a 1920 high
// screen the cards run from 355 below the top to 325 above the bottom, clear of the page title and
// the arrows. A third row would run into the footer.
constexpr engine::Vec2 kFirstItem{-250.0f, 305.0f};  // from the panel's centre
constexpr float kFooterY = 170.0f;                   // centre of the arrows above the bottom
constexpr float kArrowSize = 150.0f;
constexpr float kArrowX = 330.0f;
constexpr engine::Vec2 kBalanceSize{280.0f, 110.0f};
constexpr engine::Vec2 kWarningSize{760.0f, 150.0f};
// In, hold and out add up to 1.8 seconds for one showing of the warning.
constexpr float kWarningIn = 0.2f;
constexpr float kWarningHold = 1.3f;
constexpr float kWarningOut = 0.3f;

constexpr engine::Color kWash = engine::Color::FromBytes(16, 34, 60, 236);
constexpr engine::Color kTitle = engine::Color::FromBytes(255, 255, 255);
constexpr engine::Color kPageTitle = engine::Color::FromBytes(196, 218, 236);
constexpr engine::Color kOwned = engine::Color::FromBytes(46, 140, 80);

// What the data file supplies. A default one, with empty texts and no pages, stands for a file
// that could not be loaded.
struct ShopData {
    std::string m_heading;
    std::string m_warning;
    std::string m_owned;
    std::vector<lf::ButtonGroup> m_pages;
};

// Reads the texts first, then the pages in file order, and last compares the summed page sizes
// with the article table. Problems in the content are logged and the result is still returned, so
// the panel can be built whatever the file holds.
ShopData ReadShop() {
    ShopData out;
    const std::string path = engine::DataPath("shop.toml");
    const std::optional<engine::DataFile> file = engine::DataFile::Load(path);
    // This return comes before the checks below, so the warning about a shop without pages is not
    // logged here for a file that failed to load.
    if (!file.has_value()) {
        return out;
    }
    out.m_heading = file->GetString("heading", "");
    out.m_warning = file->GetString("warning", "");
    out.m_owned = file->GetString("owned", "");
    int items = 0;
    // Pages are numbered from 0, so the first one's values are read from "page.0.title" and
    // "page.0.size". A missing size counts as 0 items.
    for (int i = 0; i < file->Count("page"); ++i) {
        const std::string key = "page." + std::to_string(i) + ".";
        lf::ButtonGroup page;
        page.m_category = file->GetString(key + "title", "");
        page.m_categorySize = file->GetInt(key + "size", 0);
        // Compares with the pages already accepted, before this one is added, so a page is not
        // matched against itself. A duplicate is reported but kept.
        for (const lf::ButtonGroup& other : out.m_pages) {
            if (other.m_category == page.m_category) {
                engine::LogWarning(path + ": two pages are called \"" + page.m_category +
                                   "\"; their items would share purchase keys");
            }
        }
        items += page.m_categorySize;
        out.m_pages.push_back(std::move(page));
    }
    const int articles = static_cast<int>(lf::ScienceManager::Articles().size());
    if (items > articles) {
        // Items past the table would sell nothing; the last pages are cut back to fit.
        engine::LogWarning(path + ": " + std::to_string(items) + " items for " +
                           std::to_string(articles) +
                           " articles; the pages are cut to the articles");
        // Hands the articles out in page order. With 10 articles and three pages of 4, left goes
        // 10, 6, 2 and the sizes become 4, 4 and 2. A page reached when nothing is left stays in
        // the list with size 0.
        int left = articles;
        for (lf::ButtonGroup& page : out.m_pages) {
            // The outer max turns a negative size from the file into 0, which also keeps left from
            // growing on the next line.
            page.m_categorySize = std::max(0, std::min(page.m_categorySize, left));
            left -= page.m_categorySize;
        }
    }
    if (out.m_pages.empty()) {
        engine::LogWarning(path + ": the shop has no pages");
    }
    return out;
}

// Shrinks m_yielder (keeping its top edge and shape) by as much as m_grower has grown.
class GiveWay : public engine::Component {
public:
    engine::Handle<engine::RectTransform> m_grower;
    engine::Handle<engine::RectTransform> m_yielder;
    // The grower's height at which the yielder has its full size; growth is measured from here.
    float m_growerHeight = 0.0f;
    // The yielder's full size. Its height must not be 0, as Update divides by it.
    engine::Vec2 m_yielderSize;

    // Works from the stored full size rather than the current one, so running again with the same
    // grower changes nothing, and the yielder gets its size back when the grower shrinks.
    void Update() override {
        const engine::RectTransform* grower = m_grower.Get();
        engine::RectTransform* yielder = m_yielder.Get();
        if (grower == nullptr || yielder == nullptr) {
            return;
        }
        // A grower below its starting height counts as not grown, so the yielder does not exceed
        // its full size.
        const float grown = std::max(0.0f, grower->m_sizeDelta.y - m_growerHeight);
        const float height = std::max(0.0f, m_yielderSize.y - grown);
        // Distance from the parent's top edge down to the yielder's, assuming a top anchor and a
        // centred position. It has to be read before the size changes below. For the card's
        // picture at y -170 and 300 high it is 20; with the title grown by 50 the picture becomes
        // 350 x 250 and moves to y -145, which again gives 20 on the next update.
        const float top = -yielder->m_anchoredPosition.y - yielder->m_sizeDelta.y * 0.5f;
        yielder->m_sizeDelta = {m_yielderSize.x * height / m_yielderSize.y, height};
        yielder->m_anchoredPosition.y = -(top + height * 0.5f);
    }
};

// The title takes a third line at a large text size from the picture above it.
void TitleOverPicture(engine::GameObject& item_, engine::Text& title_, engine::Image& picture_,
                      float titleHeight_) {
    // Lets the title's box follow its text; GiveWay then reacts to the height that box ends up
    // with.
    FitBoxToText(title_);
    auto& giveWay = *item_.AddComponent<GiveWay>();
    // The box to watch is the rect around the label, one level above the text's own object.
    giveWay.m_grower =
        title_.GetTransform().Parent()->GetGameObject().GetComponent<engine::RectTransform>();
    giveWay.m_yielder = picture_.GetGameObject().GetComponent<engine::RectTransform>();
    giveWay.m_growerHeight = titleHeight_;
    giveWay.m_yielderSize = kPictureSize;
}

// A card per article: its picture (dimmed until bought) and title, then its price beside a
// coin, or a check once it is the player's.
engine::Template ItemTemplate(const std::string& owned_) {
    // Loaded once here and shared by the cards, instead of being made again for each card built.
    const engine::SpritePtr unbought = engine::MakeSprite("art/shop/item_locked.svg");
    // Both captures are copies because the builder can run after this function has returned, and
    // owned_ refers to a string belonging to the caller.
    return {"ShopItem", [unbought, owned_](engine::GameObject& root_) {
                engine::Runtime& runtime = *engine::Runtime::Instance;
                auto& rect = *root_.AddComponent<engine::RectTransform>();
                rect.m_anchorMin = rect.m_anchorMax = {0.5f, 0.5f};
                rect.m_sizeDelta = kItemSize;
                auto& card = *root_.AddComponent<engine::Image>();
                card.m_color = ui::kCard;
                card.m_cornerRadius = kItemSize.x * 0.08f;
                card.m_shadow = 12.0f;
                auto& button = *root_.AddComponent<engine::Button>();
                button.m_pressedScale = 0.97f;
                // The offset is to the picture's centre: 20 of margin plus half of 300 puts it 170
                // below the card's top.
                auto& picture = *AddRect(runtime, root_, "Picture", {0.5f, 1.0f}, kPictureSize,
                                         {0.0f, -(20.0f + kPictureSize.y * 0.5f)})
                                     .AddComponent<engine::Image>();
                picture.m_preserveAspect = true;
                // The picture, coin and check do not take pointer hits, which leaves presses to
                // the button on the card's root.
                picture.m_raycastTarget = false;
                // The price row comes first: its label is the item's own text.
                const float rowWidth = kItemSize.x - 40.0f;
                engine::GameObject& price =
                    AddRect(runtime, root_, "Price", {0.5f, 0.0f}, {rowWidth, kRowHeight},
                            {0.0f, 14.0f + kRowHeight * 0.5f});
                auto& coin = *AddRect(runtime, price, "Coin", {0.5f, 0.5f}, {kRowIcon, kRowIcon},
                                      {-kRowIconX, 0.0f})
                                  .AddComponent<engine::Image>();
                coin.SetSprite(engine::MakeSprite("art/icon_coin.svg"));
                coin.m_preserveAspect = true;
                coin.m_raycastTarget = false;
                // Starts 12 units right of the coin and fills the rest of the row. The row is 420
                // wide, so the width is 210 + 96 - 29 = 277 and the centre 83.5, which puts the
                // left edge at -55 against the coin's right edge at -67. The owned row repeats
                // this sum so that both texts line up.
                engine::GameObject& captionRect =
                    AddRect(runtime, price, "Caption", {0.5f, 0.5f},
                            {rowWidth * 0.5f + kRowIconX - kRowIcon * 0.5f, kRowHeight},
                            {(rowWidth * 0.5f + kRowIconX - kRowIcon * 0.5f) * 0.5f - kRowIconX +
                                 kRowIcon * 0.5f + 12.0f,
                             0.0f});
                AddLabel(runtime, captionRect, "", kItemLabelSize, ui::kTextDark,
                         engine::TextAlign::MiddleLeft, true)
                    .m_wrap = false;
                FitBoxToText(*captionRect.GetComponentInChildren<engine::Text>());
                // Takes exactly the same place as the price row, so the two must not show
                // together.
                engine::GameObject& owned =
                    AddRect(runtime, root_, "Owned", {0.5f, 0.0f}, {rowWidth, kRowHeight},
                            {0.0f, 14.0f + kRowHeight * 0.5f});
                auto& check = *AddRect(runtime, owned, "Check", {0.5f, 0.5f}, {kRowIcon, kRowIcon},
                                       {-kRowIconX, 0.0f})
                                   .AddComponent<engine::Image>();
                check.SetSprite(engine::MakeSprite("art/menu/icon_check.svg"));
                check.m_preserveAspect = true;
                check.m_raycastTarget = false;
                check.m_color = kOwned;
                engine::GameObject& ownedRect =
                    AddRect(runtime, owned, "Label", {0.5f, 0.5f},
                            {rowWidth * 0.5f + kRowIconX - kRowIcon * 0.5f, kRowHeight},
                            {(rowWidth * 0.5f + kRowIconX - kRowIcon * 0.5f) * 0.5f - kRowIconX +
                                 kRowIcon * 0.5f + 12.0f,
                             0.0f});
                AddLabel(runtime, ownedRect, owned_, kItemLabelSize, kOwned,
                         engine::TextAlign::MiddleLeft, true)
                    .m_wrap = false;
                FitBoxToText(*ownedRect.GetComponentInChildren<engine::Text>());
                // A new card starts with its price row showing.
                owned.SetActive(false);
                // What the picture, the price row and 40 units of margins leave: 600 - 300 - 40 -
                // 70 = 190. The title then spans 84 to 274 above the card's bottom and the picture
                // ends at 280, so there are just 6 units between them before the title has to
                // push.
                const float titleHeight = kItemSize.y - kPictureSize.y - 40.0f - kRowHeight;
                engine::GameObject& titleRect =
                    AddRect(runtime, root_, "Title", {0.5f, 0.0f}, {rowWidth, titleHeight},
                            {0.0f, 14.0f + kRowHeight + titleHeight * 0.5f});
                engine::Text& title =
                    AddLabel(runtime, titleRect, "", kItemTitleSize, ui::kTextDark,
                             engine::TextAlign::MiddleCenter, true);
                title.m_lineSpacing = 1.0f;
                title.m_maxLines = 2;
                title.m_minFontSize = kItemTitleMinSize;
                // Takes the same titleHeight the box was built with; a different value would make
                // the picture shrink too early or too late.
                TitleOverPicture(root_, title, picture, titleHeight);
                auto& item = *root_.AddComponent<lf::ShopItem>();
                item.m_unboughtImage = unbought;
                // The button holds a handle instead of the item's address, so a click after the
                // item is gone is ignored.
                button.AddClickAction([handle = engine::Handle<lf::ShopItem>(&item)] {
                    if (lf::ShopItem* i = handle.Get()) {
                        i->Activate();
                    }
                });
            }};
}

// Pops in, holds, fades out; "Faded" is true from the start until it has faded.
engine::AnimatorControllerPtr WarningController() {
    // A showing runs In, Hold, Out, each moving on when its time is up. Show enters In from any
    // state, so a second warning during the first starts over. Out waits for Faded to turn false
    // before it goes to Hidden; if it went there with Faded still true, the first transition would
    // start the warning again at once.
    return engine::AnimatorBuilder()
        .State("Hidden")
        .Alpha(0.0f, 0.0f)
        .State("In", kWarningIn)
        .Alpha(0.0f, 1.0f, engine::Ease::Out)
        .Scale(0.85f, 1.0f, engine::Ease::Out)
        .State("Hold", kWarningHold)
        .Alpha(1.0f, 1.0f)
        .State("Out", kWarningOut)
        .Alpha(1.0f, 0.0f, engine::Ease::InOut)
        .Transition("Hidden", "In")
        .WhenBool("Faded", true)
        .Transition("*", "In")
        .WhenTrigger("Show")
        .Transition("In", "Hold")
        .AtEnd()
        .Transition("Hold", "Out")
        .AtEnd()
        .Transition("Out", "Hidden")
        .AtEnd()
        .WhenBool("Faded", false)
        .Build();
}

// Builds the warning at the panel's centre, invisible, with its animator and WarningText on the
// plate's own object.
engine::GameObject& AddWarning(engine::Runtime& runtime_, engine::GameObject& panel_,
                               const std::string& text_) {
    engine::Image& plate =
        AddPanel(runtime_, panel_, "Warning", {0.5f, 0.5f}, kWarningSize, {0.0f, 0.0f}, ui::kRed);
    plate.m_cornerRadius = kWarningSize.y * 0.5f;
    plate.m_shadow = 16.0f;
    plate.m_raycastTarget = false;
    // The plate and its label both start at alpha 0, so neither shows before the animator has set
    // a value.
    plate.m_color.a = 0.0f;
    engine::GameObject& o = plate.GetGameObject();
    AddLabel(runtime_, o, text_, ui::kMenuLabelSize, kTitle, engine::TextAlign::MiddleCenter, true)
        .m_color.a = 0.0f;
    auto& animator = *o.AddComponent<engine::Animator>();
    // The label is a child of the plate and has to fade and scale along with it.
    animator.m_includeChildren = true;
    animator.SetController(WarningController());
    auto& warning = *o.AddComponent<lf::WarningText>();
    // Reports the end of the fade to WarningText. The name compared must match the "Out" state in
    // WarningController, or the callback would never act; the ends of the other states are
    // ignored.
    animator.m_onStateFinished =
        [handle = engine::Handle<lf::WarningText>(&warning)](const std::string& state_) {
            if (lf::WarningText* w = handle.Get(); w != nullptr && state_ == "Out") {
                w->DisableAnimation();
            }
        };
    return o;
}

}  // namespace

// A pill with the coin on the left and the count on the right, placed by its centre relative to
// anchor_. It returns the plate's object.
engine::GameObject& AddCoinBalance(engine::Runtime& runtime_, engine::GameObject& parent_,
                                   engine::Vec2 anchor_, engine::Vec2 position_) {
    engine::Image& plate =
        AddPanel(runtime_, parent_, "Balance", anchor_, kBalanceSize, position_, ui::kCaptionPlate);
    plate.m_cornerRadius = kBalanceSize.y * 0.5f;
    plate.m_raycastTarget = false;
    engine::GameObject& o = plate.GetGameObject();
    auto& coin = *AddRect(runtime_, o, "Coin", {0.0f, 0.5f}, {80.0f, 80.0f}, {62.0f, 0.0f})
                      .AddComponent<engine::Image>();
    coin.SetSprite(engine::MakeSprite("art/icon_coin.svg"));
    coin.m_preserveAspect = true;
    coin.m_raycastTarget = false;
    // The count's box is 150 wide and ends 26 short of the plate's right edge. That has it begin
    // 104 from the left, just past the coin, which ends at 102.
    engine::GameObject& countRect =
        AddRect(runtime_, o, "Count", {1.0f, 0.5f}, {kBalanceSize.x - 130.0f, kBalanceSize.y},
                {-(kBalanceSize.x - 130.0f) * 0.5f - 26.0f, 0.0f});
    engine::Text& count = AddLabel(runtime_, countRect, "0", ui::kMenuLabelSize, kTitle,
                                   engine::TextAlign::MiddleRight, true);
    // Without wrapping, a long balance stays on one line.
    count.m_wrap = false;
    count.GetGameObject().AddComponent<lf::CurrencyCount>();
    return o;
}

// top_ is measured from the panel's top to the middle of the line, not to its upper edge: with
// 300, the 64 high box covers 268 to 332. The text starts empty and CoinAwardLine sits on the
// text's own object.
void AddWinCoinLine(engine::Runtime& runtime_, engine::GameObject& panel_, float top_) {
    engine::GameObject& rect =
        AddRect(runtime_, panel_, "Coins", {0.5f, 1.0f}, {700.0f, 64.0f}, {0.0f, -top_});
    engine::Text& line =
        AddLabel(runtime_, rect, "", 42.0f, ui::kCoinText, engine::TextAlign::MiddleCenter, true);
    line.m_wrap = false;
    line.GetGameObject().AddComponent<lf::CoinAwardLine>();
}

// Creates the shelf, header, footer and warning in that order, which also decides what draws over
// what, and gives ShopInventory its title, arrows and page counter as they are made. piece_ is
// passed on by address, not copied.
engine::GameObject& BuildShopPanel(engine::Runtime& runtime_, engine::GameObject& canvas_,
                                   lf::SciencePiece& piece_, std::function<void()> back_) {
    const ShopData data = ReadShop();
    engine::GameObject& wash = AddModalWash(runtime_, canvas_, "ShopPanel", kWash);

    // The items hang from the shelf, so the warning made after it draws over them.
    engine::GameObject& shelf = AddRect(runtime_, wash, "Shelf", {0.5f, 0.5f}, {1080.0f, 1920.0f});
    // Replaces the fixed size given above, so the shelf follows the wash on screens of other
    // shapes.
    shelf.GetComponent<engine::RectTransform>()->Stretch();
    auto& shop = *shelf.AddComponent<lf::ShopInventory>();
    shop.m_group = data.m_pages;
    shop.m_shopItem = ItemTemplate(data.m_owned);
    shop.m_startingCoordinates = kFirstItem;
    shop.m_itemsPerRow = kItemsPerRow;
    shop.m_itemSpacingX = kSpacingX;
    shop.m_itemSpacingY_1 = kSpacingY;
    shop.m_sciencePiece = &piece_;

    engine::GameObject& header =
        AddRect(runtime_, wash, "Header", {0.5f, 1.0f}, {1080.0f, 200.0f}, {0.0f, kHeaderY});
    engine::Button& back =
        AddRoundButton(runtime_, header, "Back", {0.0f, 0.5f}, 130.0f, {110.0f, 0.0f}, ui::kSlate,
                       "art/menu/icon_back.svg", "", kTitle, std::move(back_));
    back.m_cancel = true;
    // One header: the shop's name as the screen's title, the page's season under it.
    engine::Text& heading =
        AddTextRect(runtime_, header, "Heading", {0.5f, 0.5f}, {440.0f, 120.0f}, {0.0f, 0.0f},
                    data.m_heading, ui::kMenuTitleSize, kTitle, true);
    // The heading's box covers 320 to 760 of the 1080 wide header, and the balance begins at 760.
    // Widening either one makes them overlap, and a name too long for the box is not wrapped.
    heading.m_wrap = false;
    shop.m_title = &AddTextRect(runtime_, wash, "Title", {0.5f, 1.0f}, {1000.0f, 90.0f},
                                {0.0f, kTitleY}, "", ui::kMenuLabelSize, kPageTitle, true);
    AddCoinBalance(runtime_, header, {1.0f, 0.5f}, {-kBalanceSize.x * 0.5f - 40.0f, 0.0f});

    engine::GameObject& footer =
        AddRect(runtime_, wash, "Footer", {0.5f, 0.0f}, {1080.0f, 200.0f}, {0.0f, kFooterY});
    // Both arrows capture this handle by value, as they outlive this call.
    const engine::Handle<lf::ShopInventory> handle = &shop;
    engine::Button& previous =
        AddRoundButton(runtime_, footer, "Previous", {0.5f, 0.5f}, kArrowSize, {-kArrowX, 0.0f},
                       ui::kBlue, "art/shop/arrow_left.svg", "", kTitle, [handle] {
                           if (lf::ShopInventory* s = handle.Get()) {
                               // True pages backwards, false forwards.
                               s->NewPage(true);
                           }
                       });
    engine::Button& next =
        AddRoundButton(runtime_, footer, "Next", {0.5f, 0.5f}, kArrowSize, {kArrowX, 0.0f},
                       ui::kBlue, "art/icon_next.svg", "", kTitle, [handle] {
                           if (lf::ShopInventory* s = handle.Get()) {
                               s->NewPage(false);
                           }
                       });
    // The arrows exist only now, so the shop gets them after the rest of its settings.
    shop.m_previousArrow = &previous.GetGameObject();
    shop.m_nextArrow = &next.GetGameObject();
    // The counter reaches 180 either side of the middle and the arrows begin at 255, which leaves
    // 75 free on both sides.
    engine::Text& counter = AddTextRect(runtime_, footer, "Counter", {0.5f, 0.5f}, {360.0f, 100.0f},
                                        {0.0f, 0.0f}, "", ui::kMenuLabelSize, kTitle, true);
    shop.m_pageCount = counter.GetGameObject().AddComponent<lf::PageCount>();

    AddWarning(runtime_, wash, data.m_warning);
    // Hidden last, once everything is built and connected.
    wash.SetActive(false);
    return wash;
}

}  // namespace scenes
