/*
 * Shows the day's runs as a table and loads one of them for watching. ShowToday or Update starts
 * FetchTable, which parses the answer into m_table and lets Fill put it on the row buttons; Watch
 * picks a row, and FetchRun passes its launches to m_onWatch. The counter m_asked tells a waiting
 * table fetch whether its answer still counts. Apply derives what is visible from the manager's
 * view and m_today, and runs on each Update.
 */
#include "lumenfold/scores/DailyTable.h"

#include <charconv>
#include <memory>
#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/platform/WebRequest.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "lumenfold/config/GameTexts.h"
#include "lumenfold/scores/HSController.h"
#include "lumenfold/scores/HighScoreManager.h"

namespace lf {
namespace {

// from_chars skips no spaces and takes no plus sign, and the end must be reached, so "12 ", "+5"
// and "3a" all fail.
bool Whole(const std::string& text_, int& out_) {
    const auto [end, error] = std::from_chars(text_.data(), text_.data() + text_.size(), out_);
    return !text_.empty() && error == std::errc() && end == text_.data() + text_.size();
}

// Empty fields are kept: "1\t\t7" gives three with an empty middle one, so a gap cannot shift
// later fields into the wrong column.
std::vector<std::string> Split(const std::string& line_) {
    std::vector<std::string> fields;
    size_t at = 0;
    while (true) {
        const size_t tab = line_.find('\t', at);
        fields.push_back(line_.substr(at, tab == std::string::npos ? std::string::npos : tab - at));
        if (tab == std::string::npos) {
            return fields;
        }
        at = tab + 1;
    }
}

// A reason from outside in one line.
std::string OneLine(std::string text_) {
    for (char& c : text_) {
        if (c == '\n' || c == '\r' || c == '\t') {
            c = ' ';
        }
    }
    return text_;
}

// Prefers the first line of the answer's body and falls back to the request's own error when that
// line is empty.
std::string Said(const engine::WebRequest& request_) {
    std::string said = request_.Text().substr(0, request_.Text().find('\n'));
    return OneLine(said.empty() ? request_.Error() : said);
}

}  // namespace

bool DailyTable::ParseTable(const std::string& text_, std::vector<Row>& rows_) {
    std::vector<Row> rows;
    std::istringstream lines(text_);
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.empty()) {
            continue;
        }
        const std::vector<std::string> f = Split(line);
        Row row;
        // The count is tested first, so the indexes after it exist. One bad line refuses the whole
        // table, and rows_ keeps its old content because it is assigned only at the end.
        if (f.size() != 5 || !Whole(f[0], row.m_rank) || !Whole(f[2], row.m_year) ||
            !Whole(f[4], row.m_id) || f[1].empty() || f[3].empty()) {
            return false;
        }
        row.m_initials = HighScoreManager::ShownName(f[1]);
        row.m_season = HighScoreManager::ShownName(f[3]);
        rows.push_back(std::move(row));
    }
    rows_ = std::move(rows);
    return true;
}

void DailyTable::OnEnable() {
    // Forgetting the last view makes the next Update treat a world view as newly opened, so a
    // day's table left selected is fetched again.
    m_wasGlobal = false;
    if (m_reopen) {
        m_reopen = false;
        m_today = true;
    }
    Apply();
}

void DailyTable::Update() {
    const HighScoreManager* manager = m_manager.Get();
    const bool global = manager != nullptr && manager->ShowsGlobal();
    // Fetches only on the change into the world view; without m_wasGlobal each Update would start
    // another request.
    if (global && !m_wasGlobal && m_today) {
        StartRoutine(FetchTable());
    }
    m_wasGlobal = global;
    Apply();
}

void DailyTable::ShowToday(bool today_) {
    m_today = today_;
    Apply();
    if (m_today) {
        StartRoutine(FetchTable());
    }
}

void DailyTable::Apply() {
    const HighScoreManager* manager = m_manager.Get();
    const bool global = manager != nullptr && manager->ShowsGlobal();
    const bool today = global && m_today;
    auto show = [](const engine::Handle<engine::GameObject>& object_, bool on_) {
        // Apply runs on each Update, so objects already in the wanted state are left untouched.
        if (engine::GameObject* o = object_.Get(); o != nullptr && o->ActiveSelf() != on_) {
            o->SetActive(on_);
        }
    };
    show(m_switches, global);
    show(m_view, today);
    // Only what this table hid is shown again: the tabs own the world's parts otherwise.
    if (today != m_hidWorld) {
        m_hidWorld = today;
        for (const auto& part : m_worldParts) {
            show(part, !today);
        }
        // The world's status line shows on its own tab only (the manager hides it on Mine).
        if (engine::Text* status = m_worldStatus.Get()) {
            show(&status->GetGameObject(), global && !today);
        }
    }
    // The one shown cannot be pressed again, as with the tabs.
    if (engine::Button* world = m_worldSwitch.Get();
        world != nullptr && world->m_interactable == !m_today) {
        world->SetInteractable(m_today);
    }
    if (engine::Button* day = m_todaySwitch.Get();
        day != nullptr && day->m_interactable == m_today) {
        day->SetInteractable(!m_today);
    }
}

void DailyTable::SetStatus(const std::string& text_) {
    m_shown = text_;
    if (engine::Text* status = m_status.Get()) {
        status->SetText(text_);
    }
}

void DailyTable::Fill() {
    // Walks the row views, not the table: with ten views and three entries, rows 0 to 2 are filled
    // and 3 to 9 hidden. Entries beyond the last view get no button.
    for (size_t i = 0; i < m_rows.size(); ++i) {
        const RowView& view = m_rows[i];
        const bool used = i < m_table.size();
        if (engine::Button* button = view.m_button.Get()) {
            if (button->GetGameObject().ActiveSelf() != used) {
                button->GetGameObject().SetActive(used);
            }
        }
        if (!used) {
            continue;
        }
        const Row& row = m_table[i];
        if (engine::Text* t = view.m_rank.Get()) {
            t->SetText(std::to_string(row.m_rank));
        }
        if (engine::Text* t = view.m_initials.Get()) {
            t->SetText(row.m_initials);
        }
        if (engine::Text* t = view.m_reached.Get()) {
            t->SetText(row.m_season + " " + std::to_string(row.m_year));
        }
    }
}

engine::Routine DailyTable::FetchTable() {
    // Each fetch remembers its own number. If the first takes 1 and a second raises the count to
    // 2, the first wakes to find 1 != 2 and leaves table and status alone.
    const int asked = ++m_asked;
    // Emptied before the wait, so no row of the old table can be pressed while the new one loads.
    m_table.clear();
    Fill();
    if (!HSController::Configured()) {
        SetStatus(GameTexts::Get("scores.not_set_up"));
        co_return;
    }
    SetStatus(GameTexts::Get("scores.loading"));
    std::shared_ptr<engine::WebRequest> fetch = engine::WebRequest::Get(
        HSController::m_http + m_game + m_tableScript + (m_day ? m_day() : std::string()));
    co_await engine::WaitForRequest(fetch);
    if (asked != m_asked) {
        co_return;  // a later fetch, or a run being fetched, owns the table now
    }
    std::vector<Row> rows;
    if (!fetch->Succeeded() || !ParseTable(fetch->Text(), rows)) {
        SetStatus(OneLine(
            GameTexts::Get("scores.fetch_error") +
            (fetch->Succeeded() ? std::string("the answer did not read") : fetch->Error())));
        co_return;
    }
    m_table = std::move(rows);
    SetStatus(m_table.empty() ? GameTexts::Get("watch.empty") : "");
    Fill();
}

void DailyTable::Watch(size_t row_) {
    // Refuses a row the table does not hold, and a second run while one is still being fetched.
    if (row_ >= m_table.size() || m_fetching) {
        return;
    }
    ++m_asked;
    StartRoutine(FetchRun(m_table[row_]));
}

// The row is taken by value because its initials are needed after the wait, when another table
// fetch may have cleared m_table.
engine::Routine DailyTable::FetchRun(Row row_) {
    m_fetching = true;
    SetStatus(GameTexts::Fill("watch.fetching", {{"initials", row_.m_initials}}));
    std::shared_ptr<engine::WebRequest> fetch = engine::WebRequest::Get(
        HSController::m_http + m_game + m_runScript + std::to_string(row_.m_id));
    co_await engine::WaitForRequest(fetch);
    // Cleared before the exits below, so a failed or unreadable answer does not keep Watch
    // blocked.
    m_fetching = false;
    if (!fetch->Succeeded()) {
        SetStatus(GameTexts::Fill("watch.fetch_failed", {{"reason", Said(*fetch)}}));
        co_return;
    }
    LaunchRecord record;
    std::string error;
    if (!ParseRecord(fetch->Text(), record, error) || !record.m_endless ||
        record.m_launches.empty()) {
        // ParseRecord gives its own reason; a record that reads but is not endless, or has no
        // launches, leaves error empty and gets this one.
        if (error.empty()) {
            error = "it is not a run of seasons";
        }
        SetStatus(GameTexts::Fill("watch.unreadable", {{"reason", OneLine(error)}}));
        co_return;
    }
    SetStatus("");
    if (m_onWatch) {
        // The record lives in this routine and is passed by reference, so a listener must copy
        // whatever it keeps beyond the call.
        m_onWatch(record, row_.m_initials);
    }
}

}  // namespace lf
