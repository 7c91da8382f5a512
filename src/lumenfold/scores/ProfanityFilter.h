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
    // Lower case. Name and entries are compared as what they read as (full-width, invisible,
    // accented and look-alike letters folded away, see engine::LookAlikeKeys). An entry of
    // six letters or more is found anywhere in a name; a shorter one only as the whole name,
    // since short words hide inside real ones ("milf" in Milford), unless it is written
    // *word*, a short word no name holds.
    std::vector<std::string> m_badWords;

    // Fills m_badWords with the default list.
    ProfanityFilter();

    // numeric_ true lets digits and symbols through; the name entry passes false.
    bool IsWordAppropriate(const std::string& word_, bool numeric_);

    // The default list from data/bad_words.txt, read and checked once: one entry a
    // line, "#" comments; a line that is not 3 to 17 lower-case characters (besides the
    // marks of *word*) is reported with its line number and left out.
    static const std::vector<std::string>& DefaultWords();
    static std::vector<std::string> ReadWordList(const std::string& path_);

private:
    struct Entry {
        std::string m_key;
        bool m_anywhere = false;
    };

    void Say(const std::string& message_);
    // m_badWords as keys, made again whenever the list has been replaced.
    const std::vector<Entry>& Entries();

    std::vector<std::string> m_entriesOf;
    std::vector<Entry> m_entries;
};

}  // namespace lf
