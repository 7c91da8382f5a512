#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Runtime.h"
#include "lumenfold/scores/ProfanityFilter.h"

// Any typed name gets a verdict, with or without digits allowed.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data_, size_t size_) {
    // Never torn down: the engine's own statics may go first at exit.
    static engine::Runtime& runtime = *new engine::Runtime();
    static lf::ProfanityFilter& filter =
        *runtime.CreateObject("Filter").AddComponent<lf::ProfanityFilter>();
    const std::string name(reinterpret_cast<const char*>(data_), size_);
    filter.IsWordAppropriate(name, false);
    filter.IsWordAppropriate(name, true);
    return 0;
}
