#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class Text;
}

namespace lf {

// Checks a name the player typed against a word list and says why in its result text.
class ProfanityFilter : public engine::Component {
public:
    engine::Handle<engine::Text> m_resultText;
    // Lower case, matched as plain substrings of the lower-cased name.
    std::vector<std::string> m_badWords;

    // Fills m_badWords with the default list.
    ProfanityFilter();

    // numeric_ true lets digits and symbols through; the name entry passes false.
    bool IsWordAppropriate(const std::string& word_, bool numeric_);

    // The default list from data/bad_words.txt, read and checked once: one entry a
    // line, "#" comments; a line that is not 3 to 17 lower-case characters is
    // reported with its line number and left out.
    static const std::vector<std::string>& DefaultWords();
    static std::vector<std::string> ReadWordList(const std::string& path_);

private:
    void Say(const std::string& message_);
};

}  // namespace lf
