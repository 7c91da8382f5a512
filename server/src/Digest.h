#pragma once

#include <string>
#include <string_view>

namespace scores {

// Lower-case hex MD5 of the bytes of text_, as the game signs its posts.
std::string Md5Hex(std::string_view text_);

// Compares two digests in time that does not depend on where they differ.
bool DigestsEqual(std::string_view a_, std::string_view b_);

}  // namespace scores
