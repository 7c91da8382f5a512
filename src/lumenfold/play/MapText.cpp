/*
 * Cuts map text into rows, and a row into cells, with one splitter that keeps empty pieces.
 */
#include "lumenfold/play/MapText.h"

namespace lf {

namespace {
std::vector<std::string> Split(std::string_view text_, char separator_) {
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        const size_t at = text_.find(separator_, start);
        // What follows the last separator is kept even when empty: "a,,b," gives "a", "", "b" and
        // "".
        if (at == std::string_view::npos) {
            out.emplace_back(text_.substr(start));
            return out;
        }
        out.emplace_back(text_.substr(start, at - start));
        start = at + 1;
    }
}
}  // namespace

std::vector<std::string> SplitLines(std::string_view text_) {
    std::vector<std::string> lines = Split(text_, '\n');
    for (std::string& line : lines) {
        // Splitting at "\n" leaves the "\r" of a "\r\n" pair behind.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
    }
    return lines;
}

std::vector<std::string> SplitCells(std::string_view line_) {
    return Split(line_, ',');
}

}  // namespace lf
