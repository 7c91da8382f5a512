#pragma once

#include <string>

#include "lumenfold/replay/LaunchRecord.h"

namespace lf {

// A search for a win of a level, run by the solver program beside the game (the engine's
// statics keep it off the game's own threads): its answer comes through a pipe that is read
// without waiting, so the frame goes on while it thinks.
class ProofRun {
public:
    enum class State { Idle, Running, Won, NoWin, Failed };

    // The solver beside the game's own program, unless set (tests set the built one).
    static inline std::string SolverPath;
    static constexpr double kSeconds = 60.0;
    static constexpr int kWorkers = 2;

    ProofRun() = default;
    ProofRun(const ProofRun&) = delete;
    ProofRun& operator=(const ProofRun&) = delete;
    ~ProofRun();

    // False where no program can be started (the web page), with Failed.
    static bool Available();

    void Start(const std::string& code_);
    // Reads what has come; call once a frame.
    void Poll();
    void Cancel();

    State GetState() const { return m_state; }
    bool Running() const { return m_state == State::Running; }
    double Elapsed() const;
    const LaunchRecord& Record() const { return m_record; }
    // The record's text, as it is kept with the level: a search that tried every shorter way
    // says so in a comment line of it.
    const std::string& RecordText() const { return m_text; }
    static bool SaysFewest(const std::string& recordText_);

private:
    void Finish();

    State m_state = State::Idle;
    int m_pid = -1;
    int m_fd = -1;
    int m_errFd = -1;  // the solver's own lines: whether its par is the fewest
    double m_started = 0.0;
    std::string m_output;
    std::string m_errors;
    std::string m_text;
    LaunchRecord m_record;
};

}  // namespace lf
