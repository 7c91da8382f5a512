#include "scenes/MenuScene.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/platform/Application.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiNavigation.h"
#include "lumenfold/config/CheckUnlocked.h"
#include "lumenfold/config/GameTexts.h"
#include "lumenfold/config/Globals.h"
#include "lumenfold/config/Progress.h"
#include "lumenfold/config/SceneNames.h"
#include "lumenfold/effects/ScreenFade.h"
#include "lumenfold/endless/DailyRun.h"
#include "lumenfold/endless/EndlessManager.h"
#include "lumenfold/menus/LevelManager.h"
#include "lumenfold/menus/LevelSelect.h"
#include "lumenfold/menus/MenuBack.h"
#include "lumenfold/menus/SetShop.h"
#include "lumenfold/menus/SettingsMenu.h"
#include "lumenfold/play/LevelData.h"
#include "lumenfold/scores/DailyTable.h"
#include "lumenfold/scores/HighScoreManager.h"
#include "lumenfold/scores/NameEntry.h"
#include "lumenfold/shop/SciencePiece.h"
#include "scenes/ArticleDisplay.h"
#include "scenes/CodePanel.h"
#include "scenes/EditorScene.h"
#include "scenes/HowToPlayPanel.h"
#include "scenes/MenuUi.h"
#include "scenes/SceneBasics.h"
#include "scenes/SettingsPanels.h"
#include "scenes/ShopPanel.h"
#include "scenes/StoryScreen.h"
#include "scenes/UiBuild.h"

namespace scenes {
namespace {

// Scene values: reference units (1080 x 1920) and seconds.
constexpr int kMenuTrack = 0;
constexpr int kLevelCount = lf::LevelData::kStoryLevelCount;
constexpr float kMainButtonWidth = 620.0f;
constexpr float kMainButtonHeight = 168.0f;
constexpr float kMainStep = 190.0f;
constexpr float kLevelButtonWidth = 960.0f;
constexpr float kLevelButtonHeight = 200.0f;
constexpr float kLevelStep = 228.0f;
constexpr float kCodeRowHeight = 170.0f;
constexpr float kBadgeSize = 130.0f;
constexpr float kLevelLabelLeft = 200.0f;  // from the button's left, past the number badge
constexpr float kLevelMarkInset = 95.0f;   // the lock's or won seal's centre from the right
constexpr float kLevelMarkSize = 104.0f;
constexpr float kLevelMarkY = 16.0f;  // the won seal sits a little high, its stars under it
constexpr float kLevelStar = 38.0f;
constexpr float kLevelStarGap = 40.0f;
constexpr float kLevelLabelWidth =
    kLevelButtonWidth - kLevelLabelLeft - kLevelMarkInset - kLevelMarkSize * 0.5f - 30.0f;
constexpr float kLevelLabelSize = 48.0f;
constexpr float kLevelLabelMinSize = 34.0f;
constexpr float kLevelFirstY = -130.0f;  // the first button's centre below the list's top
constexpr float kHeaderHeight = 260.0f;
constexpr float kMoonSize = 150.0f;
constexpr float kMoonX = -390.0f;    // from the middle
constexpr float kMoonDrop = 110.0f;  // its centre below the top, over the title's box
// Winning the last story level sets it.
constexpr const char* kEndlessKey = lf::Progress::kEndlessKey;

constexpr engine::Color kLevelWash = engine::Color::FromBytes(16, 34, 60, 236);
constexpr engine::Color kTitleColor = engine::Color::FromBytes(255, 255, 255);
constexpr engine::Color kFadeColor = engine::Color::FromBytes(10, 20, 36);
constexpr engine::Color kWonGold = engine::Color::FromBytes(232, 168, 40);
constexpr engine::Color kStarLit = engine::Color::FromBytes(255, 214, 90);
constexpr engine::Color kStarDim = engine::Color::FromBytes(255, 255, 255, 70);

// Passes on the reference that Get returns without copying it, so the string stays owned by
// GameTexts.
const std::string& T(const char* key_) {
    return lf::GameTexts::Get(key_);
}

// Adds a purely decorative picture. size_ is the box it is fitted into, since the art's own
// proportions are kept. It takes no pointer input, which matters for the locks laid over buttons:
// a press there must still reach the button underneath.
engine::Image& AddPicture(engine::Runtime& runtime_, engine::GameObject& parent_,
                          const std::string& name_, const std::string& art_, engine::Vec2 anchor_,
                          engine::Vec2 size_, engine::Vec2 position_) {
    auto& image =
        *AddRect(runtime_, parent_, name_, anchor_, size_, position_).AddComponent<engine::Image>();
    image.SetSprite(engine::MakeSprite(art_));
    image.m_preserveAspect = true;
    image.m_raycastTarget = false;
    return image;
}

// The winter sky and hills the whole menu sits on; it covers any window shape. The art is
// 9:16: a taller window crops its sides, a wider one shows it whole, ground and all, with
// mirrored copies beside it, alternately flipped so every seam joins an edge to its mirror.
void AddBackdrop(engine::Runtime& runtime_, engine::GameObject& canvas_) {
    const engine::Rect view = engine::Canvas::RectFor(engine::Canvas::kReferenceResolution);
    const float height = view.height;
    const float width = height * 100.0f / 178.0f;
    // Enough copies each side for the view, overlapping a hair so no seam of the clear shows.
    const int copies = static_cast<int>(std::ceil((view.width / width - 1.0f) * 0.5f));
    for (int i = -copies; i <= copies; ++i) {
        const bool mirrored = i % 2 != 0;
        engine::GameObject& back =
            AddRect(runtime_, canvas_, i == 0 ? "Backdrop" : "BackdropSide", {0.5f, 0.5f},
                    {width + 2.0f, height}, {static_cast<float>(i) * width, 0.0f});
        auto& image = *back.AddComponent<engine::Image>();
        image.SetSprite(engine::MakeSprite(mirrored ? "art/menu/menu_background_mirrored.svg"
                                                    : "art/menu/menu_background.svg"));
        image.m_cornerRadius = 0.0f;
        image.m_raycastTarget = false;
    }
}

struct MenuParts {
    engine::Handle<engine::GameObject> m_main;
    engine::Handle<engine::GameObject> m_levels;
    engine::Handle<engine::GameObject> m_shop;
    engine::Handle<engine::GameObject> m_code;
    engine::Handle<lf::LevelSelect> m_select;
};

// Shared by the controls, which are made before some of the parts they open.
using PartsPtr = std::shared_ptr<MenuParts>;

// Opens the level list in the mode asked for.
std::function<void()> OpenLevels(const PartsPtr& parts_, bool science_) {
    // Captures the shared record, not the handles in it: when BuildMain calls this, m_levels and
    // m_select are still empty and a copy of them would stay so.
    return [parts = parts_, science_] {
        const MenuParts& parts_ = *parts;
        lf::LevelSelect* select = parts_.m_select.Get();
        engine::GameObject* levels = parts_.m_levels.Get();
        // Checked before anything is hidden, so a missing list leaves the main panel on screen
        // instead of an empty menu.
        if (select == nullptr || levels == nullptr) {
            return;
        }
        if (engine::GameObject* main = parts_.m_main.Get()) {
            main->SetActive(false);
        }
        levels->SetActive(true);
        // ToggleScience flips the mode rather than setting it, so it may run only when the list is
        // in the other mode. Opening Science twice in a row would otherwise land on the story list
        // the second time.
        if (select->m_scienceMode != science_) {
            select->ToggleScience();
        }
    };
}

void BuildMain(engine::Runtime& runtime_, engine::GameObject& canvas_, const PartsPtr& parts_) {
    engine::GameObject& main =
        AddRect(runtime_, canvas_, "MainPanel", {0.5f, 0.5f}, {1080.0f, 1920.0f});
    main.GetComponent<engine::RectTransform>()->Stretch();
    parts_->m_main = &main;

    // At the picture's own 250:105, so the ribbons run the title's width.
    AddPicture(runtime_, main, "Aurora", "art/menu/title_aurora.svg", {0.5f, 1.0f},
               {1000.0f, 420.0f}, {0.0f, -300.0f})
        .SetSprite(engine::MakeSprite("art/menu/title_aurora.svg", {1000.0f, 420.0f}));
    // Up in the corner of the sky, clear of the title's letters and of the coins.
    AddPicture(runtime_, main, "Moon", "art/menu/title_moon.svg", {0.5f, 1.0f},
               {kMoonSize, kMoonSize}, {kMoonX, -kMoonDrop});
    engine::Text& title = AddTextRect(runtime_, main, "Title", {0.5f, 1.0f}, {1000.0f, 220.0f},
                                      {0.0f, -300.0f}, T("menu.title"), 170.0f, kTitleColor, true);
    title.m_wrap = false;
    // Set close when it wraps at a large text size, so it stays clear of the first button.
    AddTextRect(runtime_, main, "Tagline", {0.5f, 1.0f}, {1000.0f, 90.0f}, {0.0f, -450.0f},
                T("menu.tagline"), 50.0f, engine::Color::FromBytes(226, 240, 250), false)
        .m_lineSpacing = 0.85f;
    // The tagline keeps below the title as both grow with the text.
    KeepRowsStacked(nullptr, main, 190.0f, 0.0f);

    // The family waits on the snow beside the path into the year.
    // Either side of the button column, so the shop's button leaves them in view.
    // Kept to the picture's middle, so a wide window leaves them on its snow.
    AddPicture(runtime_, main, "Caribou", "art/caribou.svg", {0.5f, 0.0f}, {210.0f, 210.0f},
               {-422.0f, 480.0f});
    AddPicture(runtime_, main, "Calf", "art/caribou_calf.svg", {0.5f, 0.0f}, {150.0f, 150.0f},
               {430.0f, 450.0f});

    float y = 260.0f;  // five buttons clear of the round ones below
    // As tall as the rest, so its label lines up with theirs; its warm colour leads.
    engine::Button& play = AddWideButton(
        runtime_, main, "Play", {0.5f, 0.5f}, {kMainButtonWidth, kMainButtonHeight}, {0.0f, y},
        ui::kWarm, T("menu.play"), "art/icon_play.svg", OpenLevels(parts_, false));
    play.m_firstFocus = true;
    play.m_default = true;
    y -= kMainStep;
    // Until its key is set, a greyed twin with a lock stands in its place.
    engine::Button& endless = AddWideButton(
        runtime_, main, "Endless", {0.5f, 0.5f}, {kMainButtonWidth, kMainButtonHeight}, {0.0f, y},
        ui::kBlue, T("menu.endless"), "art/menu/icon_infinity.svg", [] {
            lf::DailyRun::m_chosen = false;
            lf::LevelManager::EnterLevel(lf::SceneNames::Current(lf::SceneNames::kEndless));
        });
    engine::Button& endlessLocked = AddWideButton(
        runtime_, main, "EndlessLocked", {0.5f, 0.5f}, {kMainButtonWidth, kMainButtonHeight},
        {0.0f, y}, ui::kBlue, T("menu.endless"), "art/menu/icon_infinity.svg", nullptr);
    endlessLocked.SetInteractable(false);
    AddPicture(runtime_, endlessLocked.GetGameObject(), "Lock", "art/menu/icon_lock.svg",
               {1.0f, 0.5f}, {80.0f, 80.0f}, {-80.0f, 0.0f});
    lf::EndlessManager::UnlockForFinishedStory();
    auto& endlessCheck = *main.AddComponent<lf::DM_CheckUnlocked>();
    endlessCheck.m_pref = kEndlessKey;
    endlessCheck.m_turnOnIfFound.emplace_back(&endless.GetGameObject());
    endlessCheck.m_turnOffIfFound.emplace_back(&endlessLocked.GetGameObject());
    y -= kMainStep;
    // Today's run opens with endless: the same unlock, and the same lock until then.
    lf::DailyRun::m_chosen = false;
    engine::Button& daily = AddWideButton(
        runtime_, main, "Daily", {0.5f, 0.5f}, {kMainButtonWidth, kMainButtonHeight}, {0.0f, y},
        ui::kBlue, T("menu.daily"), "art/menu/icon_star.svg", [] {
            lf::DailyRun::m_chosen = true;
            lf::LevelManager::EnterLevel(lf::SceneNames::Current(lf::SceneNames::kEndless));
        });
    engine::Button& dailyLocked = AddWideButton(
        runtime_, main, "DailyLocked", {0.5f, 0.5f}, {kMainButtonWidth, kMainButtonHeight},
        {0.0f, y}, ui::kBlue, T("menu.daily"), "art/menu/icon_star.svg", nullptr);
    dailyLocked.SetInteractable(false);
    AddPicture(runtime_, dailyLocked.GetGameObject(), "Lock", "art/menu/icon_lock.svg",
               {1.0f, 0.5f}, {80.0f, 80.0f}, {-80.0f, 0.0f});
    endlessCheck.m_turnOnIfFound.emplace_back(&daily.GetGameObject());
    endlessCheck.m_turnOffIfFound.emplace_back(&dailyLocked.GetGameObject());
    y -= kMainStep;
    AddWideButton(runtime_, main, "Science", {0.5f, 0.5f}, {kMainButtonWidth, kMainButtonHeight},
                  {0.0f, y}, ui::kTeal, T("menu.science"), "art/icon_science.svg",
                  OpenLevels(parts_, true));
    y -= kMainStep;
    AddWideButton(
        runtime_, main, "Shop", {0.5f, 0.5f}, {kMainButtonWidth, kMainButtonHeight}, {0.0f, y},
        ui::kBlue, T("menu.shop"), "art/menu/icon_shop.svg", [] {
            if (auto* setShop = engine::Runtime::Instance->FindObjectOfType<lf::SetShop>()) {
                setShop->OpenShop();
            }
        });
    AddCoinBalance(runtime_, main, {1.0f, 1.0f}, {-190.0f, -90.0f});

    struct Round {
        const char* m_name;
        const char* m_icon;
        const char* m_caption;
        std::function<void()> m_action;
    };
    const Round rounds[] = {
        {"Scores", "art/menu/icon_trophy.svg", "menu.scores",
         [] {
             if (lf::HighScoreManager::Instance != nullptr) {
                 lf::HighScoreManager::Instance->OpenTable();
             }
         }},
        {"Settings", "art/menu/icon_settings.svg", "menu.settings",
         [] { lf::SettingsButton::OpenSettings(); }},
        {"Links", "art/menu/icon_heart.svg", "menu.links",
         [] {
             if (lf::SettingsMenu::Instance != nullptr) {
                 lf::SettingsMenu::Instance->ActivateLinks();
             }
         }},
    };
    std::vector<engine::Handle<engine::GameObject>> roundButtons;
    for (const Round& r : rounds) {
        roundButtons.emplace_back(&AddRoundButton(runtime_, main, r.m_name, {0.5f, 0.0f},
                                                  ui::kRound, {0.0f, 270.0f}, ui::kBlue, r.m_icon,
                                                  T(r.m_caption), kTitleColor, r.m_action)
                                       .GetGameObject());
    }
    // Spread evenly over those shown: Links goes while there are no links to offer.
    const auto spread = [roundButtons](bool) {
        std::vector<engine::GameObject*> shown;
        for (const auto& handle : roundButtons) {
            if (engine::GameObject* o = handle.Get(); o != nullptr && o->ActiveSelf()) {
                shown.push_back(o);
            }
        }
        for (size_t i = 0; i < shown.size(); ++i) {
            shown[i]->GetComponent<engine::RectTransform>()->m_anchoredPosition.x =
                (static_cast<float>(i) - static_cast<float>(shown.size() - 1) * 0.5f) * 280.0f;
        }
    };
    spread(true);
    auto& linksEntry = *main.AddComponent<LinksEntry>();
    linksEntry.m_entry = roundButtons.back();
    linksEntry.m_relayout = spread;
    linksEntry.Refresh();
}

lf::Level& AddLevelButton(engine::Runtime& runtime_, engine::GameObject& content_, int number_,
                          lf::ScreenFade& fade_) {
    engine::Button& button = AddButton(runtime_, content_, "Level" + std::to_string(number_),
                                       {0.5f, 1.0f}, {kLevelButtonWidth, kLevelButtonHeight},
                                       {0.0f, kLevelFirstY}, ui::kBlue, "", "", nullptr);
    engine::GameObject& o = button.GetGameObject();
    o.GetComponent<engine::Image>()->m_cornerRadius = 48.0f;
    button.m_firstFocus = number_ == 1;
    // The number badge shows locked or not, so the list reads as a path through the year.
    engine::Image& badge = AddPanel(runtime_, o, "Badge", {0.0f, 0.5f}, {kBadgeSize, kBadgeSize},
                                    {105.0f, 0.0f}, engine::Color::FromBytes(255, 255, 255, 46));
    badge.m_cornerRadius = kBadgeSize * 0.5f;
    badge.m_shadow = 0.0f;
    badge.m_raycastTarget = false;
    AddLabel(runtime_, badge.GetGameObject(), std::to_string(number_), 64.0f, ui::kText,
             engine::TextAlign::MiddleCenter, true);
    // Between the badge and the lock or won seal, with room to spare on both sides.
    engine::GameObject& labelRect =
        AddRect(runtime_, o, "Label", {0.0f, 0.5f}, {kLevelLabelWidth, kLevelButtonHeight - 24.0f},
                {kLevelLabelLeft + kLevelLabelWidth * 0.5f, 0.0f});
    engine::Text& label = AddLabel(runtime_, labelRect, "", kLevelLabelSize, ui::kText,
                                   engine::TextAlign::MiddleLeft, true);
    label.m_lineSpacing = 1.05f;
    // The number and its title on two lines at most: a long title is set smaller.
    label.m_maxLines = 2;
    label.m_minFontSize = kLevelLabelMinSize;
    FitBoxToText(label);
    engine::Image& lock = AddPicture(runtime_, o, "Lock", "art/menu/icon_lock.svg", {1.0f, 0.5f},
                                     {96.0f, 96.0f}, {-kLevelMarkInset, 0.0f});
    // A won chapter wears a gold seal where a locked one has its lock.
    engine::Image& won =
        AddPanel(runtime_, o, "Won", {1.0f, 0.5f}, {kLevelMarkSize, kLevelMarkSize},
                 {-kLevelMarkInset, kLevelMarkY}, kWonGold);
    won.m_cornerRadius = kLevelMarkSize * 0.5f;
    won.m_shadow = 6.0f;
    won.m_raycastTarget = false;
    AddPicture(runtime_, won.GetGameObject(), "Check", "art/menu/icon_check.svg", {0.5f, 0.5f},
               {kLevelMarkSize * 0.62f, kLevelMarkSize * 0.62f}, {0.0f, 0.0f});
    // Its stars, small, just under the seal.
    engine::GameObject& stars =
        AddRect(runtime_, won.GetGameObject(), "Stars", {0.5f, 0.5f},
                {kLevelStarGap * 3.0f, kLevelStar}, {0.0f, -(kLevelMarkSize + kLevelStar) * 0.5f});
    std::vector<engine::Handle<engine::Image>> starImages;
    for (int i = 0; i < 3; ++i) {
        starImages.emplace_back(&AddPicture(
            runtime_, stars, "Star" + std::to_string(i + 1), "art/menu/icon_star.svg", {0.5f, 0.5f},
            {kLevelStar, kLevelStar}, {kLevelStarGap * static_cast<float>(i - 1), 0.0f}));
    }
    won.GetGameObject().SetActive(false);
    o.AddComponent<lf::CheckUnlocked>();
    auto& level = *o.AddComponent<lf::Level>();
    level.m_text = &label;
    level.m_lockImage = &lock.GetGameObject();
    level.m_wonMark = &won.GetGameObject();
    level.m_starsRow = &stars;
    level.m_starImages = std::move(starImages);
    level.m_starOn = kStarLit;
    level.m_starOff = kStarDim;
    level.m_fade = &fade_;
    button.AddClickAction([handle = engine::Handle<lf::Level>(&level)] {
        if (lf::Level* l = handle.Get()) {
            l->Activate();
        }
    });
    return level;
}

void BuildLevels(engine::Runtime& runtime_, engine::GameObject& canvas_, const PartsPtr& parts_,
                 lf::ScreenFade& fade_) {
    engine::GameObject& wash = AddModalWash(runtime_, canvas_, "LevelSelect", kLevelWash);
    parts_->m_levels = &wash;
    engine::Text& title = AddTextRect(runtime_, wash, "Title", {0.5f, 1.0f}, {600.0f, 140.0f},
                                      {0.0f, -kHeaderHeight * 0.5f - 10.0f}, T("menu.story_title"),
                                      ui::kMenuTitleSize + 10.0f, kTitleColor, true);
    engine::Button& back = AddRoundButton(
        runtime_, wash, "Back", {0.0f, 1.0f}, 130.0f, {110.0f, -kHeaderHeight * 0.5f - 10.0f},
        ui::kSlate, "art/menu/icon_back.svg", "", kTitleColor, [parts = parts_] {
            ShowAction(parts->m_levels, false)();
            ShowAction(parts->m_main, true)();
        });
    back.m_cancel = true;

    engine::GameObject& viewport =
        AddRect(runtime_, wash, "List", {0.5f, 0.5f}, {1080.0f, 1000.0f});
    viewport.GetComponent<engine::RectTransform>()->Stretch(0.0f, 30.0f, 0.0f, kHeaderHeight);
    auto& scroll = *viewport.AddComponent<engine::ScrollRect>();
    engine::GameObject& content = runtime_.CreateObject("Content");
    content.GetTransform().SetParent(&viewport.GetTransform(), false);
    auto& contentRect = *content.AddComponent<engine::RectTransform>();
    contentRect.m_anchorMin = {0.0f, 1.0f};
    contentRect.m_anchorMax = {1.0f, 1.0f};
    contentRect.m_pivot = {0.5f, 1.0f};
    // The chapters, then the row for a shared level's code.
    contentRect.m_sizeDelta = {0.0f, -kLevelFirstY * 2.0f + kLevelStep * kLevelCount};
    scroll.m_content = &contentRect;

    auto& select = *wash.AddComponent<lf::LevelSelect>();
    select.m_levelTitle = T("menu.story_title");
    select.m_scienceTitle = T("menu.science_title");
    select.m_startingPosition = {0.0f, kLevelFirstY};
    select.m_itemSpacingY = -kLevelStep;
    select.m_title = &title;
    for (int n = 1; n <= kLevelCount; ++n) {
        select.m_levels.emplace_back(&AddLevelButton(runtime_, content, n, fade_));
    }
    parts_->m_select = &select;
    engine::Button& code = AddWideButton(runtime_, content, "EnterCode", {0.5f, 1.0f},
                                         {kLevelButtonWidth, kCodeRowHeight},
                                         {0.0f, kLevelFirstY - kLevelStep * kLevelCount}, ui::kTeal,
                                         T("code.row"), "art/menu/icon_code.svg", [parts = parts_] {
                                             ShowAction(parts->m_levels, false)();
                                             ShowAction(parts->m_code, true)();
                                         });
    select.m_storyOnly.emplace_back(&code.GetGameObject());
    // Under the code row, as far below it as the chapters are apart.
    const float rowGap = kLevelStep - kLevelButtonHeight;
    AddMakeEntry(runtime_, content, select,
                 kLevelFirstY - kLevelStep * kLevelCount - kCodeRowHeight - rowGap,
                 {kLevelButtonWidth, kCodeRowHeight}, kCodeRowHeight + rowGap);

    engine::Button& toggle = AddRoundButton(runtime_, wash, "Mode", {1.0f, 1.0f}, 130.0f,
                                            {-110.0f, -kHeaderHeight * 0.5f - 10.0f}, ui::kTeal,
                                            "art/icon_science.svg", "", kTitleColor, nullptr);
    engine::Image* toggleIcon = toggle.GetGameObject()
                                    .GetTransform()
                                    .Find("Icon")
                                    ->GetGameObject()
                                    .GetComponent<engine::Image>();
    toggle.AddClickAction([handle = engine::Handle<lf::LevelSelect>(&select),
                           icon = engine::Handle<engine::Image>(toggleIcon)] {
        lf::LevelSelect* s = handle.Get();
        if (s == nullptr) {
            return;
        }
        s->ToggleScience();
        // The button shows the mode it switches to.
        if (engine::Image* i = icon.Get()) {
            i->SetSprite(engine::MakeSprite(s->m_scienceMode ? "art/menu/icon_book.svg"
                                                             : "art/icon_science.svg"));
        }
    });
    wash.SetActive(false);
}

// The line, then stay over leave: each word whole on its button at every text size.
constexpr float kQuitHeight = 820.0f;

engine::GameObject& BuildQuitConfirm(engine::Runtime& runtime_, engine::GameObject& canvas_) {
    engine::GameObject& wash = AddModalWash(runtime_, canvas_, "QuitConfirm");
    engine::GameObject& card = AddMenuCard(runtime_, wash, "Card", {900.0f, kQuitHeight},
                                           {0.0f, 0.0f}, T("menu.quit_title"));
    AddTextRect(runtime_, card, "Line", {0.5f, 1.0f}, {780.0f, 160.0f}, {0.0f, -280.0f},
                T("menu.quit_line"), 46.0f, ui::kSubText, false);
    engine::Handle<engine::GameObject> self = &wash;
    engine::Button& stay = AddWideButton(
        runtime_, card, "Stay", {0.5f, 1.0f}, {700.0f, ui::kWideHeight}, {0.0f, -495.0f}, ui::kBlue,
        T("menu.quit_no"), "art/menu/icon_back.svg", ShowAction(self, false));
    stay.m_cancel = true;
    stay.m_firstFocus = true;
    AddWideButton(runtime_, card, "Leave", {0.5f, 1.0f}, {700.0f, ui::kWideHeight}, {0.0f, -675.0f},
                  ui::kRed, T("menu.quit_yes"), "art/menu/icon_power.svg",
                  [] { engine::Application::Quit(); });
    wash.SetActive(false);
    // From the title down, as the words grow with the text.
    KeepRowsStacked(&wash, card, 30.0f);
    return wash;
}

// Back from a watched run: the scores open again on the day's table it was chosen from.
class ReopenDayTable : public engine::Component {
public:
    void Start() override {
        lf::HighScoreManager* manager = lf::HighScoreManager::Instance;
        if (!lf::DailyTable::m_reopen || manager == nullptr) {
            lf::DailyTable::m_reopen = false;
            return;
        }
        manager->OpenTable();
        if (engine::Button* world = manager->m_globalButton.Get()) {
            world->Click();
        }
    }
};

}  // namespace

void BuildMenuScene(engine::Runtime& runtime_) {
    EndSharedPlay();
    AddSceneBasics(runtime_, HowToPlayStartingPages(), true);
    AddStoryManager(runtime_);  // the chapter titles of the level list
    AddAudioManagers(runtime_, kMenuTrack);
    // A fresh install opens the first chapter; winning opens the ones after it.
    auto& firstChapter = *runtime_.CreateObject("FirstChapter").AddComponent<lf::CheckUnlocked>();
    firstChapter.m_pref = lf::Progress::LevelKey(1);
    firstChapter.m_checkOnStart = true;
    firstChapter.m_unlocked = true;

    engine::GameObject& canvas = AddCanvas(runtime_, "MenuCanvas", 0);
    AddBackdrop(runtime_, canvas);

    // The fade that leads into a level, over everything of the menu.
    engine::GameObject& fadeCanvas = AddCanvas(runtime_, "FadeCanvas", 90);
    engine::GameObject& fadeObject = runtime_.CreateObject("Fade");
    fadeObject.GetTransform().SetParent(&fadeCanvas.GetTransform(), false);
    fadeObject.AddComponent<engine::RectTransform>()->Stretch();
    auto& fadeImage = *fadeObject.AddComponent<engine::Image>();
    fadeImage.m_color = engine::Color::Clear();
    fadeImage.m_cornerRadius = 0.0f;
    fadeImage.m_raycastTarget = false;
    auto& fade = *fadeObject.AddComponent<lf::ScreenFade>();
    fade.m_color = kFadeColor;
    // A player never offered the naming names the caribou before the chapter; not before a
    // shared level, whose play keeps nothing.
    fade.m_event.push_back([] {
        if (engine::PlayerPrefs::InTrial() || !lf::NameEntry::OfferBeforeChapter()) {
            lf::LevelManager::EnterGameScene();
        }
    });

    const auto parts = std::make_shared<MenuParts>();
    BuildMain(runtime_, canvas, parts);
    BuildLevels(runtime_, canvas, parts, fade);
    lf::SciencePiece& articles = AddArticleDisplay(runtime_);
    if (lf::LevelSelect* select = parts->m_select.Get()) {
        select->m_openArticle = [piece = engine::Handle<lf::SciencePiece>(&articles)](int level_) {
            if (lf::SciencePiece* p = piece.Get()) {
                p->SetAndDisplay(level_);
            }
        };
    }
    engine::GameObject& shop = BuildShopPanel(runtime_, canvas, articles, [parts] {
        ShowAction(parts->m_shop, false)();
        ShowAction(parts->m_main, true)();
    });
    parts->m_shop = &shop;
    parts->m_code =
        &BuildCodePanel(runtime_, canvas, fade, [parts] { ShowAction(parts->m_levels, true)(); });
    engine::GameObject& quit = BuildQuitConfirm(runtime_, canvas);
    runtime_.CreateObject("MenuBack").AddComponent<lf::MenuBack>()->m_quitConfirm = &quit;

    auto& setShop = *runtime_.CreateObject("SetShop").AddComponent<lf::SetShop>();
    setShop.m_menu = parts->m_main;
    setShop.m_shop = &shop;
    setShop.m_levels = parts->m_levels;
    runtime_.CreateObject("ReopenDayTable").AddComponent<ReopenDayTable>();
}

}  // namespace scenes
