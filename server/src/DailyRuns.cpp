/*
 * Handles a daily run from its posted text to its row in the table. ParseRunPost splits the post
 * into token, initials and record, and checks only the form of the first two. ReplayInWorker hands
 * the record to a separate program and turns its one-line answer into a status and reason. DayOf
 * and DayStart convert between Unix times and UTC days, and NewRunToken makes tokens in the form
 * ParseRunPost accepts.
 */
#include "DailyRuns.h"

#include <fcntl.h>
#include <openssl/rand.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "lumenfold/endless/DailyRun.h"

extern char** environ;

namespace scores {

namespace {

// The next line without its line break (a CR before it is dropped too).
bool NextLine(std::string_view& rest_, std::string_view& line_) {
    // Only an empty rest ends the reading, so a blank line still counts as a line, while "a\n"
    // gives "a" and no blank line after it.
    if (rest_.empty())
        return false;
    size_t end = rest_.find('\n');
    line_ = rest_.substr(0, end);
    rest_ = end == std::string_view::npos ? std::string_view() : rest_.substr(end + 1);
    if (!line_.empty() && line_.back() == '\r')
        line_.remove_suffix(1);
    return true;
}

// Lower case only, as NewRunToken writes it. Empty text passes, so the caller checks the length.
bool IsHex(std::string_view text_) {
    for (char c : text_) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    }
    return true;
}

}  // namespace

// Fields of post_ are filled as their lines pass, so after a refusal it may be partly set. error_
// is written only on refusal.
int ParseRunPost(std::string_view body_, RunPost& post_, std::string& error_) {
    std::string_view rest = body_;
    std::string_view line;
    // The size test comes before the index, so a line holding just the magic word is refused
    // without reading past its end.
    if (!NextLine(rest, line) || !line.starts_with(kRunMagic) || line.size() <= kRunMagic.size() ||
        line[kRunMagic.size()] != ' ') {
        error_ = "not a run post: the first line must be \"lumenfold-run 2\"";
        return 400;
    }
    std::string_view version = line.substr(kRunMagic.size() + 1);
    if (version != std::to_string(kRunVersion)) {
        // Up to nine digits count as a number, so "3" is named in the answer while "2a" is called
        // malformed.
        bool number = !version.empty() && version.size() < 10 &&
                      version.find_first_not_of("0123456789") == std::string_view::npos;
        error_ = number ? "run version " + std::string(version) + " is newer than this server (" +
                              std::to_string(kRunVersion) + ")"
                        : "malformed run version";
        return 400;
    }
    if (!NextLine(rest, line) || !line.starts_with("token ") || line.size() != 6 + 32 ||
        !IsHex(line.substr(6))) {
        error_ = "the second line must be \"token\" and the 32 hex digits daily.php gave";
        return 400;
    }
    post_.m_token.assign(line.substr(6));
    if (!NextLine(rest, line) || !line.starts_with("initials ") || line.size() != 9 + 3 ||
        line.substr(9).find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ") != std::string_view::npos) {
        error_ = "the third line must be \"initials\" and three letters A to Z";
        return 400;
    }
    post_.m_initials.assign(line.substr(9));
    if (rest.empty()) {
        error_ = "the post holds no launch record";
        return 400;
    }
    // Taken as raw bytes rather than through NextLine, which would drop line breaks.
    post_.m_record.assign(rest);
    return 0;
}

std::string DayOf(int64_t unixSeconds_) {
    // floor rounds towards the past, so times before 1970 also land on the right day: -1 gives
    // 1969-12-31, where plain division would give 1970-01-01.
    const std::chrono::sys_days day = std::chrono::floor<std::chrono::days>(
        std::chrono::sys_seconds(std::chrono::seconds(unixSeconds_)));
    const std::chrono::year_month_day date{day};
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return text;
}

bool DayStart(std::string_view day_, int64_t& unixSeconds_) {
    int days = 0;
    if (!lf::DailyRun::ParseDate(day_, days))
        return false;
    unixSeconds_ = static_cast<int64_t>(days) * 86400;
    return true;
}

// Sixteen bytes become 32 digits, 0x3F being written "3f". If the random source fails, token_
// keeps its old value.
bool NewRunToken(std::string& token_) {
    unsigned char bytes[16];
    if (RAND_bytes(bytes, sizeof bytes) != 1)
        return false;
    static constexpr char kHex[] = "0123456789abcdef";
    token_.clear();
    for (unsigned char b : bytes) {
        token_.push_back(kHex[b >> 4]);
        token_.push_back(kHex[b & 15]);
    }
    return true;
}

// The worker gets the seed as an argument and the record on standard input, and answers on
// standard output. The call blocks until the worker has been reaped. 503 means it never started,
// 400 a wrong or malformed record, and 422 one that did not replay.
Verdict ReplayInWorker(const std::string& worker_, uint32_t seed_, const std::string& record_,
                       int timeoutMs_) {
    Verdict verdict;
    verdict.m_status = 503;
    verdict.m_reason = "the run cannot be verified now";
    int toChild[2];
    int fromChild[2];
    // Close-on-exec keeps the pipe ends out of spawned programs; a stray copy of the write end
    // would keep the worker from seeing end of input. The copies made by adddup2 as 0 and 1 do not
    // carry the flag, so they stay open.
    if (pipe2(toChild, O_CLOEXEC) != 0)
        return verdict;
    if (pipe2(fromChild, O_CLOEXEC) != 0) {
        close(toChild[0]);
        close(toChild[1]);
        return verdict;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toChild[0], 0);
    posix_spawn_file_actions_adddup2(&actions, fromChild[1], 1);
    std::string seed = std::to_string(seed_);
    char* argv[] = {const_cast<char*>(worker_.c_str()), const_cast<char*>("--seed"), seed.data(),
                    nullptr};
    pid_t pid = -1;
    int spawned = posix_spawn(&pid, worker_.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent drops the worker's ends. If it kept fromChild[1], the read below would never
    // report end of file.
    close(toChild[0]);
    close(fromChild[1]);
    if (spawned != 0) {
        std::fprintf(stderr, "lumenfold-scores: cannot start the run verifier %s: %s\n",
                     worker_.c_str(), std::strerror(spawned));
        close(toChild[1]);
        close(fromChild[0]);
        return verdict;
    }
    // A record can be larger than the pipe holds. A blocking write could then wait past the
    // deadline, or forever if the worker were itself stuck writing its answer.
    fcntl(toChild[1], F_SETFL, O_NONBLOCK);
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs_);
    size_t written = 0;
    std::string answer;
    bool timedOut = false;
    int writeFd = toChild[1];
    for (;;) {
        // Closing the pipe is what tells the worker that the record is complete. An empty record
        // closes it in the first round.
        if (writeFd >= 0 && written == record_.size()) {
            close(writeFd);
            writeFd = -1;
        }
        // Worked out anew each round, so the limit covers the whole exchange. Less than a
        // millisecond left rounds to 0 and counts as timed out.
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            until - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            timedOut = true;
            break;
        }
        pollfd fds[2] = {{fromChild[0], POLLIN, 0}, {writeFd, POLLOUT, 0}};
        int count = poll(fds, writeFd >= 0 ? 2 : 1, static_cast<int>(left.count()));
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            break;
        if (writeFd >= 0 && (fds[1].revents & (POLLOUT | POLLERR | POLLHUP))) {
            // Once the worker has closed its input, this returns EPIPE only if the process ignores
            // or blocks SIGPIPE.
            ssize_t n = write(writeFd, record_.data() + written, record_.size() - written);
            if (n > 0) {
                written += static_cast<size_t>(n);
            } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
                written = record_.size();  // the worker stopped reading; its answer says why
            }
        }
        if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
            char buffer[512];
            ssize_t n = read(fromChild[0], buffer, sizeof buffer);
            // After 4096 bytes the output is still read but dropped, so a talkative worker does
            // not block on a full pipe.
            if (n > 0 && answer.size() < 4096) {
                answer.append(buffer, static_cast<size_t>(n));
            } else if (n == 0) {
                break;
            }
        }
    }
    if (writeFd >= 0)
        close(writeFd);
    close(fromChild[0]);
    if (timedOut)
        kill(pid, SIGKILL);
    int status = 0;
    // Collects the exit status and keeps the worker from staying behind as a zombie; a signal only
    // restarts the wait.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!answer.empty() && answer.back() == '\n')
        answer.pop_back();
    // Checked before the answer, since a worker killed at the deadline may already have written
    // something.
    if (timedOut) {
        verdict.m_status = 422;
        verdict.m_reason = "the run did not finish replaying in time";
        return verdict;
    }
    // The answer counts only with a clean exit. "ok 3 12 Late Autumn" gives year 3, 12 rounds and
    // the season "Late Autumn"; 63 characters leave room for the terminator. A line that does not
    // scan falls through to the last branch.
    if (answer.starts_with("ok ") && WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        char season[64] = {};
        if (std::sscanf(answer.c_str(), "ok %d %d %63[^\n]", &verdict.m_year, &verdict.m_rounds,
                        season) == 3) {
            verdict.m_status = 200;
            verdict.m_reason.clear();
            verdict.m_season = season;
            return verdict;
        }
    }
    if (answer == "seed") {
        verdict.m_status = 400;
        verdict.m_reason = "the record is not the daily run of the token's day";
    } else if (answer.starts_with("malformed ")) {
        verdict.m_status = 400;
        verdict.m_reason = "malformed launch record: " + answer.substr(10);
    } else if (answer.starts_with("refused ")) {
        verdict.m_status = 422;
        verdict.m_reason = "the record does not replay: " + answer.substr(8);
    } else {
        // A crash or a killed worker: the record is what made it so.
        verdict.m_status = 422;
        verdict.m_reason = "the record does not replay: the replay stopped";
    }
    return verdict;
}

// The rank is just the position in runs_, starting at 1, so the caller must pass the runs already
// sorted; equal years still get different ranks.
std::string FormatDailyTable(const std::vector<RunEntry>& runs_) {
    std::string out;
    int rank = 0;
    for (const RunEntry& run : runs_) {
        out += std::to_string(++rank) + "\t" + run.m_initials + "\t" + std::to_string(run.m_year) +
               "\t" + run.m_season + "\t" + std::to_string(run.m_id) + "\n";
    }
    return out;
}

}  // namespace scores
