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

}  // namespace lf
