/*
 * Spreads numbered jobs over forked processes and collects their answers through one pipe per
 * worker. Each worker writes lines of job number and answer; the parent polls the pipes, joins the
 * pieces into lines and files each under its number, so answers may arrive in any order. Slots
 * start empty, and a job that never answers simply leaves its slot so.
 */
#include "lumenfold/solve/WorkerPool.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <sstream>

namespace lf::solve {

// Monotonic seconds from an arbitrary start: only differences mean anything, and deadlines for
// RunForked must come from this clock.
double NowSeconds() {
    using Clock = std::chrono::steady_clock;
    return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

namespace {
// A pipe may take only part of the text at a time, hence the loop. On an error the rest is
// dropped, and a line without its newline is never filed by the parent.
void WriteAll(int fd_, const std::string& text_) {
    size_t done = 0;
    while (done < text_.size()) {
        const ssize_t n = write(fd_, text_.data() + done, text_.size() - done);
        if (n <= 0) {
            return;
        }
        done += static_cast<size_t>(n);
    }
}
}  // namespace

std::vector<std::string> RunForked(int jobCount_, int workers_, double deadline_,
                                   const std::function<std::string(int)>& job_,
                                   const std::function<bool()>& stop_,
                                   const std::function<void()>& answered_) {
    std::vector<std::string> answers(static_cast<size_t>(jobCount_));
    const int count = std::max(1, std::min(workers_, jobCount_));
    std::vector<int> fds;
    std::vector<pid_t> pids;
    std::fflush(nullptr);
    for (int w = 0; w < count; ++w) {
        int pipeFds[2];
        if (pipe(pipeFds) != 0) {
            break;
        }
        const pid_t pid = fork();
        if (pid == 0) {
            close(pipeFds[0]);
            // Jobs are dealt out in advance: with 10 jobs and 4 workers, worker 1 does 1, 5 and 9.
            // The deadline is tested only between jobs, so one already begun runs to its end.
            for (int j = w; j < jobCount_; j += count) {
                if (NowSeconds() > deadline_) {
                    break;
                }
                // Job number first, so the parent can file the answer.
                WriteAll(pipeFds[1], std::to_string(j) + " " + job_(j) + "\n");
            }
            close(pipeFds[1]);
            _exit(0);
        }
        // Closed before the next fork, or later workers would inherit this write end and the pipe
        // would not reach end of file when its own worker exits.
        close(pipeFds[1]);
        if (pid < 0) {
            close(pipeFds[0]);
            break;
        }
        fds.push_back(pipeFds[0]);
        pids.push_back(pid);
    }
    std::vector<std::string> pending(fds.size());
    std::vector<pollfd> polls;
    for (int fd : fds) {
        polls.push_back({fd, POLLIN, 0});
    }
    size_t open = fds.size();
    char buffer[65536];
    // Polled often enough that a stop is felt within a few frames' time.
    constexpr int kStopPollMs = 20;
    while (open > 0) {
        if (stop_ && stop_()) {
            for (pid_t pid : pids) {
                kill(pid, SIGKILL);
            }
            break;
        }
        const int ready = poll(polls.data(), polls.size(), stop_ ? kStopPollMs : -1);
        if (ready < 0) {
            break;
        }
        for (size_t i = 0; i < polls.size(); ++i) {
            if (polls[i].fd < 0 || polls[i].revents == 0) {
                continue;
            }
            const ssize_t n = read(polls[i].fd, buffer, sizeof buffer);
            if (n <= 0) {
                close(polls[i].fd);
                // poll ignores negative descriptors, so the other entries keep their index into
                // `pending`.
                polls[i].fd = -1;
                --open;
                continue;
            }
            pending[i].append(buffer, static_cast<size_t>(n));
            size_t line;
            // One read may bring several lines or part of one; an unfinished tail waits in
            // `pending` for the next.
            while ((line = pending[i].find('\n')) != std::string::npos) {
                std::istringstream in(pending[i].substr(0, line));
                int job = -1;
                in >> job;
                std::string rest;
                std::getline(in, rest);
                if (job >= 0 && job < jobCount_) {
                    // The rest still begins with the space after the job number.
                    answers[static_cast<size_t>(job)] = rest.empty() ? rest : rest.substr(1);
                    if (answered_) {
                        answered_();
                    }
                }
                pending[i].erase(0, line + 1);
            }
        }
    }
    for (const pollfd& p : polls) {
        if (p.fd >= 0) {
            close(p.fd);
        }
    }
    // Reaps every worker, killed ones too, so that none is left as a zombie.
    for (pid_t pid : pids) {
        int status = 0;
        waitpid(pid, &status, 0);
    }
    return answers;
}

}  // namespace lf::solve
