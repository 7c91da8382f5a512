/*
 * Decides whether a name may be used by comparing its look-alike keys with those of a word list,
 * so a listed word is also met in other spellings. The list is read from a data file once, handed
 * to each filter, and turned into keys when a check finds it changed. IsWordAppropriate tests for
 * letters, then reserved names, then listed words, and the first test that fails gives its message
 * and ends the check.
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
namespace {

// From this length on a word is searched for inside a name. Shorter ones must match the whole name
// unless marked, since they turn up by chance in ordinary names.
constexpr size_t kAnywhereLength = 6;

// "*word*" marks a short word to be found anywhere; the marks are no part of it.
bool Marked(std::string_view entry_) {
    // The size test keeps "**" from counting as marked, so at least one character is left between
    // the marks.
    return entry_.size() > 2 && entry_.front() == '*' && entry_.back() == '*';
}

// Reserved whole names, however they are spelt.
bool IsReserved(const std::vector<std::string>& keys_, std::initializer_list<const char*> names_) {
    for (const char* name : names_) {
        const std::vector<std::string> reserved = engine::LookAlikeKeys(name);
        for (const std::string& k : keys_) {
            // Whole keys are compared, so a name that merely contains a reserved one passes this
            // test.
            if (k == reserved.front()) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace

std::vector<std::string> ProfanityFilter::ReadWordList(const std::string& path_) {
    std::vector<std::string> words;
    std::ifstream file(path_);
    if (!file) {
        engine::LogWarning(path_ + " is missing; names are checked against no word list");
        return words;
    }
    std::string line;
    int number = 0;
    while (std::getline(file, line)) {
        ++number;
        // getline takes off only the line feed, so a CR from a CRLF file would otherwise become
        // part of the word.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.empty() || line.front() == '#') {
            continue;
        }
        // Counts code points without the marks: "*abc*" has length 3 and is kept, "*ab*" has 2 and
        // is left out.
        const size_t length = engine::Utf8ToUtf32(line).size() - (Marked(line) ? 2 : 0);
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
    // A function static, so the file is read and its warnings are logged once, when the first
    // filter is made.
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

const std::vector<ProfanityFilter::Entry>& ProfanityFilter::Entries() {
    // Compares the full lists, so a changed m_badWords gets new keys at the next check and an
    // unchanged one costs no rebuilding.
    if (m_entriesOf != m_badWords) {
        m_entriesOf = m_badWords;
        m_entries.clear();
        for (const std::string& word : m_badWords) {
            const bool marked = Marked(word);
            const std::string written = marked ? word.substr(1, word.size() - 2) : word;
            Entry entry;
            entry.m_key = engine::LookAlikeKeys(written).front();
            // Counted as written: a key can be longer ("m" reads as "rn").
            entry.m_anywhere = marked || engine::Utf8ToUtf32(written).size() >= kAnywhereLength;
            m_entries.push_back(std::move(entry));
        }
    }
    return m_entries;
}

bool ProfanityFilter::IsWordAppropriate(const std::string& word_, bool numeric_) {
    const std::string w = engine::ToLowerText(word_);
    // With numeric_ set only this test is skipped; reserved and listed words are still refused.
    if (!numeric_ && !engine::IsLettersOnly(w)) {
        Say(GameTexts::Get("names.no_symbols"));
        return false;
    }
    const std::vector<std::string> keys = engine::LookAlikeKeys(word_);
    const std::vector<Entry>& entries = Entries();
    // Told before any entry is tried, and so only while there is a list.
    if (!entries.empty() && IsReserved(keys, {"voldemort"})) {
        Say(GameTexts::Get("names.unnamed"));
        return false;
    }
    if (!entries.empty() && IsReserved(keys, {"loto", "erdrick"})) {
        Say(GameTexts::Get("names.hero"));
        return false;
    }
    for (const Entry& entry : entries) {
        // An empty key would be found inside every name and refuse them all.
        if (entry.m_key.empty()) {
            continue;
        }
        for (const std::string& key : keys) {
            // An unmarked four-letter entry refuses only a name with a key equal to its own; a
            // marked or six-letter one also refuses a name with that key somewhere inside.
            if (entry.m_anywhere ? key.find(entry.m_key) != std::string::npos
                                 : key == entry.m_key) {
                Say(GameTexts::Get("names.bad_word"));
                return false;
            }
        }
    }
    Say(GameTexts::Get("names.okay"));
    return true;
}

}  // namespace lf
