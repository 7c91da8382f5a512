/*
 * Checks names against a word list read from a data file and writes the verdict to a text. The
 * default list is read once, at first use, and later filters start from the same words.
 */
#include "lumenfold/scores/ProfanityFilter.h"

#include <fstream>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/platform/TextCase.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "lumenfold/config/GameTexts.h"

namespace lf {

std::vector<std::string> ProfanityFilter::ReadWordList(const std::string& path_) {
    std::vector<std::string> words;
    std::ifstream file(path_);
    if (!file) {
        // A missing file is only logged; the empty list it returns is a valid result.
        engine::LogWarning(path_ + " is missing; names are checked against no word list");
        return words;
    }
    std::string line;
    int number = 0;
    while (std::getline(file, line)) {
        // Counts skipped lines too, so a warning gives the line's real place in the file.
        ++number;
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.empty() || line.front() == '#') {
            continue;
        }
        // Counts code points, not bytes, so an accented letter is one character.
        const size_t length = engine::Utf8ToUtf32(line).size();
        // Lower case is required because names are lowered before the search; an entry with a
        // capital could not match.
        if (length < 3 || length > 17 || engine::ToLowerText(line) != line) {
            engine::LogWarning(path_ + ":" + std::to_string(number) +
                               ": a word list entry is 3 to 17 lower-case characters; left out");
            continue;
        }
        words.push_back(line);
    }
    return words;
}

const std::vector<std::string>& ProfanityFilter::DefaultWords() {
    static const std::vector<std::string> words = ReadWordList(engine::DataPath("bad_words.txt"));
    return words;
}

ProfanityFilter::ProfanityFilter() : m_badWords(DefaultWords()) {
}

void ProfanityFilter::Say(const std::string& message_) {
    if (engine::Text* text = m_resultText.Get()) {
        text->SetText(message_);
    }
}

bool ProfanityFilter::IsWordAppropriate(const std::string& word_, bool numeric_) {
    const std::string w = engine::ToLowerText(word_);
    // A numeric word skips only this letters check and still goes through the list.
    if (!numeric_ && !engine::IsLettersOnly(w)) {
        Say(GameTexts::Get("names.no_symbols"));
        return false;
    }
    for (const std::string& entry : m_badWords) {
        if (w == "voldemort") {
            Say(GameTexts::Get("names.unnamed"));
            return false;
        }
        if (w == "loto" || w == "erdrick") {
            Say(GameTexts::Get("names.hero"));
            return false;
        }
        // Matches anywhere in the name: an entry "abc" also refuses "xABCy".
        if (w.find(entry) != std::string::npos) {
            Say(GameTexts::Get("names.bad_word"));
            return false;
        }
    }
    Say(GameTexts::Get("names.okay"));
    return true;
}

}  // namespace lf
