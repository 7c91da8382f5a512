/*
 * Searches for launches that win a level or an endless run by playing the game headless in forked
 * processes. Search keeps a beam of boards; for each, a RunForked worker calls RunBranches, where
 * FanSource replays the launches leading there and then forks once per direction of the fan. Each
 * branch answers with one line of text from Answer, which ParseAnswer turns back into a Node in
 * the parent. A child's memory is lost when it exits, so whatever Search must know of a play has
 * to be in that line. After a level is won, the same steps go over the shorter sequences.
 */
#include "lumenfold/solve/Search.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include "engine/core/GameObject.h"
#include "lumenfold/play/Caribou.h"
#include "lumenfold/session/LaunchSources.h"
#include "lumenfold/session/LevelDriver.h"
#include "lumenfold/session/LevelSession.h"
#include "lumenfold/solve/WorkerPool.h"

namespace lf::solve {
namespace {

constexpr float kAimDistance = 10.0f;  // world units from the caribou to the point aimed at
constexpr float kHalfArcDegrees = 60.0f;
constexpr float kDegToRad = 3.14159265358979f / 180.0f;

// Launches the given angles (degrees from straight down) at the decision points in turn,
// then stops at the next decision point. With branches_, the play forks there instead: one
// process per branch angle launches it and plays on to the decision point after, while the
// first waits for each in turn (one core) and keeps what it answers.
class FanSource : public lf::LaunchSource {
public:
    FanSource(const std::vector<float>& angles_, int maxMoveTicks_,
              const std::vector<float>* branches_ = nullptr)
        : m_angles(angles_), m_maxMoveTicks(maxMoveTicks_), m_branches(branches_) {}
    FanSource(const FanSource&) = delete;
    FanSource& operator=(const FanSource&) = delete;
    ~FanSource() override = default;

    // Gives a launch only after kThinkTicks of unbroken waiting: m_since holds the tick the wait
    // began, 0 for none, and a call that is not waiting clears it. The angles given go first, in
    // order; when they run out, a source with branches forks, and only the children go on to
    // launch.
    std::optional<engine::Vec2> Next(int tick_, bool waiting_) override {
        if (!waiting_ || (m_next >= m_angles.size() && !BranchesLeft())) {
            m_since = 0;
            return std::nullopt;
        }
        if (m_since == 0) {
            m_since = tick_;
        }
        if (tick_ - m_since < lf::kThinkTicks) {
            return std::nullopt;
        }
        m_since = 0;
        if (m_next >= m_angles.size()) {
            Branch();
            // Still -1 here means the first process, which has its answers and no launch to make;
            // m_branched lets Stop end its play. A child has a new angle at the end of m_angles
            // and falls through to launch it.
            if (m_branch < 0) {
                m_branched = true;
                return std::nullopt;
            }
        }
        m_lastLaunch = tick_;
        const lf::Caribou* caribou = lf::Caribou::FindWaiting();
        const engine::Vec2 from =
            caribou != nullptr ? caribou->GetTransform().Position().XY() : engine::Vec2{};
        // An angle of 0 aims 10 units straight down; 60 aims 8.66 along x and 5 down.
        const float a = m_angles[m_next++] * kDegToRad;
        return engine::Vec2{from.x + kAimDistance * std::sin(a),
                            from.y - kAimDistance * std::cos(a)};
    }

    // Ends the play after the forks, at a decision point with nothing left to launch, or when a
    // move has run for more than m_maxMoveTicks; only the last sets m_endless. m_lastLaunch stays
    // 0 until the first launch, so the time before it is not taken for a move.
    bool Stop(int tick_, bool waiting_) override {
        if (m_branched || (m_next >= m_angles.size() && waiting_ && !BranchesLeft())) {
            return true;
        }
        if (m_lastLaunch > 0 && !waiting_ && tick_ - m_lastLaunch > m_maxMoveTicks) {
            m_endless = true;
            return true;
        }
        return false;
    }

    bool Endless() const { return m_endless; }
    // In a branch's process: which branch it is (else -1), and where it answers.
    int BranchIndex() const { return m_branch; }
    int AnswerFd() const { return m_fd; }
    // In the first process: each branch's answer, empty for one that died.
    const std::vector<std::string>& BranchAnswers() const { return m_answers; }

private:
    // True only before the fork: afterwards a child has m_branch set and the first process has
    // m_branched, so neither forks again.
    bool BranchesLeft() const { return m_branches != nullptr && m_branch < 0 && !m_branched; }

    // Each child returns from here into the play it inherited, at the same board, while the first
    // process stays in the loop. A pipe that cannot be made ends the loop and a failed fork skips
    // its angle; the answers not gathered stay empty.
    void Branch() {
        m_answers.assign(m_branches->size(), std::string());
        for (size_t i = 0; i < m_branches->size(); ++i) {
            int fds[2];
            if (pipe(fds) != 0) {
                return;
            }
            // Buffered output would be copied into the child and could be written twice.
            std::fflush(nullptr);
            const pid_t pid = fork();
            if (pid == 0) {
                // A branch goes with its worker, should the search be cancelled.
                prctl(PR_SET_PDEATHSIG, SIGKILL);
                close(fds[0]);
                m_fd = fds[1];
                m_branch = static_cast<int>(i);
                m_angles.push_back((*m_branches)[i]);
                return;
            }
            // The read loop ends only when no process holds the write end, so this copy must be
            // closed first.
            close(fds[1]);
            if (pid < 0) {
                close(fds[0]);
                continue;
            }
            // Reads to the end before waiting: a child with more to say than the pipe holds would
            // block in write while this process blocked in waitpid.
            char buffer[4096];
            ssize_t n = 0;
            while ((n = read(fds[0], buffer, sizeof buffer)) > 0) {
                m_answers[i].append(buffer, static_cast<size_t>(n));
            }
            close(fds[0]);
            int status = 0;
            waitpid(pid, &status, 0);
        }
    }

    std::vector<float> m_angles;
    int m_maxMoveTicks;
    const std::vector<float>* m_branches;
    size_t m_next = 0;
    int m_since = 0;
    int m_lastLaunch = 0;
    bool m_endless = false;
    bool m_branched = false;
    int m_branch = -1;
    int m_fd = -1;
    std::vector<std::string> m_answers;
};

struct Node {
    std::vector<float> m_angles;
    char m_status = 'D';  // D: at a decision point, W won, L lost, E endless move, F failed
    unsigned long long m_hash = 0;
    double m_score = 0.0;
    int m_rounds = 0;
    std::vector<lf::Launch> m_launches;
};

// Ranks boards for the beam, higher being better. With no round won, 2 grass eaten, 3 moves left,
// 4 for m_fewestAbove, 10 blocks and 2 stones: 200000 + 3000 - 240 - 40 = 202720. One round is
// worth as much as 1000 grass.
double Score(const lf::BoardState& b_, int rounds_) {
    return rounds_ * 1.0e8 + b_.m_grassEaten * 100000.0 + b_.m_movesLeft * 1000.0 -
           b_.m_fewestAbove * 60.0 - (b_.m_blocks - b_.m_stones) * 5.0;
}

// One line: status, hash in hex, score, rounds, launch count, then tick, x and y of each launch.
// The first test that fits decides, so an error hides an endless move, and a play neither ended
// nor stopped counts as lost. The line must hold no '|' or newline, since RunBranches and
// RunForked separate answers with them.
std::string Answer(const lf::PlayResult& r_, bool endless_) {
    char status = 'D';
    if (!r_.m_error.empty() || r_.m_failed) {
        status = 'F';
    } else if (endless_) {
        status = 'E';
    } else if (r_.m_ended) {
        status = r_.m_won ? 'W' : 'L';
    } else if (!r_.m_stopped) {
        status = 'L';
    }
    std::ostringstream out;
    char number[64];
    std::snprintf(number, sizeof number, "%c %llx %.17g %d %zu", status,
                  static_cast<unsigned long long>(r_.m_hash), Score(r_.m_board, r_.m_roundsWon),
                  r_.m_roundsWon, r_.m_launches.size());
    out << number;
    // %a writes the float exactly, so the target read back is the one played; a rounded decimal
    // could send a replay another way.
    for (const lf::Launch& l : r_.m_launches) {
        std::snprintf(number, sizeof number, " %d %a %a", l.m_tick,
                      static_cast<double>(l.m_target.x), static_cast<double>(l.m_target.y));
        out << number;
    }
    return out.str();
}

std::string RunJob(const SearchOptions& options_, const std::vector<float>& angles_) {
    FanSource source(angles_, options_.m_maxMoveTicks);
    const lf::PlayResult r =
        lf::PlayHeadless(PlaySetup(options_), source, options_.m_registerScenes);
    return Answer(r, source.Endless());
}

// Every fan direction after angles_, the shared launches played once: the answers of
// RunJob for angles_ plus each direction, joined by '|'.
std::string RunBranches(const SearchOptions& options_, const std::vector<float>& angles_,
                        const std::vector<float>& fan_) {
    FanSource source(angles_, options_.m_maxMoveTicks, &fan_);
    const lf::PlayResult r =
        lf::PlayHeadless(PlaySetup(options_), source, options_.m_registerScenes);
    // A branch's process comes back from PlayHeadless too. It must answer and leave by _exit here,
    // as returning would carry it into the worker's job loop, where it would play the worker's
    // remaining jobs as well.
    if (source.BranchIndex() >= 0) {
        const std::string answer = Answer(r, source.Endless());
        size_t done = 0;
        while (done < answer.size()) {
            const ssize_t n = write(source.AnswerFd(), answer.data() + done, answer.size() - done);
            if (n <= 0) {
                break;
            }
            done += static_cast<size_t>(n);
        }
        _exit(0);
    }
    std::string out;
    const std::vector<std::string>& answers = source.BranchAnswers();
    // An empty answer keeps its place: A, nothing and C give A||C, so field k belongs to direction
    // k.
    for (size_t i = 0; i < answers.size(); ++i) {
        out += i == 0 ? "" : "|";
        out += answers[i];
    }
    return out;
}

// Reads the fields in the order Answer writes them, so the two must change together. Returns false
// on an empty or short line, when some of node_ may already be overwritten; m_angles is not in the
// line and is left alone.
bool ParseAnswer(const std::string& line_, Node& node_) {
    std::istringstream in(line_);
    std::string status;
    std::string hash;
    size_t count = 0;
    if (!(in >> status >> hash >> node_.m_score >> node_.m_rounds >> count) || status.size() != 1) {
        return false;
    }
    node_.m_status = status[0];
    node_.m_hash = std::stoull(hash, nullptr, 16);
    node_.m_launches.clear();
    for (size_t i = 0; i < count; ++i) {
        lf::Launch l;
        std::string x;
        std::string y;
        if (!(in >> l.m_tick >> x >> y)) {
            return false;
        }
        l.m_target = {std::strtof(x.c_str(), nullptr), std::strtof(y.c_str(), nullptr)};
        node_.m_launches.push_back(l);
    }
    return true;
}

std::string Describe(const Node& node_) {
    std::string out;
    for (float a : node_.m_angles) {
        char text[32];
        std::snprintf(text, sizeof text, "%s%.1f", out.empty() ? "" : ",", static_cast<double>(a));
        out += text;
    }
    return out;
}

}  // namespace

lf::HeadlessSetup PlaySetup(const SearchOptions& options_) {
    lf::HeadlessSetup setup;
    setup.m_level = options_.m_level;
    setup.m_instead = options_.m_instead;
    setup.m_endless = options_.m_endless;
    setup.m_seed = options_.m_seed;
    setup.m_rounds = options_.m_rounds;
    if (options_.m_endless) {
        setup.m_maxPlayTicks = lf::kEndlessMaxPlayTicks;
    }
    return setup;
}

SearchResult Search(const SearchOptions& options_) {
    const double start = NowSeconds();
    const double deadline = start + options_.m_seconds;
    SearchResult result;
    std::vector<float> fan;
    // With 41 directions the step is 3 degrees: i = 0 gives -60, i = 20 gives 0 and i = 40 gives
    // 60. A fan of one goes straight down, as the formula would divide by zero.
    for (int i = 0; i < options_.m_fan; ++i) {
        fan.push_back(options_.m_fan == 1
                          ? 0.0f
                          : -kHalfArcDegrees + 2.0f * kHalfArcDegrees * static_cast<float>(i) /
                                                   static_cast<float>(options_.m_fan - 1));
    }
    const auto cancelled = [&options_]() {
        return options_.m_cancel != nullptr && options_.m_cancel->load();
    };
    const auto expand = [&fan](const std::vector<Node>& parents_) {
        // Child k of parent p lands at p * fan.size() + k, and playLayer relies on that: with 41
        // directions, child 5 of parent 2 is at 87.
        std::vector<Node> children;
        for (const Node& parent : parents_) {
            for (float a : fan) {
                Node child;
                child.m_angles = parent.m_angles;
                child.m_angles.push_back(a);
                children.push_back(std::move(child));
            }
        }
        return children;
    };
    // The children of every parent, each parent's launches played once and forked at its
    // decision point; a child found in known_ is taken as it was found. False when some had
    // no answer (out of time or cancelled).
    const auto playLayer = [&](const std::vector<Node>& parents_, std::vector<Node>& children_,
                               int depth_, const std::map<std::vector<float>, Node>* known_) {
        children_ = expand(parents_);
        std::vector<size_t> branching;
        for (size_t p = 0; p < parents_.size(); ++p) {
            // A parent is skipped only when all its children are known. If one is missing the
            // whole fan is played, since a job forks every direction, and the new answers replace
            // the known ones.
            bool whole = known_ != nullptr;
            for (size_t k = 0; k < fan.size() && known_ != nullptr; ++k) {
                Node& child = children_[p * fan.size() + k];
                const auto found = known_->find(child.m_angles);
                if (found != known_->end()) {
                    child = found->second;
                } else {
                    whole = false;
                }
            }
            if (!whole) {
                branching.push_back(p);
            }
        }
        // Runs ahead by a whole fan per job for the progress callback; m_simulations counts only
        // the answers that could be read.
        int answered = result.m_simulations;
        const std::vector<std::string> answers = RunForked(
            static_cast<int>(branching.size()), options_.m_workers, deadline,
            [&](int j_) {
                return RunBranches(options_, parents_[branching[static_cast<size_t>(j_)]].m_angles,
                                   fan);
            },
            options_.m_cancel != nullptr ? std::function<bool()>(cancelled) : nullptr,
            [&]() {
                answered += static_cast<int>(fan.size());
                if (options_.m_progress) {
                    options_.m_progress(answered, depth_);
                }
            });
        bool complete = true;
        for (size_t j = 0; j < branching.size(); ++j) {
            std::istringstream in(answers[j]);
            for (size_t k = 0; k < fan.size(); ++k) {
                Node& child = children_[branching[j] * fan.size() + k];
                std::string line;
                if (!std::getline(in, line, '|') || !ParseAnswer(line, child)) {
                    // F keeps the child out of the next beam and out of `played`, so the proof
                    // does not take it as known.
                    child.m_status = 'F';
                    complete = false;
                    continue;
                }
                ++result.m_simulations;
                result.m_bestRounds = std::max(result.m_bestRounds, child.m_rounds);
            }
        }
        return complete;
    };
    const auto keepWin = [&](const Node& won_) {
        result.m_won = true;
        result.m_record.m_level = options_.m_endless ? 0 : options_.m_level;
        result.m_record.m_endless = options_.m_endless;
        result.m_record.m_seed = options_.m_seed;
        result.m_record.m_rounds = options_.m_rounds;
        result.m_record.m_launches = won_.m_launches;
        result.m_par = static_cast<int>(won_.m_launches.size());
    };
    // The boards still at a decision point, best first, each board once.
    const auto distinct = [](std::vector<Node>& children_) {
        std::vector<Node> next;
        for (Node& child : children_) {
            if (child.m_status == 'D') {
                next.push_back(std::move(child));
            }
        }
        // Sorting before the hash check means that of several equal boards the best scored stays,
        // and at equal scores the earlier one. Nodes are moved out, so children_ is spent
        // afterwards.
        std::stable_sort(next.begin(), next.end(),
                         [](const Node& a_, const Node& b_) { return a_.m_score > b_.m_score; });
        std::set<unsigned long long> seen;
        std::vector<Node> out;
        for (Node& n : next) {
            if (seen.insert(n.m_hash).second) {
                out.push_back(std::move(n));
            }
        }
        return out;
    };

    // The scene's sound bank is made once per process; made here, every fork inherits it.
    RunJob(options_, {});
    // Every sequence of up to `whole` launches has been played and `frontier` holds the boards
    // they left; the beam's cut is what makes the search fall behind that.
    int whole = 0;
    // Turns false when the beam drops a board: the next layer is then not whole, even if all its
    // plays answer.
    bool beamWhole = true;
    std::vector<Node> frontier(1);
    // What the beam played past the whole layers, so the proof need not play it again.
    std::map<std::vector<float>, Node> played;
    std::vector<Node> beam(1);
    while (!beam.empty()) {
        std::vector<Node> children;
        const bool complete = playLayer(beam, children, result.m_depth + 1, nullptr);
        // The depth test keeps `whole` behind once a layer was missed. A later beam that needs no
        // cut sets beamWhole again, but the boards dropped earlier are still missing from it.
        if (complete && beamWhole && whole == result.m_depth) {
            whole = result.m_depth + 1;
        }
        ++result.m_depth;
        if (whole < result.m_depth) {
            // Copied here because distinct moves the nodes out further down.
            for (const Node& child : children) {
                if (child.m_status != 'F') {
                    played.emplace(child.m_angles, child);
                }
            }
        }
        for (const Node& child : children) {
            if (child.m_status == 'W' && !result.m_won) {
                keepWin(child);
            } else if (child.m_status == 'E') {
                result.m_endlessMoves.push_back(Describe(child));
            }
        }
        if (result.m_won) {
            break;
        }
        if (cancelled()) {
            result.m_cancelled = true;
            break;
        }
        // A layer incomplete with time left, as when a worker died, does not end the search: the
        // children that answered go on and only `whole` stays behind.
        if (!complete && NowSeconds() > deadline) {
            result.m_outOfTime = true;
            break;
        }
        std::vector<Node> next = distinct(children);
        if (whole == result.m_depth) {
            frontier = next;
        }
        beamWhole = static_cast<int>(next.size()) <= options_.m_beam;
        if (!beamWhole) {
            next.resize(static_cast<size_t>(options_.m_beam));
        }
        beam = std::move(next);
        if (NowSeconds() > deadline) {
            // With an empty beam there was nothing more to play, so the deadline cut nothing
            // short.
            result.m_outOfTime = !beam.empty();
            break;
        }
    }

    // The proof: every sequence shorter than the win, layer by layer from the last whole one.
    // A shorter win found on the way is the fewest there is, since the layers before it are
    // whole.
    if (result.m_won && !options_.m_endless) {
        int spent = 0;
        // A win of 5 launches with 2 whole layers needs layers 3 and 4 played.
        while (whole < result.m_par - 1) {
            // No board is left at a decision point, so there are no longer sequences to try and
            // the remaining layers count as done.
            if (frontier.empty()) {
                whole = result.m_par - 1;
                break;
            }
            // Charged in full before playing, known children included: 12 boards and 41 directions
            // cost 492 of the default 20000.
            const int cost = static_cast<int>(frontier.size() * fan.size());
            if (spent + cost > options_.m_proofSimulations || NowSeconds() > deadline ||
                cancelled()) {
                break;
            }
            spent += cost;
            std::vector<Node> children;
            if (!playLayer(frontier, children, whole + 1, &played)) {
                break;
            }
            ++whole;
            const auto won = std::find_if(children.begin(), children.end(),
                                          [](const Node& n_) { return n_.m_status == 'W'; });
            if (won != children.end()) {
                keepWin(*won);
                break;
            }
            frontier = distinct(children);
        }
        // Holds as well for a win found in this loop, where `whole` has reached the win's own
        // layer. Leaving the loop early for budget, time or cancellation leaves it false.
        result.m_proven = whole >= result.m_par - 1;
        result.m_cancelled = result.m_cancelled || cancelled();
    }
    result.m_seconds = NowSeconds() - start;
    return result;
}

}  // namespace lf::solve
