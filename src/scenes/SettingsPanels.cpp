/*
 * Builds the pause, settings, links and how-to-play panels under one canvas and hands each to
 * lf::SettingsMenu, which the button actions call back through handles. Most panels are a
 * full-screen wash with a card on it, built visible and then hidden. Credits, the clear question
 * and the access card are children of the settings wash, not of its card, so the card can hide
 * while they show. Choices live in PlayOptions, and small label components reread them, so a
 * change made elsewhere reaches the buttons. The links card and the links row also rearrange
 * themselves by what ExternalLinks has to offer.
 */
#include "scenes/SettingsPanels.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiNavigation.h"
#include "lumenfold/config/GameTexts.h"
#include "lumenfold/config/PlayOptions.h"
#include "lumenfold/effects/AutoScroll.h"
#include "lumenfold/links/ExternalLinks.h"
#include "lumenfold/menus/HowToPlay.h"
#include "lumenfold/menus/SettingsMenu.h"
#include "lumenfold/play/GameManager.h"
#include "lumenfold/play/HudView.h"
#include "lumenfold/play/LevelEndFlow.h"
#include "lumenfold/scores/NameEntry.h"
#include "scenes/HowToPlayPanel.h"
#include "scenes/MenuUi.h"
#include "scenes/SceneBasics.h"
#include "scenes/UiBuild.h"

namespace scenes {
namespace {

// Scene values, reference units and layout units per frame.
constexpr int kSortOrder = 50;
constexpr float kCardWidth = 900.0f;
constexpr float kButtonWidth = 780.0f;
// The distance between the centres of neighbouring rows. Card heights below are built from it, so
// a row added to a card needs another kRowStep of height too.
constexpr float kRowStep = 180.0f;
constexpr float kCardRowsTop = 30.0f;   // a menu card's title, the first of its rows
constexpr float kClearHeight = 830.0f;  // the line, then keep over clear
constexpr float kCreditsSpeed = 1.6f;
constexpr float kCreditsHeight = 1220.0f;
// The links card, from the top: the title, then each part that has something to show.
constexpr float kLinksTop = 200.0f;
// A lower bound: LinksLayout uses the measured height of the invitation when that is greater.
constexpr float kInviteHeight = 180.0f;
constexpr float kTileWidth = 250.0f;
constexpr float kTileIcon = 170.0f;
// Serves both as the sideways step between tiles and as the height of a tile row. A tile is built
// 20 units shorter than this, which leaves the gap between rows.
constexpr float kTileStep = 270.0f;
constexpr float kTileTitle = 70.0f;
constexpr int kTilesPerRow = 3;
// The height a row of follow buttons takes; kFollowStep is the sideways distance between them.
// They are equal now but can be changed apart.
constexpr float kFollowRow = 280.0f;
constexpr float kFollowStep = 280.0f;
// A follow button's caption pill: wide enough for its longest caption with room at the rounded
// ends; at a large text size it widens and the buttons move apart.
constexpr float kFollowPill = 260.0f;
constexpr float kFollowPillHeight = 62.0f;
// Also the margin left at each side of the card when PlaceRows works out how many items fit.
constexpr float kPartGap = 20.0f;  // between the names or captions of neighbours
constexpr float kFollowPillEnds = 26.0f;
constexpr float kFollowCaption = 36.0f;
constexpr float kRateRow = 220.0f;
constexpr float kLinksBottom = 60.0f;

using MenuHandle = engine::Handle<lf::SettingsMenu>;

const std::string& T(const char* key_) {
    return lf::GameTexts::Get(key_);
}

// Keeps an option button's words in step with the stored choice while the panel shows.
class OptionLabel : public engine::Component {
public:
    // words_ is called again at each refresh, so it must read the stored choice itself and not
    // hold a copy of it.
    void Set(engine::Handle<engine::Text> label_, std::function<std::string()> words_) {
        m_label = label_;
        m_words = std::move(words_);
    }
    void OnEnable() override { Refresh(); }
    void Refresh() {
        // The test of m_words covers an OnEnable that comes before Set has supplied the function;
        // calling an empty std::function would throw.
        if (engine::Text* text = m_label.Get(); text != nullptr && m_words) {
            text->SetText(m_words());
        }
    }

private:
    engine::Handle<engine::Text> m_label;
    std::function<std::string()> m_words;
};

// Turns a SettingsMenu method without arguments into a click action. The menu is looked up at
// press time, so a press after it has gone does nothing.
std::function<void()> OnMenu(MenuHandle menu_, void (lf::SettingsMenu::*op_)()) {
    return [menu_, op_] {
        if (lf::SettingsMenu* m = menu_.Get()) {
            (m->*op_)();
        }
    };
}

// Resuming goes through the play screen where there is one, so the caribou flies on.
void Resume(lf::SettingsMenu& menu_) {
    // Both conditions are needed: a play screen must exist and the game must be in the PAUSED
    // state. In any other case the menu closes its own pause panel.
    if (auto* canvas = engine::Runtime::Instance->FindObjectOfType<lf::HudView>();
        canvas != nullptr && lf::GameManager::CurrentState() == lf::GameState::PAUSED) {
        canvas->SetPaused(false);
        return;
    }
    menu_.DeactivatePause();
}

// Places the pair 110 units either side of the middle. The anchor is the card's bottom edge, so y_
// counts upwards here, unlike the rows that hang from the top. The flag true makes the button that
// BuildSettings finds as MusicMute.
void AddMuteRow(engine::Runtime& runtime_, engine::GameObject& card_, float y_) {
    AddMuteButton(runtime_, card_, true, {0.5f, 0.0f}, {-110.0f, y_}, ui::kRound);
    AddMuteButton(runtime_, card_, false, {0.5f, 0.0f}, {110.0f, y_}, ui::kRound);
}

void BuildPause(engine::Runtime& runtime_, engine::GameObject& canvas_, lf::SettingsMenu& menu_) {
    const MenuHandle handle(&menu_);
    engine::GameObject& wash = AddModalWash(runtime_, canvas_, "PauseMenu");
    engine::GameObject& card = AddMenuCard(runtime_, wash, "Card", {kCardWidth, 1280.0f},
                                           {0.0f, 0.0f}, T("settings.pause_title"));
    // y is the distance down from the card's top edge and is negated where it is used. The four
    // rows land at 330, 510, 690 and 870, and the mute row sits at 1130 in the card of 1280.
    float y = 330.0f;
    engine::Button& resume =
        AddWideButton(runtime_, card, "Resume", {0.5f, 1.0f}, {kButtonWidth, ui::kWideHeight},
                      {0.0f, -y}, ui::kWarm, T("settings.resume"), "art/icon_play.svg", [handle] {
                          if (lf::SettingsMenu* m = handle.Get()) {
                              Resume(*m);
                          }
                      });
    // The cancel key therefore resumes play, just as pressing the button does.
    resume.m_cancel = true;
    resume.m_firstFocus = true;
    resume.m_default = true;  // Return or A with nothing highlighted plays on
    y += kRowStep;
    AddWideButton(
        runtime_, card, "Restart", {0.5f, 1.0f}, {kButtonWidth, ui::kWideHeight}, {0.0f, -y},
        ui::kBlue, T("settings.restart"), "art/icon_retry.svg", [handle] {
            lf::SettingsMenu* m = handle.Get();
            if (m == nullptr) {
                return;
            }
            // In a level the board is rebuilt where it stands, as the end screens' retry
            // does, without the chapter again; elsewhere the scene reloads.
            if (auto* end = engine::Runtime::Instance->FindObjectOfType<lf::LevelEndFlow>()) {
                // The pause is lifted before the board restarts, and the return keeps the scene
                // reload below from running as well.
                m->DeactivatePause();
                end->Restart();
                return;
            }
            m->RestartLevel();
            m->DeactivatePause();
        });
    y += kRowStep;
    AddWideButton(runtime_, card, "HowToPlay", {0.5f, 1.0f}, {kButtonWidth, ui::kWideHeight},
                  {0.0f, -y}, ui::kBlue, T("settings.how_to_play"), "art/menu/icon_help.svg",
                  [handle] {
                      if (lf::SettingsMenu* m = handle.Get()) {
                          m->ActivateHowToPlay(false);
                      }
                  });
    y += kRowStep;
    AddWideButton(runtime_, card, "Menu", {0.5f, 1.0f}, {kButtonWidth, ui::kWideHeight}, {0.0f, -y},
                  ui::kBlue, T("settings.menu"), "art/icon_home.svg",
                  OnMenu(handle, &lf::SettingsMenu::MainMenu));
    AddMuteRow(runtime_, card, 150.0f);
    // The wash is built active and hidden here, once its children exist; the menu then opens and
    // closes it through m_pauseMenu.
    wash.SetActive(false);
    KeepRowsStacked(&wash, card, kCardRowsTop);
    menu_.m_pauseMenu = &wash;
}

// The texts of the credits, one block per line of data.
std::string CreditsText() {
    std::string out;
    for (const char* key :
         {"credits.game", "credits.art", "credits.sound", "credits.font", "credits.libraries",
          "credits.words", "credits.freetype", "credits.licences", "credits.thanks"}) {
        // Each block ends in a blank line, the last one too, so the roll has a little space after
        // its final text.
        out += T(key);
        out += "\n\n";
    }
    return out;
}

// Builds the rolling credits and returns the hidden wash, which the caller must show.
// settingsCard_ is whatever panel Back should bring up again; BuildCreditsRoll passes one of its
// caller's choosing.
engine::GameObject& BuildCredits(engine::Runtime& runtime_, engine::GameObject& parent_,
                                 engine::Handle<engine::GameObject> settingsCard_) {
    engine::GameObject& wash = AddModalWash(runtime_, parent_, "Credits");
    engine::GameObject& card = AddMenuCard(runtime_, wash, "Card", {kCardWidth, 1500.0f},
                                           {0.0f, 0.0f}, T("settings.credits_title"));
    // The viewport is 1220 high and centred 810 below the card's top, so it covers 200 to 1420 of
    // the card's 1500 and leaves the title clear.
    engine::GameObject& viewport = AddRect(runtime_, card, "Viewport", {0.5f, 1.0f},
                                           {kCardWidth - 120.0f, kCreditsHeight}, {0.0f, -810.0f});
    auto& scroll = *viewport.AddComponent<engine::ScrollRect>();
    scroll.m_interactable = false;  // it scrolls by itself; the rect only clips
    engine::GameObject& content = runtime_.CreateObject("Content");
    content.GetTransform().SetParent(&viewport.GetTransform(), false);
    auto& rect = *content.AddComponent<engine::RectTransform>();
    // Anchored across the viewport's full width with a size delta of 0, the content is exactly as
    // wide as the viewport, 780 units. The pivot on the top edge makes it grow downwards.
    rect.m_anchorMin = {0.0f, 1.0f};
    rect.m_anchorMax = {1.0f, 1.0f};
    rect.m_pivot = {0.5f, 1.0f};
    rect.m_sizeDelta = {0.0f, 100.0f};
    rect.m_anchoredPosition = {0.0f, 0.0f};  // the roll opens on its first lines
    auto& text = *content.AddComponent<engine::Text>();
    text.m_text = CreditsText();
    text.m_fontSize = 44.0f;
    text.m_color = ui::kTextDark;
    text.m_alignment = engine::TextAlign::UpperCenter;
    // The height follows the text, so the 100 set above is only a starting value and longer
    // credits need no new number here.
    text.m_fitHeight = true;
    text.m_lineSpacing = 1.1f;
    auto& autoScroll = *content.AddComponent<lf::AutoScroll>();
    autoScroll.m_scrollSpeed = kCreditsSpeed;
    autoScroll.m_maxHeight = 0.0f;  // starts over once its last line has gone by
    engine::Handle<engine::GameObject> self = &wash;
    engine::Button& back =
        AddRoundButton(runtime_, card, "Back", {0.0f, 1.0f}, 120.0f, {110.0f, -100.0f}, ui::kSlate,
                       "art/menu/icon_back.svg", "", ui::kTextDark, [self, settingsCard_] {
                           // ShowAction returns a function, hence the second pair of brackets that
                           // runs it at once. Hiding comes first, so the two panels are never both
                           // up after the click.
                           ShowAction(self, false)();
                           ShowAction(settingsCard_, true)();
                       });
    back.m_cancel = true;
    wash.SetActive(false);
    return wash;
}

// Asks before the saved data is cleared. The wash is returned hidden; either button hides it
// again, and only Clear touches the data. The closure keeps a reference to runtime_, so the
// runtime must outlive this panel.
engine::GameObject& BuildClearConfirm(engine::Runtime& runtime_, engine::GameObject& parent_,
                                      MenuHandle menu_) {
    engine::GameObject& wash = AddModalWash(runtime_, parent_, "ClearConfirm");
    engine::GameObject& card = AddMenuCard(runtime_, wash, "Card", {kCardWidth, kClearHeight},
                                           {0.0f, 0.0f}, T("settings.clear_title"));
    AddTextRect(runtime_, card, "Line", {0.5f, 1.0f}, {kCardWidth - 140.0f, 200.0f},
                {0.0f, -300.0f}, T("settings.clear_line"), 46.0f, ui::kSubText, false);
    engine::Handle<engine::GameObject> self = &wash;
    engine::Button& keep = AddWideButton(
        runtime_, card, "Keep", {0.5f, 1.0f}, {kButtonWidth, ui::kWideHeight}, {0.0f, -515.0f},
        ui::kBlue, T("settings.clear_no"), "art/menu/icon_back.svg", ShowAction(self, false));
    keep.m_cancel = true;
    keep.m_firstFocus = true;  // a slip of the key keeps the data
    AddWideButton(runtime_, card, "Clear", {0.5f, 1.0f}, {kButtonWidth, ui::kWideHeight},
                  {0.0f, -515.0f - kRowStep}, ui::kRed, T("settings.clear_yes"),
                  "art/menu/icon_trash.svg", [self, menu_, &runtime_] {
                      if (lf::SettingsMenu* m = menu_.Get()) {
                          m->SettingsClearData();
                      }
                      // The settings were part of the data: the open panel says so at once and
                      // takes the usual look.
                      for (OptionLabel* row : runtime_.FindObjectsOfType<OptionLabel>()) {
                          // This must follow the clearing, because each row rereads its stored
                          // choice. The scan speed row is not an OptionLabel and picks the change
                          // up in its own Update.
                          row->Refresh();
                      }
                      RestyleAll(runtime_);
                      ShowAction(self, false)();
                  });
    wash.SetActive(false);
    KeepRowsStacked(&wash, card, kCardRowsTop);
    return wash;
}

// Searches the scene only while the cached handle is empty, then returns the cached object. If
// that object goes away, the next call searches again; null means there is none, which callers
// must allow for.
lf::ExternalLinks* FindLinks(engine::Handle<lf::ExternalLinks>& cached_) {
    if (cached_.Get() == nullptr) {
        cached_ = engine::Runtime::Instance->FindObjectOfType<lf::ExternalLinks>();
    }
    return cached_.Get();
}

// Takes a distance down from the top and flips its sign, since y grows upwards in the layout. It
// fits items anchored to the card's top middle, so x_ is 0 at the centre line. An object without a
// RectTransform is left alone.
void PlaceAt(engine::GameObject& o_, float x_, float centreFromTop_) {
    if (auto* rect = o_.GetComponent<engine::RectTransform>()) {
        rect->m_anchoredPosition = {x_, -centreFromTop_};
    }
}

// Lays the links card out each time it opens, over what it has to offer: the other games
// with the invitation to try them, the maker's pages, the rate button. A part without an
// address is left out and the card closes up over it.
class LinksLayout : public engine::Component {
public:
    engine::Handle<engine::RectTransform> m_card;
    engine::Handle<engine::GameObject> m_invite;
    // Pairs each app's number with its tile, because the number is what ListsApp is asked about.
    std::vector<std::pair<int, engine::Handle<engine::GameObject>>> m_tiles;
    std::vector<engine::Handle<lf::FollowButton>> m_follows;
    engine::Handle<engine::GameObject> m_rate;

    // Arranging on enable means the card is right as soon as it opens. Doing it again in Update
    // follows text that changes size and links that appear or go while the card is up.
    void OnEnable() override { Arrange(); }
    void Update() override { Arrange(); }

private:
    // How wide and how much taller than built the box named part_ of item_ has grown.
    static engine::Vec2 PartSize(engine::GameObject& item_, const char* part_) {
        const engine::Transform* part = item_.GetTransform().Find(part_);
        const auto* rect =
            part != nullptr ? part->GetGameObject().GetComponent<engine::RectTransform>() : nullptr;
        // A missing part counts as having no size, so PlaceRows then keeps the step and row height
        // it was given.
        return rect != nullptr ? rect->m_sizeDelta : engine::Vec2{};
    }

    // Lays items_ out in centred rows from y_, each item at least step_ from the next and
    // further when its part_ is wider (a name or a caption at a large text size), as many to a
    // row as the card holds; returns the height the rows take.
    static float PlaceRows(const std::vector<engine::GameObject*>& items_, const char* part_,
                           float step_, float rowHeight_, float centre_, float builtPart_, float y_,
                           std::vector<engine::GameObject*>& controls_) {
        float step = step_;
        float taller = 0.0f;
        for (engine::GameObject* item : items_) {
            const engine::Vec2 size = PartSize(*item, part_);
            // One step serves all the items, set by the widest part, so the columns stay in line
            // from row to row.
            step = std::max(step, size.x + kPartGap);
            taller = std::max(taller, size.y - builtPart_);
        }
        // The usable width is 900 - 40 = 860. A part 260 wide needs a step of 280, and 860 / 280 =
        // 3.07 gives three to a row; at 300 wide the step is 320 and only two fit. The floor of 1
        // covers a part wider than the card, which would otherwise give 0 and a loop that never
        // moves on.
        const int fit = std::max(1, static_cast<int>((kCardWidth - 2.0f * kPartGap) / step));
        const int perRow = std::min(kTilesPerRow, fit);
        const int count = static_cast<int>(items_.size());
        float y = y_;
        for (int first = 0; first < count; first += perRow) {
            const int inRow = std::min(perRow, count - first);
            for (int i = first; i < first + inRow; ++i) {
                // Centres a row of any length: three items get -1, 0 and 1, two get -0.5 and 0.5,
                // and a single one gets 0. A short last row is therefore centred too.
                const float column =
                    static_cast<float>(i - first) - static_cast<float>(inRow - 1) * 0.5f;
                PlaceAt(*items_[static_cast<size_t>(i)], column * step, y + centre_);
                controls_.push_back(items_[static_cast<size_t>(i)]);
            }
            // The extra height of the tallest part is added to each row, so a caption that has
            // grown doesn't run into the row below.
            y += rowHeight_ + taller;
        }
        return y - y_;
    }

    // Walks down the card with y as the next free distance from its top. With one row of tiles,
    // one of follow buttons, the rate button and an invitation of normal height, y goes 200, 380,
    // 650, 930, 1150 and the card becomes 1210 high. With no tiles it goes 200, 480, 700 and the
    // card is 760 high.
    void Arrange() {
        const lf::ExternalLinks* links = FindLinks(m_links);
        std::vector<engine::GameObject*> controls;  // in reading order, for the first focus
        float y = kLinksTop;

        std::vector<engine::GameObject*> tiles;
        for (auto& [game, handle] : m_tiles) {
            if (engine::GameObject* tile = handle.Get()) {
                // Without an ExternalLinks object no app is listed, so the tiles hide and the
                // invitation goes with them.
                const bool listed = links != nullptr && links->ListsApp(game);
                tile->SetActive(listed);
                if (listed) {
                    tiles.push_back(tile);
                }
            }
        }
        // The invitation as tall as its words at the chosen text size.
        float invited = kInviteHeight;
        if (engine::GameObject* invite = m_invite.Get()) {
            invite->SetActive(!tiles.empty());
            if (const auto* rect = invite->GetComponent<engine::RectTransform>()) {
                invited = std::max(invited, rect->m_sizeDelta.y);
            }
            PlaceAt(*invite, 0.0f, y + invited * 0.5f);
        }
        // The invitation's height counts only together with tiles. With none the follow buttons
        // start right at kLinksTop.
        if (!tiles.empty()) {
            y += invited;
            y += PlaceRows(tiles, "Title", kTileStep, kTileStep, kTileStep * 0.5f, kTileTitle, y,
                           controls);
        }

        std::vector<engine::GameObject*> follows;
        for (auto& handle : m_follows) {
            if (lf::FollowButton* follow = handle.Get()) {
                const bool shown = follow->HasPage();
                follow->GetGameObject().SetActive(shown);
                if (shown) {
                    follows.push_back(&follow->GetGameObject());
                }
            }
        }
        // The round buttons stand on their row's top part, the captions hang below them.
        y += PlaceRows(follows, "Caption", kFollowStep, kFollowRow, 140.0f, kFollowPillHeight, y,
                       controls);

        if (engine::GameObject* rate = m_rate.Get()) {
            const bool shown = lf::RateButton::CanRate();
            rate->SetActive(shown);
            if (shown) {
                // The button stands 120 into a part of 220, leaving 100 between its centre and the
                // end of the part.
                PlaceAt(*rate, 0.0f, y + 120.0f);
                controls.push_back(rate);
                y += kRateRow;
            }
        }
        if (engine::RectTransform* card = m_card.Get()) {
            card->m_sizeDelta.y = y + kLinksBottom;
        }
        for (size_t i = 0; i < controls.size(); ++i) {
            if (auto* button = controls[i]->GetComponentInChildren<engine::Button>(true)) {
                // Written for each visible control, not just the first, so a flag set while
                // another part led the card is cleared again. For a tile the search through the
                // children finds the button on its icon.
                button->m_firstFocus = i == 0;
            }
        }
    }
    engine::Handle<lf::ExternalLinks> m_links;
};

// A wide button that shows an on/off choice of the player's and flips it when pressed.
void AddOptionRow(engine::Runtime& runtime_, engine::GameObject& card_, const char* name_, float y_,
                  const char* icon_, const char* onText_, const char* offText_,
                  std::function<bool()> read_, const std::function<void(bool)>& write_) {
    // The button is built without an action because the action needs the label, which exists only
    // once the button does. The closures below keep the text keys as pointers, so callers must
    // pass strings that last, such as literals.
    engine::Button& button =
        AddWideButton(runtime_, card_, name_, {0.5f, 1.0f}, {kButtonWidth, ui::kWideHeight},
                      {0.0f, -y_}, ui::kSlate, T(read_() ? onText_ : offText_), icon_, nullptr);
    const engine::Handle<engine::Text> label =
        button.GetGameObject().GetComponentInChildren<engine::Text>(true);
    button.AddClickAction([label, onText_, offText_, read_, write_] {
        // The choice is read afresh on each press, not remembered, so the flip is right even if a
        // reset or another menu changed it in between. read_ is copied into this closure; it is
        // moved only in the last use, below.
        const bool on = !read_();
        write_(on);
        if (engine::Text* text = label.Get()) {
            text->SetText(T(on ? onText_ : offText_));
        }
    });
    // Another scene's menu (or a data reset) may have changed it since this one was built.
    button.GetGameObject().AddComponent<OptionLabel>()->Set(
        label,
        [onText_, offText_, read_ = std::move(read_)] { return T(read_() ? onText_ : offText_); });
}

std::string TextSizeWords() {
    return lf::GameTexts::Fill("settings.text_size",
                               {{"percent", std::to_string(lf::PlayOptions::TextSize())}});
}

// Steps through the text sizes; every text on every screen takes the new one at once.
void AddTextSizeRow(engine::Runtime& runtime_, engine::GameObject& card_, float y_) {
    engine::Button& button = AddWideButton(
        runtime_, card_, "TextSize", {0.5f, 1.0f}, {kButtonWidth, ui::kWideHeight}, {0.0f, -y_},
        ui::kSlate, TextSizeWords(), "art/menu/icon_text.svg", [&runtime_] {
            // Store the new size first: the labels and the restyling that follow both read the
            // stored value.
            lf::PlayOptions::SetTextSize(lf::PlayOptions::NextTextSize());
            for (OptionLabel* row : runtime_.FindObjectsOfType<OptionLabel>()) {
                row->Refresh();
            }
            RestyleAll(runtime_);
        });
    // This component is what lets the loop in the click action, and the one after a data reset,
    // find and rewrite this row as well.
    button.GetGameObject().AddComponent<OptionLabel>()->Set(
        button.GetGameObject().GetComponentInChildren<engine::Text>(true), TextSizeWords);
}

// The scan speed's row: each press steps normal, slow, fast and round again.
class ScanSpeedLabel : public engine::Component {
public:
    engine::Handle<engine::Text> m_label;

    static const char* TextOf(lf::PlayOptions::ScanSpeed speed_) {
        switch (speed_) {
            case lf::PlayOptions::ScanSpeed::Slow:
                return "settings.scan_slow";
            case lf::PlayOptions::ScanSpeed::Fast:
                return "settings.scan_fast";
            case lf::PlayOptions::ScanSpeed::Normal:
                break;
        }
        // Normal shares this return with a value outside the enum, so the function gives a valid
        // text key in every case.
        return "settings.scan_normal";
    }
    void OnEnable() override { Update(); }
    // A data reset may set it back while the row shows.
    void Update() override {
        const lf::PlayOptions::ScanSpeed now = lf::PlayOptions::ScanSpeedOf();
        // The text is written only when the choice differs from the last one shown, so a frame
        // without a change costs one comparison of the two values.
        if (engine::Text* text = m_label.Get(); text != nullptr && now != m_shown) {
            m_shown = now;
            text->SetText(T(TextOf(now)));
        }
    }

private:
    lf::PlayOptions::ScanSpeed m_shown = lf::PlayOptions::ScanSpeed::Normal;
};

// How the game looks, moves and is played, on a card of its own so both cards fit a phone.
engine::GameObject& BuildAccessCard(engine::Runtime& runtime_, engine::GameObject& parent_,
                                    engine::Handle<engine::GameObject> settingsCard_) {
    engine::GameObject& wash = AddModalWash(runtime_, parent_, "AccessMenu");
    engine::Text* title = nullptr;
    // Six rows start at 280 and step by 180, so the last is centred at 1180 in a card of 265 +
    // 1080 = 1345. A seventh row needs the factor 6 raised to 7.
    engine::GameObject& card =
        AddMenuCard(runtime_, wash, "Card", {kCardWidth, 265.0f + 6.0f * kRowStep}, {0.0f, 0.0f},
                    T("settings.access_title"), &title);
    // The longer title keeps clear of the back button.
    title->m_fontSize = ui::kMenuLabelSize;
    const engine::Handle<engine::GameObject> self = &wash;
    engine::Button& back =
        AddRoundButton(runtime_, card, "Back", {0.0f, 1.0f}, 120.0f, {110.0f, -100.0f}, ui::kSlate,
                       "art/menu/icon_back.svg", "", ui::kTextDark, [self, settingsCard_] {
                           ShowAction(self, false)();
                           ShowAction(settingsCard_, true)();
                       });
    back.m_cancel = true;
    float y = 280.0f;
    // Everything on the screen that moves on its own holds still while this is on.
    AddOptionRow(runtime_, card, "Motion", y, "art/menu/icon_motion.svg", "settings.calm_on",
                 "settings.calm_off", &lf::PlayOptions::MotionReduced,
                 &lf::PlayOptions::SetMotionReduced);
    y += kRowStep;
    AddOptionRow(runtime_, card, "Contrast", y, "art/menu/icon_contrast.svg",
                 "settings.contrast_on", "settings.contrast_off", &lf::PlayOptions::HighContrast,
                 [&runtime_](bool on_) {
                     lf::PlayOptions::SetHighContrast(on_);
                     // The restyling has to come after the choice is stored, so that what is
                     // already on the screen takes the new look at once.
                     RestyleAll(runtime_);
                 });
    y += kRowStep;
    AddTextSizeRow(runtime_, card, y);
    y += kRowStep;
    AddOptionRow(runtime_, card, "OneSwitch", y, "art/menu/icon_switch.svg",
                 "settings.one_switch_on", "settings.one_switch_off", &lf::PlayOptions::OneSwitch,
                 [](bool on_) {
                     lf::PlayOptions::SetOneSwitch(on_);
                     // Applies the stored choice straight away; the scan speed row below does the
                     // same after its own change.
                     ApplyPlayerLook();
                 });
    // Found by the name given to AddOptionRow above. The chain has no null tests, so the two names
    // must be changed together.
    card.GetTransform()
        .Find("Motion")
        ->GetGameObject()
        .GetComponent<engine::Button>()
        ->m_firstFocus = true;
    y += kRowStep;
    // The click action only stores the next speed. The words on the button are changed by the
    // ScanSpeedLabel added below, which watches the stored value.
    engine::Button& speed = AddWideButton(
        runtime_, card, "ScanSpeed", {0.5f, 1.0f}, {kButtonWidth, ui::kWideHeight}, {0.0f, -y},
        ui::kSlate, T(ScanSpeedLabel::TextOf(lf::PlayOptions::ScanSpeedOf())),
        "art/menu/icon_speed.svg", [] {
            using Speed = lf::PlayOptions::ScanSpeed;
            const Speed now = lf::PlayOptions::ScanSpeedOf();
            lf::PlayOptions::SetScanSpeed(now == Speed::Normal ? Speed::Slow
                                          : now == Speed::Slow ? Speed::Fast
                                                               : Speed::Normal);
            ApplyPlayerLook();
        });
    speed.GetGameObject().AddComponent<ScanSpeedLabel>()->m_label =
        speed.GetGameObject().GetComponentInChildren<engine::Text>(true);
    y += kRowStep;
    AddOptionRow(runtime_, card, "Captions", y, "art/menu/icon_captions.svg",
                 "settings.captions_on", "settings.captions_off", &lf::PlayOptions::Captions,
                 &lf::PlayOptions::SetCaptions);
    wash.SetActive(false);
    // 280 is the centre of the first row, and taking off half a button's height gives its top
    // edge. The title and Back button above that line are not part of the stack.
    KeepRowsStacked(&wash, card, 280.0f - ui::kWideHeight * 0.5f);
    return wash;
}

void BuildSettings(engine::Runtime& runtime_, engine::GameObject& canvas_,
                   lf::SettingsMenu& menu_) {
    const MenuHandle handle(&menu_);
    engine::GameObject& wash = AddModalWash(runtime_, canvas_, "SettingsMenu");
    // The height is 1110 + 540 = 1650 with the Links row present. Six rows from 590 down end with
    // ClearData at 1490; LinksEntry takes one row step off again when there are no links.
    engine::GameObject& card =
        AddMenuCard(runtime_, wash, "Card", {kCardWidth, 1110.0f + 3.0f * kRowStep}, {0.0f, 0.0f},
                    T("settings.settings_title"));
    const engine::Handle<engine::GameObject> cardHandle = &card;
    engine::Button& close =
        AddRoundButton(runtime_, card, "Back", {0.0f, 1.0f}, 120.0f, {110.0f, -100.0f}, ui::kSlate,
                       "art/menu/icon_back.svg", "", ui::kTextDark,
                       OnMenu(handle, &lf::SettingsMenu::DeactivateSettings));
    close.m_cancel = true;
    engine::GameObject& sound =
        AddRect(runtime_, card, "SoundLabel", {0.5f, 1.0f}, {kButtonWidth, 80.0f}, {0.0f, -240.0f});
    FitBoxToText(AddLabel(runtime_, sound, T("settings.sound_line"), 46.0f, ui::kSubText,
                          engine::TextAlign::MiddleCenter));
    AddMuteButton(runtime_, card, true, {0.5f, 1.0f}, {-110.0f, -380.0f}, ui::kRound);
    // AddMuteButton gives the music button this name. The lookup is not tested for null, so it has
    // to run after that call and use the same name.
    card.GetTransform()
        .Find("MusicMute")
        ->GetGameObject()
        .GetComponent<engine::Button>()
        ->m_firstFocus = true;
    AddMuteButton(runtime_, card, false, {0.5f, 1.0f}, {110.0f, -380.0f}, ui::kRound);

    // The parent is the wash, not the card: opening the credits hides the card, and a child of the
    // card would vanish with it. Both panels are built before the rows whose actions show them.
    engine::GameObject& credits = BuildCredits(runtime_, wash, cardHandle);
    engine::GameObject& confirm = BuildClearConfirm(runtime_, wash, handle);
    float y = 590.0f;
    AddOptionRow(runtime_, card, "AimGuide", y, "art/menu/icon_aim.svg", "settings.aim_guide_on",
                 "settings.aim_guide_off", &lf::PlayOptions::AimGuideShown,
                 &lf::PlayOptions::SetAimGuideShown);
    y += kRowStep;
    // What comes back is the access panel's wash, with its card one level down; that is why the
    // Back button is reached through Card further on.
    engine::GameObject& accessCard = BuildAccessCard(runtime_, wash, cardHandle);
    engine::Button& openAccess =
        AddWideButton(runtime_, card, "Access", {0.5f, 1.0f}, {kButtonWidth, ui::kWideHeight},
                      {0.0f, -y}, ui::kBlue, T("settings.access"), "art/menu/icon_access.svg",
                      [a = engine::Handle<engine::GameObject>(&accessCard), cardHandle] {
                          ShowAction(cardHandle, false)();
                          ShowAction(a, true)();
                      });
    // Its rows keep the card open, so only its back button returns the focus here.
    accessCard.GetTransform()
        .Find("Card")
        ->Find("Back")
        ->GetGameObject()
        .GetComponent<engine::Button>()
        ->AddClickAction([opener = engine::Handle<engine::Button>(&openAccess)] {
            if (engine::Button* b = opener.Get()) {
                engine::UiNavigation::Focus(b);
            }
        });
    y += kRowStep;
    AddWideButton(runtime_, card, "CaribouName", {0.5f, 1.0f}, {kButtonWidth, ui::kWideHeight},
                  {0.0f, -y}, ui::kBlue, T("settings.name"), "art/icon_person.svg", [handle] {
                      // The settings close before the name screen opens. From::Settings records
                      // where it was opened from, so NameScreen offers no skip in this case.
                      if (lf::SettingsMenu* m = handle.Get()) {
                          m->DeactivateSettings();
                      }
                      lf::NameEntry::Open(lf::NameEntry::From::Settings);
                  });
    y += kRowStep;
    engine::Button& openCredits =
        AddWideButton(runtime_, card, "Credits", {0.5f, 1.0f}, {kButtonWidth, ui::kWideHeight},
                      {0.0f, -y}, ui::kBlue, T("settings.credits"), "art/menu/icon_info.svg",
                      [c = engine::Handle<engine::GameObject>(&credits), cardHandle] {
                          ShowAction(cardHandle, false)();
                          ShowAction(c, true)();
                      });
    // Fits the credits because the only button on them is Back, which closes them. The access card
    // can't use it, as its option buttons leave the card open.
    FocusOnClose(credits, openCredits);
    y += kRowStep;
    engine::Button& links = AddWideButton(runtime_, card, "Links", {0.5f, 1.0f},
                                          {kButtonWidth, ui::kWideHeight}, {0.0f, -y}, ui::kTeal,
                                          T("settings.links"), "art/menu/icon_heart.svg", [handle] {
                                              if (lf::SettingsMenu* m = handle.Get()) {
                                                  m->ActivateLinks();
                                              }
                                          });
    // Without links the rows below move up into its place and the card closes up.
    auto& linksEntry = *card.AddComponent<LinksEntry>();
    linksEntry.m_entry = &links.GetGameObject();
    // Moves the rows by a fixed step relative to where they are, so it must run once per change of
    // state; LinksEntry::Refresh sees to that by returning early when nothing changed.
    linksEntry.m_relayout = [cardHandle, row = engine::Handle<engine::GameObject>(
                                             &links.GetGameObject())](bool shown_) {
        engine::GameObject* c = cardHandle.Get();
        engine::GameObject* r = row.Get();
        if (c == nullptr || r == nullptr) {
            return;
        }
        // The hidden row keeps its position and so marks the gap. At built sizes, hiding Links at
        // -1310 moves ClearData from -1490 up to -1310 and the card shrinks from 1650 to 1470.
        // Showing it again finds ClearData level with the row, which is why the test below uses
        // <=, and moves it back down.
        const float rowY = r->GetComponent<engine::RectTransform>()->m_anchoredPosition.y;
        const float shift = shown_ ? -kRowStep : kRowStep;
        for (engine::Transform* child : c->GetTransform().Children()) {
            auto* rect = child->GetGameObject().GetComponent<engine::RectTransform>();
            // Those below it, and the one that moved up into its place.
            if (rect != nullptr && &child->GetGameObject() != r && rect->m_anchorMin.y == 1.0f &&
                rect->m_anchoredPosition.y <= rowY) {
                rect->m_anchoredPosition.y += shift;
            }
        }
        // Takes the opposite sign to the rows: a shift of 180 upwards makes the card 180 shorter.
        c->GetComponent<engine::RectTransform>()->m_sizeDelta.y -= shift;
    };
    y += kRowStep;
    engine::Button& clear =
        AddWideButton(runtime_, card, "ClearData", {0.5f, 1.0f}, {kButtonWidth, ui::kWideHeight},
                      {0.0f, -y}, ui::kRed, T("settings.clear"), "art/menu/icon_trash.svg",
                      ShowAction(engine::Handle<engine::GameObject>(&confirm), true));
    FocusOnClose(confirm, clear);
    wash.SetActive(false);
    menu_.m_settingsMenu = &wash;
    // From the first option row down, as the rows grow with the text.
    KeepRowsStacked(&wash, card, 590.0f - ui::kWideHeight * 0.5f);
    linksEntry.Refresh();  // once every row is in place
}

// Creates every part the card might need; the LinksLayout on the wash then decides what shows and
// where. The positions given here are therefore mostly starting values, replaced when the card is
// arranged.
void BuildLinks(engine::Runtime& runtime_, engine::GameObject& canvas_, lf::SettingsMenu& menu_) {
    const MenuHandle handle(&menu_);
    // May be null. The card is built all the same, but its invitation then stays empty, and the
    // layout does its own search later.
    auto* links = menu_.GetGameObject().GetComponentInChildren<lf::ExternalLinks>(true);
    engine::GameObject& wash = AddModalWash(runtime_, canvas_, "LinksMenu");
    engine::GameObject& card = AddMenuCard(runtime_, wash, "Card", {kCardWidth, 940.0f},
                                           {0.0f, 0.0f}, T("settings.links_title"));
    auto& layout = *wash.AddComponent<LinksLayout>();
    layout.m_card = card.GetComponent<engine::RectTransform>();
    engine::Button& close =
        AddRoundButton(runtime_, card, "Back", {0.0f, 1.0f}, 120.0f, {110.0f, -100.0f}, ui::kSlate,
                       "art/menu/icon_back.svg", "", ui::kTextDark,
                       OnMenu(handle, &lf::SettingsMenu::DeactivateLinks));
    close.m_cancel = true;
    engine::Text& invite =
        AddTextRect(runtime_, card, "Invite", {0.5f, 1.0f}, {kCardWidth - 80.0f, kInviteHeight},
                    {0.0f, -290.0f}, "", 46.0f, ui::kSubText, false);
    if (links != nullptr) {
        links->m_vgMenuText = &invite;
    }
    // The handle goes to the box around the text, not the text itself, because the layout hides,
    // measures and moves the box.
    layout.m_invite = &invite.GetGameObject().GetTransform().Parent()->GetGameObject();
    // A tile for each of the maker's apps; the layout shows those listed.
    for (int game = 1; game < lf::ExternalLinks::kAppCount; ++game) {
        // Numbering starts at 1, so app 0 gets no tile. The same number becomes the AppData's
        // title by a cast, so the enum's values must keep matching this range.
        engine::GameObject& tile =
            AddRect(runtime_, card, "App" + std::to_string(game), {0.5f, 1.0f},
                    {kTileWidth, kTileStep - 20.0f}, {0.0f, 0.0f});
        auto& app = *tile.AddComponent<lf::AppData>();
        app.m_game = static_cast<lf::VaneyGameTitle>(game);
        engine::Image& icon = AddPanel(runtime_, tile, "Icon", {0.5f, 1.0f}, {kTileIcon, kTileIcon},
                                       {0.0f, -kTileIcon * 0.5f}, ui::kBlue);
        icon.m_cornerRadius = kTileIcon * 0.22f;
        icon.m_preserveAspect = true;
        // The button sits on the icon, so a press on the name below does nothing. The action goes
        // through the AppData on the tile.
        icon.GetGameObject().AddComponent<engine::Button>()->AddClickAction(
            [a = engine::Handle<lf::AppData>(&app)] {
                if (lf::AppData* d = a.Get()) {
                    d->OpenAppPage();
                }
            });
        // Under the icon, on one line: a long name widens it and the tiles move apart.
        AddTextRect(runtime_, tile, "Title", {0.5f, 1.0f}, {kTileWidth + 20.0f, kTileTitle},
                    {0.0f, -(kTileStep - 20.0f - kTileTitle * 0.5f)}, "", 38.0f, ui::kTextDark,
                    true)
            .m_wrap = false;
        // Listing the tile here is what makes the layout place it; the name Title given to its
        // text above is the part whose size sets the spacing.
        layout.m_tiles.emplace_back(game, &tile);
    }
    struct Follow {
        const char* m_name;
        const char* m_icon;
        const char* m_caption;
        lf::FollowButton::Website m_site;
    };
    const Follow follows[] = {
        {"Facebook", "art/menu/icon_chat.svg", "settings.follow_people",
         lf::FollowButton::Website::Facebook},
        {"Twitter", "art/menu/icon_news.svg", "settings.follow_bird",
         lf::FollowButton::Website::Twitter},
        {"Website", "art/menu/icon_globe.svg", "settings.follow_site",
         lf::FollowButton::Website::Website},
    };
    // The three buttons are built at -265, 0 and 265; LinksLayout replaces these places with its
    // own step, which is at least 280.
    float x = -265.0f;
    for (const Follow& f : follows) {
        engine::Button& b =
            AddRoundButton(runtime_, card, f.m_name, {0.5f, 1.0f}, ui::kRound, {x, -520.0f},
                           ui::kBlue, f.m_icon, T(f.m_caption), ui::kText, nullptr);
        // Only the pill's width is changed, and LinksLayout measures this same Caption box to
        // space the buttons. The text inside keeps 26 free at each end, so 208 of the 260 are left
        // for the words.
        if (engine::Transform* plate = b.GetGameObject().GetTransform().Find("Caption")) {
            plate->GetGameObject().GetComponent<engine::RectTransform>()->m_sizeDelta.x =
                kFollowPill;
            auto& caption = *plate->GetGameObject().GetComponentInChildren<engine::Text>();
            caption.GetGameObject().GetComponent<engine::RectTransform>()->Stretch(
                kFollowPillEnds, 0.0f, kFollowPillEnds, 0.0f);
            caption.m_fontSize = kFollowCaption;
            caption.m_wrap = false;  // the pill widens for a long caption
        }
        auto& follow = *b.GetGameObject().AddComponent<lf::FollowButton>();
        follow.m_webpage = f.m_site;
        // The FollowButton is stored, not its object, because the layout asks it through HasPage
        // whether to show at all.
        layout.m_follows.emplace_back(&follow);
        b.AddClickAction([h = engine::Handle<lf::FollowButton>(&follow)] {
            if (lf::FollowButton* fb = h.Get()) {
                fb->OpenPage();
            }
        });
        x += 265.0f;
    }
    engine::Button& rate = AddWideButton(runtime_, card, "Rate", {0.5f, 1.0f},
                                         {kButtonWidth, ui::kWideHeight}, {0.0f, 0.0f}, ui::kWarm,
                                         T("settings.rate"), "art/menu/icon_star.svg", nullptr);
    auto& rateButton = *rate.GetGameObject().AddComponent<lf::RateButton>();
    layout.m_rate = &rate.GetGameObject();
    // Added after the button is made because the action needs the RateButton component, which is
    // attached to that same button.
    rate.AddClickAction([r = engine::Handle<lf::RateButton>(&rateButton)] {
        if (lf::RateButton* b = r.Get()) {
            b->Rate();
        }
    });
    wash.SetActive(false);
    menu_.m_linksMenu = &wash;
}

// The pages with their own controls, a back button like every other panel's, and the focus
// kept inside them.
void BuildHowToPlay(engine::Runtime& runtime_, engine::GameObject& canvas_,
                    lf::SettingsMenu& menu_) {
    // The panel comes ready made, with an object named Page inside it. Back is added to that page
    // and calls Finish on the HowToPlay component, so leaving early takes the component's own way
    // out.
    const HowToPlayPanel panel = BuildHowToPlayPanel(runtime_, canvas_);
    engine::GameObject& page = panel.m_panel->GetTransform().Find("Page")->GetGameObject();
    engine::Button& back =
        AddRoundButton(runtime_, page, "Back", {0.0f, 1.0f}, 120.0f, {100.0f, -100.0f}, ui::kSlate,
                       "art/menu/icon_back.svg", "", ui::kText,
                       [pages = engine::Handle<lf::HowToPlay>(panel.m_howToPlay)] {
                           if (lf::HowToPlay* h = pages.Get()) {
                               h->Finish();
                           }
                       });
    back.m_cancel = true;
    menu_.m_howToPlayMenu = panel.m_panel;
}

}  // namespace

// Makes every button in panel_ hand the focus to opener_, so use it only where each button closes
// the panel. Call it once the panel is complete: buttons added afterwards don't get the action.
void FocusOnClose(engine::GameObject& panel_, engine::Button& opener_) {
    const engine::Handle<engine::Button> opener = &opener_;
    for (engine::Button* button : panel_.GetComponentsInChildren<engine::Button>(true)) {
        button->AddClickAction([opener] {
            if (engine::Button* b = opener.Get()) {
                engine::UiNavigation::Focus(b);
            }
        });
    }
}

// Lets other screens show the same credits. The roll comes back hidden, and its Back button shows
// backTo_.
engine::GameObject& BuildCreditsRoll(engine::Runtime& runtime_, engine::GameObject& parent_,
                                     engine::Handle<engine::GameObject> backTo_) {
    return BuildCredits(runtime_, parent_, backTo_);
}

// Compares what the links offer now with what is shown and acts only on a change. The early return
// matters because m_relayout shifts rows by a relative step: a second call for the same state
// would move them twice.
void LinksEntry::Refresh() {
    const lf::ExternalLinks* links = FindLinks(m_links);
    const bool shown = links != nullptr && links->HasAnythingToShow();
    if (shown == m_shown) {
        return;
    }
    m_shown = shown;
    // The entry is switched before the rows are moved. A missing entry skips only this step, and
    // the callback still runs, with its own tests for null.
    if (engine::GameObject* entry = m_entry.Get()) {
        entry->SetActive(shown);
    }
    if (m_relayout) {
        m_relayout(shown);
    }
}

void BuildSettingsPanels(engine::Runtime& runtime_, lf::SettingsMenu& menu_) {
    // A canvas of its own below the menu object, so the menu itself stays a plain object.
    engine::GameObject& root = runtime_.CreateObject("SettingsCanvas");
    root.GetTransform().SetParent(&menu_.GetTransform(), false);
    auto& canvas = *root.AddComponent<engine::Canvas>();
    canvas.m_sortOrder = kSortOrder;
    // The canvas starts disabled and the panel builders below don't enable it, so showing a panel
    // also needs the canvas turned on.
    canvas.SetEnabled(false);
    // Later ones draw on top: the links open over the settings, the pages over the pause.
    BuildPause(runtime_, root, menu_);
    BuildSettings(runtime_, root, menu_);
    BuildLinks(runtime_, root, menu_);
    BuildHowToPlay(runtime_, root, menu_);
}

}  // namespace scenes
