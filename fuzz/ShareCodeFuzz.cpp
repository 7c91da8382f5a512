#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "lumenfold/share/ShareCode.h"

// Any text is read as a level code or refused with a reason; a code that reads writes back to
// a code that reads as the same level.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data_, size_t size_) {
    const std::string_view text(reinterpret_cast<const char*>(data_), size_);
    const lf::ShareCodeRead read = lf::ReadShareCode(text);
    if (!read.m_shared.has_value()) {
        if (read.m_error.empty()) {
            std::abort();
        }
        return 0;
    }
    std::string error;
    const std::string again = lf::WriteShareCode(*read.m_shared, error);
    const lf::ShareCodeRead back = lf::ReadShareCode(again);
    if (!back.m_shared.has_value() ||
        back.m_shared->m_level.m_level != read.m_shared->m_level.m_level ||
        back.m_shared->m_look != read.m_shared->m_look ||
        back.m_shared->m_level.m_seed != read.m_shared->m_level.m_seed) {
        std::abort();
    }
    return 0;
}
