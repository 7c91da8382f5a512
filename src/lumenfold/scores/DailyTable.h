#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "lumenfold/replay/LaunchRecord.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace lf {

class HighScoreManager;

// The day's table of verified daily runs, beside the world table in its tab: fetched when
// shown, each row a button that fetches that run's launches for watching.
class DailyTable : public engine::Component {
public:
    static inline const std::string m_tableScript = "/daily-table.php?day=";
    static inline const std::string m_runScript = "/run.php?id=";
    // Set by the menu as it opens the scores again after a watched run: the day's table shows.
    static inline bool m_reopen = false;

    struct Row {
        int m_rank = 0;
        std::string m_initials;
        int m_year = 0;
        std::string m_season;
        int m_id = 0;
    };
    struct RowView {
        engine::Handle<engine::Button> m_button;
        engine::Handle<engine::Text> m_rank;
        engine::Handle<engine::Text> m_initials;
        engine::Handle<engine::Text> m_reached;
    };

    std::string m_game;
    std::function<std::string()> m_day;  // today's UTC date, as the daily run names it
    engine::Handle<HighScoreManager> m_manager;
    engine::Handle<engine::GameObject> m_switches;  // the World/Today switch
    engine::Handle<engine::Button> m_worldSwitch;
    engine::Handle<engine::Button> m_todaySwitch;
    engine::Handle<engine::GameObject> m_view;                     // the day's rows and its header
    std::vector<engine::Handle<engine::GameObject>> m_worldParts;  // hidden while it shows
    engine::Handle<engine::Text> m_worldStatus;  // hidden too while the day's table shows
    engine::Handle<engine::Text> m_status;
    std::vector<RowView> m_rows;
    // A fetched run that reads: the scene plays it back.
    std::function<void(const LaunchRecord&, const std::string&)> m_onWatch;

    // "rank\tinitials\tyear\tseason\tid" lines, best first; false for anything else.
    static bool ParseTable(const std::string& text_, std::vector<Row>& rows_);

    void ShowToday(bool today_);
    bool ShowsToday() const { return m_today; }
    void Watch(size_t row_);
    const std::vector<Row>& Rows() const { return m_table; }
    const std::string& Status() const { return m_shown; }

    void OnEnable() override;
    void Update() override;

private:
    engine::Routine FetchTable();
    engine::Routine FetchRun(Row row_);
    void SetStatus(const std::string& text_);
    void Fill();
    void Apply();

    bool m_today = false;
    bool m_wasGlobal = false;
    bool m_hidWorld = false;
    bool m_fetching = false;
    int m_asked = 0;  // the fetch whose answer counts; later ones overrule earlier
    std::vector<Row> m_table;
    std::string m_shown;
};

}  // namespace lf
