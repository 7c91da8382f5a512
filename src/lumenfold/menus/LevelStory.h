#pragma once

#include <string>

namespace lf {

// One story level's chapter: the title on its button and screen, and the passage typed out.
class LevelStory {
public:
    LevelStory(std::string title_, std::string text_)
        : m_title(std::move(title_)), m_infoText(std::move(text_)) {}

    std::string m_title;
    std::string m_infoText;  // may hold line breaks and "<NAME>"
};

}  // namespace lf
