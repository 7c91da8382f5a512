/*
 * Builds the high-score canvas: a dimmed backdrop with two panels, the score table and the
 * initials entry, both switched off once they are wired. AddHighScoreManager creates the manager
 * and its controller and links them, then the build functions make the widgets and store them in
 * the manager's fields. Small components on the panels poll state kept elsewhere and adapt to it:
 * the text size for the table's layout, the manager's row index for the highlighted row, a
 * button's interactable flag for the tabs. Callbacks and components refer to other objects through
 * handles, which are looked up when they are used. The initials can be changed by typing or by
 * arrow buttons, and both write to the same three texts.
 */
#include "scenes/HighScorePanel.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/DataFile.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "lumenfold/config/GameTexts.h"
#include "lumenfold/config/Globals.h"
#include "lumenfold/endless/DailyRun.h"
#include "lumenfold/menus/LevelManager.h"
#include "lumenfold/scores/DailyTable.h"
#include "lumenfold/scores/HSController.h"
#include "lumenfold/scores/HighScoreManager.h"
#include "lumenfold/scores/NameButton.h"
#include "lumenfold/scores/ScoreSettings.h"
#include "lumenfold/session/WatchRun.h"
#include "scenes/UiBuild.h"
#include "scenes/UiSound.h"

namespace scenes {
namespace {

// Scene values, in reference units (1080 x 1920).
constexpr int kSortOrder = 40;  // above every scene's own interface
constexpr float kBackdropAlpha = 0.55f;
constexpr engine::Vec2 kTableSize{960.0f, 1750.0f};
constexpr engine::Vec2 kEntrySize{960.0f, 1180.0f};
constexpr float kCloseSize = 112.0f;
// One row, top to top. At the built size a line of the row font is 60 * 1.26 = 75.6 units high, so
// it fits with 16.4 to spare.
constexpr float kRowHeight = 92.0f;
constexpr float kRowFont = 60.0f;
constexpr float kRowsTop = -540.0f;  // below the panel's top edge
constexpr engine::Vec2 kTabSize{380.0f, 124.0f};
// The tabs' centre. Half of 124 below it puts their lower edge at -332, which leaves 21 units
// before the day switch begins at -405 + 52 = -353.
constexpr float kTabsY = -270.0f;
// The world tab's switch between the world's table and the day's, under the tabs.
constexpr engine::Vec2 kSwitchSize{300.0f, 104.0f};  // room for its label at the largest text size
constexpr float kSwitchY = -405.0f;
// The values are positional, so they must keep the field order of InitialsLook.
constexpr InitialsLook kInitials{200.0f, 240.0f, 150.0f, 132.0f, 18.0f, -640.0f, false};
constexpr engine::Vec2 kSaveSize{520.0f, 150.0f};
// One column of ten reads best on a phone held upright.
constexpr bool kTwoColumns = false;
constexpr bool kSplitScore = false;
constexpr char kStartingLetter[] = "A";

constexpr engine::Color kRowStripe = engine::Color::FromBytes(201, 217, 232, 110);
// The new entry: deep rust text on a warm bar, told apart in grey too.
constexpr engine::Color kYourColor = engine::Color::FromBytes(122, 46, 0);
constexpr engine::Color kYourRow = engine::Color::FromBytes(255, 196, 80, 210);
// The tab being shown is filled; the other is only outlined, its label in the tab colour.
constexpr engine::Color kTabInk = ui::kBlue;
// Width of the coloured rim, taken off each side of the pale inside, so the inside is 12 units
// smaller both ways.
constexpr float kTabRim = 6.0f;
// The letter box a typed letter goes to.
const engine::Color kMarkedBox = engine::Color::Lerp(engine::Color::White(), ui::kButtonWarm, 0.3f);

using ManagerHandle = engine::Handle<lf::HighScoreManager>;

// The table at the chosen text size: its rows as far apart as their lines, everything under
// the title as far down as the title has grown, the table as tall as that; scrolled in its
// canvas when taller than the window.
class TableLayout : public engine::Component {
public:
    // How a part answers to larger text. Plain shifts with the title; Stripe is placed and sized
    // as one row; Column is stretched over all the rows; Below shifts with the title and also by
    // what the rows gained.
    enum class Kind { Plain, Stripe, Column, Below };
    struct Part {
        engine::Handle<engine::RectTransform> m_rect;
        Kind m_kind = Kind::Plain;
        float m_y = 0.0f;       // as built
        // Row number counted from 0. It matters for stripes alone; the other kinds carry a value
        // here that Arrange does not read.
        int m_row = 0;          // a stripe's first row
        float m_height = 0.0f;  // as built
    };
    engine::Handle<engine::RectTransform> m_table;
    engine::Handle<engine::RectTransform> m_title;
    engine::Handle<engine::ScrollRect> m_scroll;
    std::vector<Part> m_parts;
    float m_titleHeight = 0.0f;  // as built
    // Height before any growth. Arrange adds the growth to this value each time and never writes
    // it back.
    float m_tableHeight = 0.0f;
    float m_rowsTop = 0.0f;
    float m_rowHeight = 0.0f;
    float m_rowFont = 0.0f;
    // Space above the first line within its row at the built size; Arrange scales it with the
    // text.
    float m_padTop = 0.0f;
    int m_rows = 0;
    // Told the current top of the rows and their pitch on every pass, so whatever follows the rows
    // can keep up without this class knowing about it. May be left empty.
    std::function<void(float top_, float pitch_)> m_marker;

    // Arranging at once means a table that opens after the text size changed does not wait for the
    // next Update to be right.
    void OnEnable() override { Arrange(); }
    void Update() override { Arrange(); }
    // The other panels of the canvas do not scroll.
    void OnDisable() override {
        if (engine::ScrollRect* scroll = m_scroll.Get()) {
            scroll->SetEnabled(false);
        }
    }

private:
    // Derives every position and size from the as-built values, not from the last result, so
    // running it each frame cannot make the layout drift. Until the table and title are set it
    // does nothing, which also keeps it from dividing by a row font that is still 0.
    void Arrange() {
        engine::RectTransform* table = m_table.Get();
        const engine::RectTransform* title = m_title.Get();
        if (table == nullptr || title == nullptr) {
            return;
        }
        // How much the title has grown: a title built 140 high and now 200 gives 60. A title that
        // became shorter gives 0, so nothing is pulled up towards it.
        const float down = std::max(0.0f, title->m_sizeDelta.y - m_titleHeight);
        // Ratio of the row font as shown to the row font as built. At 1.25 the pitch goes from 92
        // to 115, and ten rows take 1150 instead of 920, so extra is 230.
        const float grow = engine::Text::Scaled(m_rowFont) / m_rowFont;
        const float pitch = m_rowHeight * grow;
        const float rows = pitch * static_cast<float>(m_rows);
        const float extra = rows - m_rowHeight * static_cast<float>(m_rows);
        // Positions count downwards from the panel's top edge as negative numbers, so moving down
        // means subtracting.
        const float top = m_rowsTop - down;
        for (const Part& part : m_parts) {
            engine::RectTransform* rect = part.m_rect.Get();
            if (rect == nullptr) {
                continue;
            }
            switch (part.m_kind) {
                case Kind::Plain:  // its top edge where it was, as far down as the title grew
                    // The position is that of the box's centre, so half of the box's own growth is
                    // taken off too. A header built 70 high and now 90 moves 10 further down than
                    // the title alone would push it.
                    rect->m_anchoredPosition.y =
                        part.m_y - down - (rect->m_sizeDelta.y - part.m_height) * 0.5f;
                    break;
                case Kind::Stripe:
                    // Centre of the stripe's row: with the top at -540 and a pitch of 92, row 2
                    // lies at -540 - 92 * 2.5 = -770.
                    rect->m_anchoredPosition.y =
                        top - pitch * (static_cast<float>(part.m_row) + 0.5f);
                    rect->m_sizeDelta.y = pitch;
                    break;
                case Kind::Column:
                    // The column's box is as high as all rows together, so its centre lies half of
                    // that below the top, less the scaled padding. At the built size with ten rows
                    // this is -540 - 460 - 8.2 = -1008.2.
                    rect->m_anchoredPosition.y = top - rows * 0.5f - m_padTop * grow;
                    rect->m_sizeDelta.y = rows;
                    break;
                case Kind::Below:
                    // Same as a plain part, but what stands under the rows must also make way for
                    // the height they gained.
                    rect->m_anchoredPosition.y =
                        part.m_y - down - extra - (rect->m_sizeDelta.y - part.m_height) * 0.5f;
                    break;
            }
        }
        if (m_marker) {
            m_marker(top, pitch);
        }
        // The table grows by exactly what its contents were moved or stretched, so the space under
        // the last part stays as built.
        table->m_sizeDelta.y = m_tableHeight + down + extra;
        if (engine::ScrollRect* scroll = m_scroll.Get()) {
            // Height of the object the scroll component sits on, which BuildTable makes the
            // canvas. It is read each time because the window can be resized while the table is
            // open.
            const float viewHeight =
                engine::RectTransform::PlacementOf(scroll->GetGameObject()).m_layout.height;
            const bool tall = table->m_sizeDelta.y > viewHeight;
            // Acts on a change only. The position is put back when scrolling stops, because an
            // offset left from scrolling would otherwise keep a table that now fits away from its
            // resting place.
            if (tall != scroll->Enabled()) {
                scroll->SetEnabled(tall);
                if (!tall) {
                    table->m_anchoredPosition.y = 0.0f;
                }
            }
        }
    }
};

// A warm bar behind the new entry's row, so it is found at a glance.
class YourRowMarker : public engine::Component {
public:
    ManagerHandle m_manager;
    engine::Handle<engine::GameObject> m_marker;
    // Both values start as built and are then kept current by TableLayout's callback, so the bar
    // follows rows that are further apart at larger text.
    float m_top = 0.0f;
    float m_rowHeight = 0.0f;

    void Update() override {
        const lf::HighScoreManager* manager = m_manager.Get();
        engine::GameObject* marker = m_marker.Get();
        if (manager == nullptr || marker == nullptr) {
            return;
        }
        // Index of the new entry's row, counted from 0. Any value outside the table, such as a
        // negative one, means there is no row to mark.
        const int row = manager->m_yourIndex;
        // The name column must hold text as well, so the bar does not appear over a table that has
        // nothing in it yet.
        const bool shown = row >= 0 && row < lf::Globals::ScoreCount && manager->m_localName &&
                           !manager->m_localName->GetText().empty();
        if (shown) {
            // Centre of the row: index 3 with a top of -540 and rows of 92 gives -540 - 322 =
            // -862. It is set before the bar is switched on, so the bar does not show at an old
            // row first.
            marker->GetComponent<engine::RectTransform>()->m_anchoredPosition.y =
                m_top - m_rowHeight * (static_cast<float>(row) + 0.5f);
        }
        if (marker->ActiveSelf() != shown) {
            marker->SetActive(shown);
        }
    }
};

// Fills the tab being shown (the one that cannot be pressed again) and outlines the other.
class TabLook : public engine::Component {
public:
    engine::Handle<engine::Button> m_tab;
    engine::Handle<engine::GameObject> m_fill;  // the pale inside of an outlined tab
    engine::Handle<engine::Text> m_label;
    engine::Handle<engine::Image> m_icon;

    // Applied on opening as well as each frame, so a tab whose state changed while the panel was
    // closed is right from the start.
    void OnEnable() override { Apply(); }
    void Update() override { Apply(); }

private:
    // The button's interactable flag is the one source of truth: this component stores no state of
    // its own, so whoever changes the flag changes the look with it.
    void Apply() {
        const engine::Button* tab = m_tab.Get();
        if (tab == nullptr) {
            return;
        }
        const bool shown = !tab->m_interactable;
        // The pale inside belongs to the tab that is not shown, so finding its active state equal
        // to shown means it is the wrong way round and has to be flipped.
        if (engine::GameObject* fill = m_fill.Get();
            fill != nullptr && fill->ActiveSelf() == shown) {
            fill->SetActive(!shown);
        }
        const engine::Color ink = shown ? ui::kText : kTabInk;
        if (engine::Text* label = m_label.Get()) {
            label->m_color = ink;
        }
        if (engine::Image* icon = m_icon.Get()) {
            icon->m_color = shown ? engine::Color::White() : kTabInk;
        }
    }
};

// Names the score being entered whenever the name entry opens.
class ScoreLine : public engine::Component {
public:
    engine::Handle<engine::Text> m_text;
    // The score differs from one opening to the next, so the line is built again each time. The
    // text is looked up by key, and the first {score} in it, 7 characters long, is replaced by the
    // number; a text without that mark is shown as it is.
    void OnEnable() override {
        if (engine::Text* text = m_text.Get()) {
            std::string value = lf::GameTexts::Get("scores.entry_line");
            if (const size_t at = value.find("{score}"); at != std::string::npos) {
                value.replace(at, 7, std::to_string(lf::Globals::CurrentScore));
            }
            text->SetText(value);
        }
    }
};

// Reads the names and years, two parallel lists, from scores.toml and pairs them by position.
// Entries past the end of the shorter list are dropped. Without a readable file the result is an
// empty table, which callers must accept.
std::vector<lf::HighScoreData> StartingTable() {
    std::vector<lf::HighScoreData> table;
    const std::string path = engine::DataPath("scores.toml");
    std::optional<engine::DataFile> file = engine::DataFile::Load(path);
    if (!file.has_value()) {
        return table;
    }
    const std::vector<std::string> names = file->GetStrings("starting.names", {});
    const std::vector<std::string> years = file->GetStrings("starting.years", {});
    for (size_t i = 0; i < names.size() && i < years.size(); ++i) {
        int year = 0;
        const std::string& text = years[i];
        // The whole text has to be a number. Checking the end pointer rejects "1999x", where
        // parsing stops early without an error; an empty text, a leading space or a number too
        // large for an int is reported through the error code.
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), year);
        if (error != std::errc() || end != text.data() + text.size()) {
            engine::LogWarning(path + ": starting.years holds \"" + text +
                               "\", not a year; left out");
            // A bad year drops its name too, so later names keep their own years.
            continue;
        }
        table.emplace_back(names[i], year);
    }
    // A short table is reported but still returned; nothing is invented to fill it up.
    if (table.size() < static_cast<size_t>(lf::Globals::ScoreCount)) {
        engine::LogWarning(path + ": the starting table needs " +
                           std::to_string(lf::Globals::ScoreCount) + " entries, it has " +
                           std::to_string(table.size()));
    }
    return table;
}

// Adds a line of text hung from the top centre of its parent, so position_.y is negative going
// down. The label is put into a named box of its own, and it is this box that TableLayout finds
// and moves. Pass fit_ as false when something else decides the box's height, as for the score
// columns.
engine::Text& AddLine(engine::Runtime& runtime_, engine::GameObject& parent_,
                      const std::string& name_, engine::Vec2 size_, engine::Vec2 position_,
                      const std::string& text_, float font_, engine::Color color_,
                      engine::TextAlign align_, bool bold_, bool fit_ = true) {
    engine::GameObject& rect = AddRect(runtime_, parent_, name_, {0.5f, 1.0f}, size_, position_);
    engine::Text& text = AddLabel(runtime_, rect, text_, font_, color_, align_, bold_);
    if (fit_) {
        FitBoxToText(text);
    }
    return text;
}

// Shared by both panels. The button's centre lies 56 + 28 = 84 units in from the top right corner,
// which leaves a margin of 28 on both sides. The manager is captured as a handle, so a click after
// it is gone only plays the sound.
void AddCloseButton(engine::Runtime& runtime_, engine::GameObject& panel_, ManagerHandle manager_) {
    engine::Button& close =
        AddButton(runtime_, panel_, "Close", {1.0f, 1.0f}, {kCloseSize, kCloseSize},
                  {-kCloseSize * 0.5f - 28.0f, -kCloseSize * 0.5f - 28.0f}, ui::kButton, "",
                  "art/icon_close.svg", [manager_] {
                      PlayUiSound(&lf::SoundManager::m_button);
                      if (lf::HighScoreManager* m = manager_.Get()) {
                          m->Close();
                      }
                  });
    // Half the side as the corner radius turns the square into a circle.
    close.GetGameObject().GetComponent<engine::Image>()->m_cornerRadius = kCloseSize * 0.5f;
    close.m_cancel = true;  // Escape or gamepad B closes the panel
}

// Makes a tab without a click action: what a click does involves both tabs, so BuildTable adds it
// once the two exist. TabLook then switches between the filled and the outlined look.
engine::Button& AddTab(engine::Runtime& runtime_, engine::GameObject& panel_,
                       const std::string& name_, float x_, const std::string& label_,
                       const std::string& icon_) {
    engine::Button& tab = AddButton(runtime_, panel_, name_, {0.5f, 1.0f}, kTabSize, {x_, kTabsY},
                                    kTabInk, "", "", nullptr);
    // The tab being shown is the disabled one, so the disabled look must not grey it out as if it
    // were unavailable.
    tab.m_disabledColor = engine::Color::White();
    tab.m_disabledGrey = 0.0f;
    engine::GameObject& o = tab.GetGameObject();
    // The outlined look: a pale inside within a rim of the tab colour; a press darkens it.
    engine::Image& fill = AddPanel(runtime_, o, "Fill", {0.5f, 0.5f},
                                   {kTabSize.x - 2.0f * kTabRim, kTabSize.y - 2.0f * kTabRim},
                                   {0.0f, 0.0f}, ui::kCard);
    // The inside is 124 - 12 = 112 high, so its corners get a radius of 33.6.
    fill.m_cornerRadius = (kTabSize.y - 2.0f * kTabRim) * 0.3f;
    fill.m_shadow = 0.0f;
    // The inside covers nearly the whole tab; it must not take the pointer from the button it
    // decorates. The same holds for the icon.
    fill.m_raycastTarget = false;
    tab.m_targetGraphic = &fill;
    auto& icon = *AddRect(runtime_, o, "Icon", {0.0f, 0.5f}, {72.0f, 72.0f}, {80.0f, 0.0f})
                      .AddComponent<engine::Image>();
    icon.SetSprite(engine::MakeSprite(icon_));
    icon.m_preserveAspect = true;
    icon.m_raycastTarget = false;
    // The label is 230 wide and centred 50 right of the middle, so it begins 125 units from the
    // tab's left edge, just clear of the icon, which ends at 116.
    engine::GameObject& labelRect = AddRect(runtime_, o, "Label", {0.5f, 0.5f},
                                            {kTabSize.x - 150.0f, kTabSize.y}, {50.0f, 0.0f});
    engine::Text& label = AddLabel(runtime_, labelRect, label_, ui::kBodySize, ui::kText,
                                   engine::TextAlign::MiddleCenter, true);
    auto& look = *o.AddComponent<TabLook>();
    look.m_tab = &tab;
    look.m_fill = &fill.GetGameObject();
    look.m_label = &label;
    look.m_icon = &icon;
    return tab;
}

// The world tab's switch and the day's table: each row a button that fetches the run to watch.
template <class Headers>
lf::DailyTable& AddDayTable(engine::Runtime& runtime_, engine::GameObject& panel_,
                            lf::HighScoreManager& manager_,
                            const std::vector<engine::Handle<engine::GameObject>>& worldParts_,
                            Headers& headers_, engine::Vec2 statusAt_) {
    auto& table = *panel_.AddComponent<lf::DailyTable>();
    table.m_game = lf::ScoreSettings::Game;
    // A function rather than a fixed value, so the day can be asked for again in a game left open
    // past the change of day.
    table.m_day = [] { return lf::DailyRun::Today(); };
    table.m_manager = &manager_;
    table.m_worldParts = worldParts_;
    const engine::Handle<lf::DailyTable> handle = &table;
    const ManagerHandle manager = &manager_;
    // The order counts: the run is handed over first, then the panel is closed, and entering the
    // level comes last, so the record is already in place when the level starts.
    table.m_onWatch = [manager](const lf::LaunchRecord& record_, const std::string& initials_) {
        lf::WatchRun::Begin(record_, initials_);
        if (lf::HighScoreManager* m = manager.Get()) {
            m->Close();
        }
        lf::LevelManager::EnterLevel(lf::Globals::CurrentGame + "Endless");
    };

    engine::GameObject& switches = AddRect(runtime_, panel_, "DaySwitch", {0.5f, 1.0f},
                                           {2.0f * kSwitchSize.x, kSwitchSize.y}, {0.0f, kSwitchY});
    table.m_switches = &switches;
    // Makes one half of the switch. today_ is captured by value and tells the two apart on a
    // click; the default capture by reference is fine because the lambda is used only inside this
    // function.
    auto side = [&](const char* name_, const std::string& label_, float x_, bool today_) {
        engine::Button& b = AddButton(runtime_, switches, name_, {0.5f, 0.5f}, kSwitchSize,
                                      {x_, 0.0f}, kTabInk, label_, "", [handle, today_] {
                                          PlayUiSound(&lf::SoundManager::m_button);
                                          if (lf::DailyTable* t = handle.Get()) {
                                              t->ShowToday(today_);
                                          }
                                      });
        // The disabled half keeps the tab colour, for the same reason as the tabs.
        b.m_disabledColor = kTabInk;
        b.m_disabledGrey = 0.0f;
        return &b;
    };
    // Centres at -156 and 156 with halves 300 wide leave a gap of 12 between them.
    table.m_worldSwitch =
        side("World", lf::GameTexts::Get("watch.world"), -kSwitchSize.x * 0.5f - 6.0f, false);
    table.m_todaySwitch =
        side("Today", lf::GameTexts::Get("watch.today"), kSwitchSize.x * 0.5f + 6.0f, true);

    // As large as the panel and centred on it, so positions measured from the view's top match
    // those used in the panel and the day's rows land on the same stripes.
    engine::GameObject& view =
        AddRect(runtime_, panel_, "DayTable", {0.5f, 0.5f}, kTableSize, {0.0f, 0.0f});
    table.m_view = &view;
    // Uses the same lambda as the world's headers. The last column is wider here, 420 centred at
    // 190, but it ends at 190 + 210 = 400, just as the world's score column does at 270 + 130.
    headers_(view, lf::GameTexts::Get("watch.reached_header"), 420.0f, 190.0f);
    for (int i = 0; i < lf::Globals::ScoreCount; ++i) {
        // Copied into the row's click action, so each button keeps its own row number after the
        // loop has moved on.
        const size_t index = static_cast<size_t>(i);
        // The button is the whole row, with a fully transparent background so that the stripe
        // behind it stays visible.
        engine::Button& row =
            AddButton(runtime_, view, "Row" + std::to_string(i), {0.5f, 1.0f}, {860.0f, kRowHeight},
                      {0.0f, kRowsTop - kRowHeight * (static_cast<float>(i) + 0.5f)},
                      engine::Color::FromBytes(255, 255, 255, 0), "", "", [handle, index] {
                          PlayUiSound(&lf::SoundManager::m_button);
                          if (lf::DailyTable* t = handle.Get()) {
                              t->Watch(index);
                          }
                      });
        engine::GameObject& r = row.GetGameObject();
        auto cell = [&](const char* name_, float width_, float x_, engine::TextAlign align_,
                        bool bold_) {
            engine::GameObject& rect =
                AddRect(runtime_, r, name_, {0.5f, 0.5f}, {width_, kRowHeight}, {x_, 0.0f});
            engine::Text& text =
                AddLabel(runtime_, rect, "", kRowFont, ui::kTextDark, align_, bold_);
            // Without wrapping a long value cannot spill into the next row, and without markup any
            // tags in it are shown literally.
            text.m_wrap = false;
            text.m_richText = false;
            return &text;
        };
        lf::DailyTable::RowView rowView;
        rowView.m_button = &row;
        rowView.m_rank = cell("Rank", 120.0f, -350.0f, engine::TextAlign::MiddleRight, false);
        rowView.m_initials = cell("Initials", 300.0f, -120.0f, engine::TextAlign::MiddleLeft, true);
        rowView.m_reached = cell("Reached", 420.0f, 190.0f, engine::TextAlign::MiddleRight, false);
        table.m_rows.push_back(rowView);
        // Rows exist for the full table from the start but are inactive, so a day with few entries
        // shows no empty buttons.
        r.SetActive(false);
    }
    engine::Text& status =
        AddLine(runtime_, view, "DayMessage", {860.0f, 200.0f}, statusAt_, "", ui::kSmallSize,
                ui::kSubText, engine::TextAlign::MiddleCenter, false);
    status.m_richText = false;
    table.m_status = &status;
    // The panel starts on the world's table, so both the switch and the day's view are off to
    // begin with.
    switches.SetActive(false);
    view.SetActive(false);
    return table;
}

// Builds the table panel from top to bottom, then the layout, and the day's table at the end. The
// layout lists the panel's children by name, so renaming a part here without changing the names
// tested below also changes how it is moved.
void BuildTable(engine::Runtime& runtime_, engine::GameObject& canvas_,
                lf::HighScoreManager& manager_, lf::HSController& controller_) {
    const ManagerHandle handle = &manager_;
    engine::Image& panel =
        AddPanel(runtime_, canvas_, "HighScoreTable", {0.5f, 0.5f}, kTableSize, {0, 0}, ui::kCard);
    engine::GameObject& o = panel.GetGameObject();
    manager_.m_highScoreTable = &o;

    auto& trophy =
        *AddRect(runtime_, o, "Trophy", {0.5f, 1.0f}, {120.0f, 120.0f}, {-300.0f, -110.0f})
             .AddComponent<engine::Image>();
    trophy.SetSprite(engine::MakeSprite("art/icon_trophy.svg"));
    trophy.m_color = ui::kPrimary;
    trophy.m_preserveAspect = true;
    engine::Text& title = AddLine(runtime_, o, "Title", {560.0f, 140.0f}, {50.0f, -110.0f},
                                  lf::GameTexts::Get("scores.title"), ui::kTitleSize * 0.8f,
                                  ui::kTextDark, engine::TextAlign::MiddleLeft, true);
    AddCloseButton(runtime_, o, handle);

    engine::Button& local = AddTab(runtime_, o, "LocalButton", -200.0f,
                                   lf::GameTexts::Get("scores.local"), "art/icon_person.svg");
    engine::Button& global = AddTab(runtime_, o, "GlobalButton", 200.0f,
                                    lf::GameTexts::Get("scores.global"), "art/icon_globe.svg");
    manager_.m_localButton = &local;
    manager_.m_globalButton = &global;
    const engine::Handle<engine::Button> localHandle = &local;
    // The tabs' actions refer to each other, so both buttons have to exist before the shared
    // action is made.
    const engine::Handle<engine::Button> globalHandle = &global;
    // The tab shown cannot be pressed again; the other switches the table.
    auto select = [handle, localHandle, globalHandle](bool global_) {
        PlayUiSound(&lf::SoundManager::m_button);
        // Showing the world's table makes the local tab pressable and the global one not, and the
        // other way round. TabLook takes its look from these flags.
        if (engine::Button* l = localHandle.Get()) {
            l->SetInteractable(global_);
        }
        if (engine::Button* g = globalHandle.Get()) {
            g->SetInteractable(!global_);
        }
        if (lf::HighScoreManager* m = handle.Get()) {
            m->ShowScores(global_);
        }
    };
    local.AddClickAction([select] { select(false); });
    global.AddClickAction([select] { select(true); });

    // Centre of the header line: -540 + 46 + 16 = -478. The boxes are 70 high, so they end at
    // -513, 27 units above the first row.
    const float headerY = kRowsTop + kRowHeight * 0.5f + 16.0f;
    // What belongs to the world's table alone: its three headers and, further down, its three
    // columns. The stripes are left out because both tables use them.
    std::vector<engine::Handle<engine::GameObject>> worldParts;
    auto headers = [&](engine::GameObject& parent_, const std::string& last_, float lastWidth_,
                       float lastX_) {
        for (engine::Text* header :
             {&AddLine(runtime_, parent_, "RankHeader", {120.0f, 70.0f}, {-350.0f, headerY}, "#",
                       ui::kSmallSize, ui::kSubText, engine::TextAlign::MiddleRight, true),
              &AddLine(runtime_, parent_, "NameHeader", {500.0f, 70.0f}, {-20.0f, headerY},
                       lf::GameTexts::Get("scores.name_header"), ui::kSmallSize, ui::kSubText,
                       engine::TextAlign::MiddleLeft, true),
              &AddLine(runtime_, parent_, "ScoreHeader", {lastWidth_, 70.0f}, {lastX_, headerY},
                       last_, ui::kSmallSize, ui::kSubText, engine::TextAlign::MiddleRight,
                       true)}) {
            // Headers made for the day's view are not listed, as they are hidden together with
            // that view.
            if (&parent_ == &o) {
                worldParts.emplace_back(&header->GetGameObject());
            }
        }
    };
    headers(o, lf::GameTexts::Get("scores.score_header"), 260.0f, 270.0f);

    const float rowsHeight = kRowHeight * static_cast<float>(lf::Globals::ScoreCount);
    // Every second row gets a stripe, beginning with the first.
    for (int i = 0; i < lf::Globals::ScoreCount; i += 2) {
        engine::Image& stripe =
            AddPanel(runtime_, o, "Stripe", {0.5f, 1.0f}, {860.0f, kRowHeight},
                     {0.0f, kRowsTop - kRowHeight * (static_cast<float>(i) + 0.5f)}, kRowStripe);
        stripe.m_shadow = 0.0f;
        stripe.m_cornerRadius = 24.0f;
        stripe.m_raycastTarget = false;
    }
    engine::Image& marker = AddPanel(runtime_, o, "YourRow", {0.5f, 1.0f}, {880.0f, kRowHeight},
                                     {0.0f, kRowsTop}, kYourRow);
    marker.m_shadow = 0.0f;
    marker.m_cornerRadius = 24.0f;
    marker.m_raycastTarget = false;
    // Sits on the panel and not on the bar itself, since it is what switches the bar on and off.
    auto& follow = *o.AddComponent<YourRowMarker>();
    follow.m_manager = handle;
    follow.m_marker = &marker.GetGameObject();
    follow.m_top = kRowsTop;
    follow.m_rowHeight = kRowHeight;
    marker.GetGameObject().SetActive(false);

    // Each column is a single text with one line per row, which is why the line spacing has to
    // match the row height: 92 / 75.6, about 1.22 lines. The box is not fitted to its text,
    // because the layout sets its height.
    auto column = [&](const char* name_, float width_, float x_, engine::TextAlign align_,
                      bool bold_) {
        engine::Text& text =
            AddLine(runtime_, o, name_, {width_, rowsHeight}, {x_, kRowsTop - rowsHeight * 0.5f},
                    "", kRowFont, ui::kTextDark, align_, bold_, false);
        // A wrapped line would push all lines after it down by one, and the names would no longer
        // stand beside their scores.
        text.m_wrap = false;
        // Rows are kRowHeight apart whatever the font's own line height.
        text.m_lineSpacing = kRowHeight / (kRowFont * 1.26f);
        return &text;
    };
    // Half of what the row height leaves over the line height: (92 - 75.6) / 2 = 8.2.
    const float padTop = (kRowHeight - kRowFont * 1.26f) * 0.5f;
    manager_.m_scoreNumber =
        column("ScoreNumber", 120.0f, -350.0f, engine::TextAlign::UpperRight, false);
    manager_.m_localName = column("LocalName", 500.0f, -20.0f, engine::TextAlign::UpperLeft, true);
    manager_.m_localScore =
        column("LocalScore", 260.0f, 270.0f, engine::TextAlign::UpperRight, false);
    for (engine::Text* text :
         {manager_.m_scoreNumber.Get(), manager_.m_localName.Get(), manager_.m_localScore.Get()}) {
        text->GetGameObject().GetComponent<engine::RectTransform>()->m_anchoredPosition.y -= padTop;
    }

    // The box is centred 130 below the last row. With ten rows that is -540 - 920 - 130 = -1590,
    // so it ends at -1690, still inside a panel 1750 high.
    engine::Text& status = AddLine(runtime_, o, "ServerMessage", {860.0f, 200.0f},
                                   {0.0f, kRowsTop - rowsHeight - 130.0f}, "", ui::kSmallSize,
                                   ui::kSubText, engine::TextAlign::MiddleCenter, false);
    // Error texts come from outside; they are shown as they are, never as markup.
    status.m_richText = false;
    controller_.m_serverMessage = &status;

    auto& layout = *o.AddComponent<TableLayout>();
    // The label's parent is the box AddLine made, and its height is the one that tells how far the
    // title has grown.
    layout.m_table = panel.GetGameObject().GetComponent<engine::RectTransform>();
    layout.m_title =
        title.GetTransform().Parent()->GetGameObject().GetComponent<engine::RectTransform>();
    // Must equal the height given to the title above; a different number would shift everything
    // under the title even at the built text size.
    layout.m_titleHeight = 140.0f;
    layout.m_tableHeight = kTableSize.y;
    layout.m_rowsTop = kRowsTop;
    layout.m_rowHeight = kRowHeight;
    layout.m_rowFont = kRowFont;
    layout.m_padTop = padTop;
    layout.m_rows = lf::Globals::ScoreCount;
    using Kind = TableLayout::Kind;
    // Counts up in twos to give each stripe its row: 0, 2, 4 and so on. This relies on the
    // children being visited in the order they were added.
    int stripe = 0;
    // Takes the children the panel has at this point. Anything added to it afterwards is not in
    // the list and is not moved by Arrange.
    for (engine::Transform* child : o.GetTransform().Children()) {
        engine::GameObject& part = child->GetGameObject();
        auto* rect = part.GetComponent<engine::RectTransform>();
        const std::string& name = part.Name();
        Kind kind = Kind::Plain;
        if (name == "Stripe") {
            kind = Kind::Stripe;
        } else if (name == "ScoreNumber" || name == "LocalName" || name == "LocalScore") {
            kind = Kind::Column;
        } else if (name == "ServerMessage") {
            kind = Kind::Below;
        } else if (rect == nullptr || name == "YourRow" || name == "Title" || name == "Trophy" ||
                   name == "Close") {
            // These are not listed: the title, trophy and close button stay at the top, and the
            // bar has its own component to place it.
            continue;
        }
        // Position and height are recorded now, before any arranging, because Arrange treats them
        // as the as-built values.
        layout.m_parts.push_back(
            {rect, kind, rect->m_anchoredPosition.y, stripe, rect->m_sizeDelta.y});
        if (kind == Kind::Stripe) {
            stripe += 2;
        }
    }
    layout.m_marker = [follow = engine::Handle<YourRowMarker>(&follow),
                       bar = engine::Handle<engine::RectTransform>(
                           marker.GetGameObject().GetComponent<engine::RectTransform>())](
                          float top_, float pitch_) {
        // The component gets the new top and pitch for its next Update; the bar's height is set
        // directly, since YourRowMarker changes only its position.
        if (YourRowMarker* f = follow.Get()) {
            f->m_top = top_;
            f->m_rowHeight = pitch_;
        }
        if (engine::RectTransform* b = bar.Get()) {
            b->m_sizeDelta.y = pitch_;
        }
    };
    // Placed on the canvas so that the window is the view and the whole panel its content. It
    // starts disabled, and Arrange turns it on when the table is taller than the view.
    auto& scroll = *canvas_.AddComponent<engine::ScrollRect>();
    scroll.m_content = layout.m_table;
    scroll.SetEnabled(false);
    layout.m_scroll = &scroll;
    // Has to come before AddDayTable, which takes a copy of the list.
    for (engine::Text* text :
         {manager_.m_scoreNumber.Get(), manager_.m_localName.Get(), manager_.m_localScore.Get()}) {
        worldParts.emplace_back(&text->GetGameObject());
    }
    AddDayTable(runtime_, o, manager_, worldParts, headers, {0.0f, kRowsTop - rowsHeight - 130.0f})
        .m_worldStatus = &status;
}

// Builds the panel where a new score gets its initials. The order of the saving steps is in the
// button's action below.
void BuildNameEntry(engine::Runtime& runtime_, engine::GameObject& canvas_,
                    lf::HighScoreManager& manager_) {
    const ManagerHandle handle = &manager_;
    engine::Image& panel =
        AddPanel(runtime_, canvas_, "NameEntry", {0.5f, 0.5f}, kEntrySize, {0, 0}, ui::kCard);
    engine::GameObject& o = panel.GetGameObject();
    manager_.m_nameEntry = &o;
    AddCloseButton(runtime_, o, handle);
    AddLine(runtime_, o, "Title", {760.0f, 140.0f}, {0.0f, -130.0f},
            lf::GameTexts::Get("scores.entry_title"), ui::kTitleSize * 0.8f, ui::kTextDark,
            engine::TextAlign::MiddleCenter, true);
    engine::Text& line =
        AddLine(runtime_, o, "ScoreLine", {860.0f, 80.0f}, {0.0f, -235.0f}, "", ui::kBodySize,
                ui::kSubText, engine::TextAlign::MiddleCenter, false);
    AddLine(runtime_, o, "Prompt", {860.0f, 80.0f}, {0.0f, -345.0f},
            lf::GameTexts::Get("scores.entry_prompt"), ui::kSmallSize + 4.0f, ui::kTextDark,
            engine::TextAlign::MiddleCenter, true);

    // The manager's three handles are passed by address, so AddInitials fills them in and the
    // manager reads the same texts the player edits.
    TypedInitials& typed =
        AddInitials(runtime_, o, kInitials,
                    {&manager_.m_nameText, &manager_.m_nameText1, &manager_.m_nameText2});

    engine::Button& save = AddButton(runtime_, o, "Submit", {0.5f, 0.0f}, kSaveSize, {0.0f, 130.0f},
                                     ui::kPrimary, lf::GameTexts::Get("scores.submit"), "",
                                     [handle, typedHandle = engine::Handle<TypedInitials>(&typed)] {
                                         PlayUiSound(&lf::SoundManager::m_dingding);
                                         // Locked before the score is submitted, so the initials
                                         // cannot change once saving has begun. They stay locked
                                         // until the panel is opened again.
                                         if (TypedInitials* t = typedHandle.Get()) {
                                             t->Lock();
                                         }
                                         if (lf::HighScoreManager* m = handle.Get()) {
                                             m->SubmitScore();
                                         }
                                     });
    // Typed initials, then Return, save them.
    save.m_default = true;

    // On the panel itself, so its OnEnable runs when the panel opens.
    o.AddComponent<ScoreLine>()->m_text = &line;
}

}  // namespace

// Each opening starts at the first box, unlocked. The letters are not touched, so those from the
// last time are still there.
void TypedInitials::OnEnable() {
    m_next = 0;
    SetLocked(false);
}

// Gives the platform's text input back when the panel closes, even if the initials were not locked
// by saving.
void TypedInitials::OnDisable() {
    TextInput(false);
}

void TypedInitials::Lock() {
    SetLocked(true);
}

// Blocks both ways of changing a letter: the arrows through their buttons, typing through
// m_locked, which Update checks. m_locked has to be set before Mark, as Mark reads it to choose
// the colours.
void TypedInitials::SetLocked(bool locked_) {
    m_locked = locked_;
    for (const auto& handle : m_arrows) {
        if (engine::Button* arrow = handle.Get()) {
            arrow->SetInteractable(!locked_);
        }
    }
    TextInput(!locked_);
    Mark();
}

// Turns the platform's text input on or off through the hook. A request for the state it already
// has is ignored, so repeated calls reach the hook once.
void TypedInitials::TextInput(bool on_) {
    // A focused input field has the platform's text input; it is left to it.
    if (on_ == m_textInput || engine::InputField::Focused() != nullptr) {
        return;
    }
    m_textInput = on_;
    // The hook may be unset; the wish is still recorded in m_textInput.
    if (engine::InputField::TextInputHook) {
        engine::InputField::TextInputHook(on_);
    }
}

// Repaints all three boxes each time, so the one marked before loses its colour. When locked, none
// is marked.
void TypedInitials::Mark() {
    for (int i = 0; i < 3; ++i) {
        if (engine::Image* box = m_boxes[static_cast<size_t>(i)].Get()) {
            box->m_color = !m_locked && i == Marked() ? kMarkedBox : engine::Color::White();
        }
    }
}

// Puts typed letters into the boxes one after another. Several can arrive in one frame: "ab" from
// the first box sets A and then B and leaves m_next at 2. Nothing is taken while locked or while
// an input field has the focus, since that text is meant for the field.
void TypedInitials::Update() {
    if (m_locked || engine::InputField::Focused() != nullptr) {
        return;
    }
    bool changed = false;
    for (const char32_t c : engine::Utf8ToUtf32(engine::Input::TypedText())) {
        const bool letter = (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
        if (!letter && c != U' ') {
            continue;  // the arrows' alphabet only: space and A to Z
        }
        // Lower case is shifted to upper case: b is 1 past a, so it becomes B. A space stays a
        // space.
        const char32_t upper = c >= U'a' && c <= U'z' ? c - U'a' + U'A' : c;
        // Asked for again for each character, because m_next moves on within the loop. The result
        // is used as an index, so Marked() has to stay within 0 to 2.
        if (engine::Text* text = m_letters[static_cast<size_t>(Marked())].Get()) {
            text->SetText(engine::Utf32ToUtf8(std::u32string(1, upper)));
        }
        // Runs from 0 to 3, where 3 means all boxes have been filled; further typing leaves it
        // there.
        m_next = std::min(m_next + 1, 3);
        changed = true;
    }
    // Only moves back; the letter in that box stays until another is typed over it. At the first
    // box the key does nothing and makes no sound.
    if (engine::Input::GetKeyDown(engine::Key::Backspace) && m_next > 0) {
        // From past the last box, back onto it.
        m_next = std::min(m_next, 3) - 1;
        changed = true;
    }
    // One tick per frame, however many letters came in.
    if (changed) {
        PlayUiSound(&lf::SoundManager::m_tick);
        Mark();
    }
}

// Adds three letter boxes to a panel, each with an arrow above and below, and the component that
// takes typing. Each text is stored twice, in the caller's handle and in TypedInitials, so typing,
// arrows and the caller share one text. The three pointers in letters_ must not be null.
TypedInitials& AddInitials(engine::Runtime& runtime_, engine::GameObject& panel_,
                           const InitialsLook& look_,
                           const std::array<engine::Handle<engine::Text>*, 3>& letters_) {
    auto& typed = *panel_.AddComponent<TypedInitials>();
    for (int i = 0; i < 3; ++i) {
        // i - 1 gives -1, 0 and 1, so the middle box is centred on the panel.
        const float x = look_.m_gap * static_cast<float>(i - 1);
        engine::Image& box =
            AddPanel(runtime_, panel_, "Letter" + std::to_string(i), {0.5f, 1.0f},
                     {look_.m_box, look_.m_box * 1.1f}, {x, look_.m_y}, engine::Color::White());
        box.m_shadow = 6.0f;
        engine::Text& letter =
            AddLabel(runtime_, box.GetGameObject(), kStartingLetter, look_.m_font, ui::kTextDark,
                     engine::TextAlign::MiddleCenter, true);
        letter.m_wrap = false;
        letter.m_richText = false;
        *letters_[static_cast<size_t>(i)] = &letter;
        typed.m_letters[static_cast<size_t>(i)] = &letter;
        typed.m_boxes[static_cast<size_t>(i)] = &box;
        for (bool down : {false, true}) {
            // The box is 1.1 times m_box high, so its half is 0.55 times m_box; half an arrow and
            // the gap come on top. A box of 100 with an arrow of 60 and a gap of 10 puts the
            // arrow's centre 55 + 30 + 10 = 95 away from the box's.
            const float y =
                look_.m_y + (down ? -1.0f : 1.0f) *
                                (look_.m_box * 0.55f + look_.m_arrow * 0.5f + look_.m_arrowGap);
            std::string name = down ? "Down" : "Up";
            // Adds the box number, as in Up0 and Down2, for a panel where the arrows have to be
            // told apart by name.
            if (look_.m_numbered) {
                name += std::to_string(i);
            }
            // Created without an action, because the action needs the NameButton that is added to
            // this very button a few lines on.
            engine::Button& arrow =
                AddButton(runtime_, panel_, name, {0.5f, 1.0f}, {look_.m_arrow, look_.m_arrow},
                          {x, y}, ui::kButton, "",
                          down ? "art/icon_arrow_down.svg" : "art/icon_arrow_up.svg", nullptr);
            arrow.GetGameObject().GetComponent<engine::Image>()->m_cornerRadius =
                look_.m_arrow * 0.5f;
            // Listed so that SetLocked can switch all six arrows together.
            typed.m_arrows.emplace_back(&arrow);
            auto& step = *arrow.GetGameObject().AddComponent<lf::NameButton>();
            step.m_decrease = down;
            step.m_text = &letter;
            const engine::Handle<lf::NameButton> stepHandle = &step;
            arrow.AddClickAction([stepHandle] {
                PlayUiSound(&lf::SoundManager::m_tick);
                if (lf::NameButton* s = stepHandle.Get()) {
                    s->ChangeLetter();
                }
            });
        }
    }
    return typed;
}

// Creates the canvas with its manager and controller, then both panels, and returns the manager
// for the caller to open. The two build functions set m_highScoreTable and m_nameEntry, which the
// last lines use, so they have to run first.
lf::HighScoreManager& AddHighScoreManager(engine::Runtime& runtime_) {
    engine::GameObject& o = AddCanvas(runtime_, "HighScoreManager", kSortOrder);
    auto& backdrop = *o.AddComponent<engine::Image>();
    backdrop.m_color = {ui::kBackdrop.r, ui::kBackdrop.g, ui::kBackdrop.b, kBackdropAlpha};
    backdrop.m_cornerRadius = 0.0f;
    auto& controller = *o.AddComponent<lf::HSController>();
    controller.m_game = lf::ScoreSettings::Game;
    auto& manager = *o.AddComponent<lf::HighScoreManager>();
    manager.m_splitScore = kSplitScore;
    manager.m_twoColumns = kTwoColumns;
    manager.m_yourColor = kYourColor;
    manager.m_score1Label = "";
    manager.m_score2Label = "";
    manager.m_betweenSpace = "";
    manager.m_startingScores = StartingTable();
    // The manager and the controller point at each other, and both links are set before the panels
    // are built on them.
    manager.m_hSController = &controller;
    controller.m_highScoreManager = &manager;
    BuildTable(runtime_, o, manager, controller);
    BuildNameEntry(runtime_, o, manager);
    // Closed until something opens it.
    o.GetComponent<engine::Canvas>()->SetEnabled(false);
    // Switched off only when fully wired. Activating a panel later runs the OnEnable of its
    // components, which arranges the table or resets the initials.
    manager.m_highScoreTable->SetActive(false);
    manager.m_nameEntry->SetActive(false);
    return manager;
}

}  // namespace scenes
