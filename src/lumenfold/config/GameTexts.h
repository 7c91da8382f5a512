#pragma once

#include <initializer_list>
#include <string>
#include <utility>

namespace lf {

// The texts shown to the player, read from data/texts.toml on first use.
// A missing key (or a missing file) reads as the key itself, so a tester sees which text
// is absent and play goes on; each missing key is logged once, and a missing file once.
// A returned reference stays valid until Reset.
class GameTexts {
public:
    static const std::string& Get(const std::string& key_);
    // The text with each "{field}" replaced by its value.
    static std::string Fill(const std::string& key_,
                            std::initializer_list<std::pair<const char*, std::string>> fields_);
    // Forgets the loaded file, so the next Get reads it again.
    static void Reset();
};

}  // namespace lf
