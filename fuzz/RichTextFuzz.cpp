/*
 * Feeds arbitrary bytes to the rich-text parser, the tag stripper and a UTF-8 to UTF-32 round
 * trip, ignoring the results.
 */
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/ui/RichText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data_, size_t size_) {
    const std::string_view text(reinterpret_cast<const char*>(data_), size_);
    engine::ParseRichText(text, engine::Color::White(), 40.0f, true);
    engine::StripRichText(text);
    engine::Utf32ToUtf8(engine::Utf8ToUtf32(text));
    return 0;
}
