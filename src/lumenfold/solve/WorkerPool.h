#pragma once

#include <functional>
#include <string>
#include <vector>

namespace lf::solve {

// Runs jobs in fork()ed worker processes (the engine keeps process-wide statics, so threads
// cannot share it) and gathers each job's one-line answer in job order. A job whose worker
// died, or that ran past the deadline, answers with an empty line. When stop_ says so the
// workers are killed at once and the jobs not yet answered answer with an empty line;
// answered_ hears of every answer as it comes in.
std::vector<std::string> RunForked(int jobCount_, int workers_, double deadline_,
                                   const std::function<std::string(int)>& job_,
                                   const std::function<bool()>& stop_ = nullptr,
                                   const std::function<void()>& answered_ = nullptr);

double NowSeconds();

}  // namespace lf::solve
