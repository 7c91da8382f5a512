#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lf {

// Lines split at "\r\n" or "\n"; empty lines are kept, so a map keeps its shape.
std::vector<std::string> SplitLines(std::string_view text_);
// Cells split at ","; always at least one, possibly empty.
std::vector<std::string> SplitCells(std::string_view line_);

}  // namespace lf
