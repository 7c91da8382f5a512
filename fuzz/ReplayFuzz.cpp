#include <cstddef>
#include <cstdint>
#include <string>

#include "app/LaunchRecord.h"

// A record that reads back must write out and read back to the same launches.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data_, size_t size_) {
    const std::string text(reinterpret_cast<const char*>(data_), size_);
    app::LaunchRecord record;
    std::string error;
    if (!app::ParseRecord(text, record, error)) {
        return 0;
    }
    app::LaunchRecord again;
    if (!app::ParseRecord(app::FormatRecord(record), again, error) ||
        again.m_launches.size() != record.m_launches.size()) {
        __builtin_trap();
    }
    return 0;
}
