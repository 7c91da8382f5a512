#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "app/InputScript.h"

// Any script text is read into steps in tick order or refused with a reason.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data_, size_t size_) {
    const std::string_view text(reinterpret_cast<const char*>(data_), size_);
    std::vector<app::ScriptStep> steps;
    std::string error;
    if (!app::ParseInputScript(text, "fuzz", steps, error)) {
        if (error.empty()) {
            __builtin_trap();
        }
        return 0;
    }
    for (size_t i = 1; i < steps.size(); ++i) {
        if (steps[i].m_tick < steps[i - 1].m_tick) {
            __builtin_trap();
        }
    }
    return 0;
}
