#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "lumenfold/play/LevelInformation.h"

namespace lf {

// A level as a short code a player can paste, type or put in a link: Crockford base32, with a
// version and a checksum (docs/levels.md gives the layout).
inline constexpr int kShareCodeVersion = 1;
inline constexpr int kShareCodeMaxLength = 64;

struct SharedLevel {
    LevelInformation m_level;
    // The story level (1 to 15) whose picture, season and music the level is played with.
    int m_look = 1;
};

struct ShareCodeRead {
    std::optional<SharedLevel> m_shared;
    std::string m_error;  // why the code is refused, when m_shared is empty
};

// The code of level_, or "" with the reason in error_ when the level breaks a rule of the
// board (size, kinds, one science block, grass) or does not fit in kShareCodeMaxLength.
std::string WriteShareCode(const SharedLevel& level_, std::string& error_);

// The code of level_ as it is, its rules unchecked and with no limit on its length: what a
// damaged or hand-made code holds. A player's level goes through WriteShareCode.
std::string PackShareCode(const SharedLevel& level_);
// The code of a payload of code letters: its version, length and checksum before it.
std::string SealShareCode(int version_, std::string_view payload_);

// Lower case and the look-alikes I, L (one) and O (zero) read as the code's own letters.
ShareCodeRead ReadShareCode(std::string_view code_);

}  // namespace lf
