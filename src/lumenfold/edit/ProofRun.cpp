/*
 * Runs the solver as a separate process and gathers its answer while the caller carries on. Start
 * spawns it with its output and error streams on two pipes, Poll takes in what has arrived, and at
 * the end of the output Finish collects the exit status and settles the state. Poll must be called
 * repeatedly, as nothing else moves a running search on. Start and the destructor go through
 * Cancel first, so an earlier search does not run on. Under Emscripten no process is started and
 * Start ends in Failed.
 */
#include "lumenfold/edit/ProofRun.h"

#include <chrono>
#include <string_view>

#ifndef __EMSCRIPTEN__
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#endif

#include "engine/core/Log.h"

extern char** environ;

namespace lf {

namespace {

// Finish adds this line and SaysFewest looks for it, so a changed spelling would not be found in
// proof texts kept earlier.
constexpr const char* kFewestLine = "# proven: no fewer launches win\n";

// A steady clock, so setting the system time does not shift Elapsed.
double Now() {
    using Clock = std::chrono::steady_clock;
    return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

#ifndef __EMSCRIPTEN__
std::string BesideThisProgram(const char* name_) {
    char self[PATH_MAX];
    // readlink writes no closing zero, so the length marks the end of the path. "/opt/game/play"
    // gives "/opt/game/" and the name.
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) {
        return name_;
    }
    const std::string path(self, static_cast<size_t>(n));
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(name_) : path.substr(0, slash + 1) + name_;
}
#endif

}  // namespace

ProofRun::~ProofRun() {
    Cancel();
}

bool ProofRun::SaysFewest(const std::string& recordText_) {
    return recordText_.find(kFewestLine) != std::string::npos;
}

bool ProofRun::Available() {
#ifdef __EMSCRIPTEN__
    return false;
#else
    return true;
#endif
}

double ProofRun::Elapsed() const {
    return m_state == State::Running ? Now() - m_started : 0.0;
}

void ProofRun::Start(const std::string& code_) {
    Cancel();
    m_output.clear();
    m_errors.clear();
    m_text.clear();
    m_record = {};
    // Failed until the process runs, so each early return below already leaves the right state.
    m_state = State::Failed;
#ifndef __EMSCRIPTEN__
    const std::string solver =
        SolverPath.empty() ? BesideThisProgram("lumenfold-solve") : SolverPath;
    int fds[2];
    int errFds[2];
    if (pipe(fds) != 0) {
        engine::LogFormatted("cannot start the proof: no pipe (%s)", std::strerror(errno));
        return;
    }
    if (pipe(errFds) != 0) {
        engine::LogFormatted("cannot start the proof: no pipe (%s)", std::strerror(errno));
        close(fds[0]);
        close(fds[1]);
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errFds[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addclose(&actions, errFds[0]);
    const std::string seconds = std::to_string(static_cast<int>(kSeconds));
    const std::string workers = std::to_string(kWorkers);
    // argv points into these strings, so they must live until posix_spawn returns.
    std::string args[] = {solver, "--code", code_, "--seconds", seconds, "--workers", workers};
    char* argv[] = {args[0].data(), args[1].data(), args[2].data(), args[3].data(),
                    args[4].data(), args[5].data(), args[6].data(), nullptr};
    // A group of its own, so Cancel stops its workers with it.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    pid_t pid = -1;
    const int failed = posix_spawn(&pid, solver.c_str(), &actions, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    // The child has its own copies. Left open here, they would keep Poll from ever seeing the end
    // of the output.
    close(fds[1]);
    close(errFds[1]);
    // posix_spawn returns the error number, so the message uses that and not errno.
    if (failed != 0) {
        close(fds[0]);
        close(errFds[0]);
        engine::LogFormatted("cannot start the proof: %s does not run (%s)", solver.c_str(),
                             std::strerror(failed));
        return;
    }
    // Without this, a read in Poll would hold up the caller until the solver wrote something.
    fcntl(fds[0], F_SETFL, fcntl(fds[0], F_GETFL) | O_NONBLOCK);
    fcntl(errFds[0], F_SETFL, fcntl(errFds[0], F_GETFL) | O_NONBLOCK);
    m_pid = pid;
    m_fd = fds[0];
    m_errFd = errFds[0];
    m_started = Now();
    m_state = State::Running;
#else
    (void)code_;
#endif
}

void ProofRun::Poll() {
#ifndef __EMSCRIPTEN__
    if (m_state != State::Running) {
        return;
    }
    char buffer[4096];
    // Its own lines first, so they are all in by the time the answer ends.
    for (ssize_t n = 0; m_errFd >= 0 && (n = read(m_errFd, buffer, sizeof buffer)) != 0;) {
        if (n < 0) {
            break;
        }
        m_errors.append(buffer, static_cast<size_t>(n));
    }
    for (;;) {
        const ssize_t n = read(m_fd, buffer, sizeof buffer);
        if (n > 0) {
            m_output.append(buffer, static_cast<size_t>(n));
            continue;
        }
        // Zero means that no write end of the pipe is open any more, so the whole answer is in
        // m_output.
        if (n == 0) {
            Finish();
        }
        return;  // nothing more yet
    }
#endif
}

void ProofRun::Finish() {
#ifndef __EMSCRIPTEN__
    close(m_fd);
    m_fd = -1;
    int status = 0;
    // Gets the exit status and lets the system drop the ended process; the pid must not be used
    // after this.
    waitpid(m_pid, &status, 0);
    m_pid = -1;
    // The process is gone: what it said is all in the pipe.
    char buffer[4096];
    for (ssize_t n = 0; (n = read(m_errFd, buffer, sizeof buffer)) > 0;) {
        m_errors.append(buffer, static_cast<size_t>(n));
    }
    close(m_errFd);
    m_errFd = -1;
    std::string error;
    // A win needs exit status 0, a record that parses and at least one launch. Exit status 1
    // counts as no win only together with its text, so another failure with the same status ends
    // in Failed.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && ParseRecord(m_output, m_record, error) &&
        !m_record.m_launches.empty()) {
        m_text = m_output;
        // The solver says this on its error stream, not in the record. Without it the run is still
        // Won, but no fewest line is added.
        if (m_errors.find(", proven\n") != std::string::npos) {
            m_text += kFewestLine;
        }
        m_state = State::Won;
    } else if (WIFEXITED(status) && WEXITSTATUS(status) == 1 &&
               std::string_view(m_output).starts_with("no win found")) {
        m_state = State::NoWin;
    } else {
        engine::LogWarning("the proof's search stopped without an answer");
        m_state = State::Failed;
    }
#endif
}

void ProofRun::Cancel() {
#ifndef __EMSCRIPTEN__
    if (m_pid > 0) {
        // The minus sign signals the whole process group, whose id is the child's pid because
        // Start asked for group 0.
        kill(-m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }
    for (int* fd : {&m_fd, &m_errFd}) {
        if (*fd >= 0) {
            close(*fd);
            *fd = -1;
        }
    }
#endif
    // Only a running search becomes Idle; a finished one keeps its state and text.
    if (m_state == State::Running) {
        m_state = State::Idle;
    }
}

}  // namespace lf
