#pragma once

#include <functional>
#include <string>
#include <vector>

namespace lf::solve {

// Runs jobs in fork()ed worker processes (the engine keeps process-wide statics, so threads
// cannot share it) and gathers each job's one-line answer in job order. A job whose worker
// died, or that ran past the deadline, answers with an empty line.
std::vector<std::string> RunForked(int jobCount_, int workers_, double deadline_,
                                   const std::function<std::string(int)>& job_);

double NowSeconds();

}  // namespace lf::solve
