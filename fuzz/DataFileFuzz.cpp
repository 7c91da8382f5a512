#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/DataFile.h"
#include "engine/core/Log.h"

// Any text gives a file or a refusal with one line; never a crash or a hang.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data_, size_t size_) {
    engine::SetLogCapture(true);
    const std::string_view text(reinterpret_cast<const char*>(data_), size_);
    if (auto file = engine::DataFile::Parse(text, "fuzz.toml")) {
        file->GetString("a.b", "");
        file->GetInt("a.b", 0);
        file->GetFloat("a", 0.0f);
        file->GetStrings("a.list", {});
        file->Has("a");
    }
    return 0;
}
