/*
 * Lower-cases text, upper-cases single characters and tests for letters through ICU. Both string
 * functions first pass through FromUtf8, which repairs the input and converts it to ICU's UTF-16.
 */
#include "engine/platform/TextCase.h"

#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include "engine/ui/RichText.h"

namespace engine {
namespace {

icu::UnicodeString FromUtf8(std::string_view utf8_) {
    // Through our own decoder, so ill-formed input gives the same U+FFFD as the text drawing does.
    const std::string clean = Utf32ToUtf8(Utf8ToUtf32(utf8_));
    return icu::UnicodeString::fromUTF8(
        icu::StringPiece(clean.data(), static_cast<int32_t>(clean.size())));
}

}  // namespace

std::string ToLowerText(std::string_view utf8_) {
    icu::UnicodeString text = FromUtf8(utf8_);
    // The root locale keeps the result the same on every machine; Turkish rules, for one, would
    // turn "I" into a dotless i.
    text.toLower(icu::Locale::getRoot());
    std::string out;
    text.toUTF8String(out);
    return out;
}

char32_t ToUpperChar(char32_t c_) {
    // One code point in, one out: 'ß' stays 'ß', as its full upper case "SS" needs two.
    return static_cast<char32_t>(u_toupper(static_cast<UChar32>(c_)));
}

bool IsLettersOnly(std::string_view utf8_) {
    icu::UnicodeString text = FromUtf8(utf8_);
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    if (U_SUCCESS(status)) {
        // If normalizing fails, the text is checked as typed.
        icu::UnicodeString composed = nfc->normalize(text, status);
        if (U_SUCCESS(status)) {
            text = composed;
        }
    }
    bool afterLetter = false;
    // Steps by code point, so a letter stored as a surrogate pair is read once, whole.
    for (int32_t i = 0; i < text.length(); i = text.moveIndex32(i, 1)) {
        const UChar32 c = text.char32At(i);
        const int32_t category = U_GET_GC_MASK(c);
        if ((category & U_GC_L_MASK) != 0) {
            // Stays set through a run of marks, so several may follow one letter; a leading mark
            // is refused. U+FFFD is a symbol, so ill-formed input fails too.
            afterLetter = true;
        } else if ((category & U_GC_M_MASK) == 0 || !afterLetter) {
            return false;
        }
    }
    return true;
}

}  // namespace engine
