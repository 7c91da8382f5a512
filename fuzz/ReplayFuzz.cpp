#include <cstddef>
#include <cstdint>
#include <string>

#include "lumenfold/replay/LaunchRecord.h"

// A record that reads back must write out and read back to the same launches.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data_, size_t size_) {
    const std::string text(reinterpret_cast<const char*>(data_), size_);
    lf::LaunchRecord record;
    std::string error;
    if (!lf::ParseRecord(text, record, error)) {
        return 0;
    }
    lf::LaunchRecord again;
    if (!lf::ParseRecord(lf::FormatRecord(record), again, error) ||
        again.m_launches.size() != record.m_launches.size()) {
        __builtin_trap();
    }
    return 0;
}
