#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "lumenfold/replay/LaunchRecord.h"

namespace engine {
class Text;
}

namespace lf {

// The daily run in the endless scene. The day's first finished run counts: its result is kept
// in the store and, when online scores are set up, its launches go to the server, which
// replays them to find what the run reached. Any later run that day is practice.
class DailyScore : public engine::Component {
public:
    static inline const std::string m_tokenScript = "/daily.php";
    static inline const std::string m_runScript = "/run.php";

    std::string m_day;                    // the run's UTC day, as DailyRun::Today gives it
    std::string m_game;                   // the game's path segment on the server
    engine::Handle<engine::Text> m_line;  // the run's standing, in one line

    void Start() override;

    bool Counted() const { return m_counted; }
    // The run ended; a counted one keeps its result and waits for the initials.
    void Finished(const LaunchRecord& record_, int year_, int season_);
    // The initials were saved: a counted, finished run is posted once.
    void Post(const std::string& initials_);
    const std::string& Shown() const { return m_shown; }

private:
    engine::Routine FetchToken();
    engine::Routine SendRun(std::string initials_);
    void Show(const std::string& text_);

    bool m_counted = false;
    bool m_finished = false;
    bool m_posted = false;
    bool m_tokenAsked = false;
    bool m_tokenDone = false;
    std::string m_token;
    std::string m_tokenProblem;
    std::string m_record;
    std::string m_shown;
};

}  // namespace lf
