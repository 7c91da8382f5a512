#pragma once

#include <string>
#include <utility>

namespace lf {

// One name and score of a score table.
class HighScoreData {
public:
    HighScoreData(std::string name_, int score_) : m_name(std::move(name_)), m_score(score_) {}

    std::string m_name;
    // With split scores, first * 1000 + second.
    int m_score = 0;
};

}  // namespace lf
