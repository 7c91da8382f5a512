#pragma once

#include <cstdint>

namespace lf {

// The maker's apps; the selected one sets the prefix of every preference key.
enum class VaneyGameTitle : int32_t {
    None = 0,
    Brimwell = 1,
    Hollowmark = 2,
    Dunmoor = 3,
    Quorvane = 4,
    Lumenfold = 5,
    Marrowby = 6,
    Tindlewick = 7,
};

// The prefix of every preference key and scene name of an app; "" for the apps that keep
// the prefix unchanged.
inline const char* PrefixFor(VaneyGameTitle game_) {
    switch (game_) {
        case VaneyGameTitle::Dunmoor:
            return "DM_";
        case VaneyGameTitle::Quorvane:
            return "QV_";
        case VaneyGameTitle::Lumenfold:
            return "LF_";
        case VaneyGameTitle::Marrowby:
            return "MB_";
        case VaneyGameTitle::Tindlewick:
            return "TW_";
        case VaneyGameTitle::None:
        case VaneyGameTitle::Brimwell:
        case VaneyGameTitle::Hollowmark:
            break;
    }
    return "";
}

}  // namespace lf
