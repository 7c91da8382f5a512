#include "engine/platform/TextCase.h"

#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/uspoof.h>

#include "engine/core/Log.h"
#include "engine/ui/RichText.h"

namespace engine {
namespace {

icu::UnicodeString FromUtf8(std::string_view utf8_) {
    // Through our own decoder, so ill-formed input gives the same U+FFFD as the text drawing does.
    const std::string clean = Utf32ToUtf8(Utf8ToUtf32(utf8_));
    return icu::UnicodeString::fromUTF8(
        icu::StringPiece(clean.data(), static_cast<int32_t>(clean.size())));
}

std::string ToUtf8(const icu::UnicodeString& text_) {
    std::string out;
    text_.toUTF8String(out);
    return out;
}

// Null, with one line said, where ICU lacks its data; the keys are then only case-folded.
const USpoofChecker* SpoofChecker() {
    static const icu::LocalUSpoofCheckerPointer checker = [] {
        UErrorCode status = U_ZERO_ERROR;
        icu::LocalUSpoofCheckerPointer made(uspoof_open(&status));
        if (U_FAILURE(status)) {
            LogWarning(std::string("ICU has no look-alike data (") + u_errorName(status) +
                       "); the name filter sees through no disguised letters");
            made.adoptInstead(nullptr);
        }
        return made;
    }();
    return checker.getAlias();
}

// Every look-alike mapped to one shape; the text itself without the data.
icu::UnicodeString Skeleton(const icu::UnicodeString& text_) {
    if (const USpoofChecker* checker = SpoofChecker()) {
        UErrorCode status = U_ZERO_ERROR;
        icu::UnicodeString skeleton;
        uspoof_getSkeletonUnicodeString(checker, 0, text_, skeleton, &status);
        if (U_SUCCESS(status)) {
            return skeleton;
        }
    }
    return text_;
}

// One key: look-alikes mapped, then accents and all but letters and digits dropped, then
// case folded (a look-alike may be a capital: "0" reads as "O").
std::string KeyOf(const icu::UnicodeString& text_) {
    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeString mapped = Skeleton(text_);
    const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
    if (U_SUCCESS(status)) {
        mapped = nfd->normalize(mapped, status);
    }
    icu::UnicodeString kept;
    for (int32_t i = 0; i < mapped.length(); i = mapped.moveIndex32(i, 1)) {
        const UChar32 c = mapped.char32At(i);
        if ((U_GET_GC_MASK(c) & (U_GC_L_MASK | U_GC_ND_MASK)) != 0) {
            kept.append(c);
        }
    }
    status = U_ZERO_ERROR;
    const icu::Normalizer2* fold = icu::Normalizer2::getNFKCCasefoldInstance(status);
    if (U_SUCCESS(status)) {
        kept = fold->normalize(kept, status);
    }
    if (U_FAILURE(status)) {
        kept.toLower(icu::Locale::getRoot());
    }
    return ToUtf8(kept);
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

std::vector<std::string> LookAlikeKeys(std::string_view utf8_) {
    const icu::UnicodeString text = FromUtf8(utf8_);
    UErrorCode status = U_ZERO_ERROR;
    // NFKC with case folding also drops the default-ignorable characters.
    icu::UnicodeString folded = text;
    if (const icu::Normalizer2* fold = icu::Normalizer2::getNFKCCasefoldInstance(status);
        U_SUCCESS(status)) {
        folded = fold->normalize(text, status);
    }
    status = U_ZERO_ERROR;
    icu::UnicodeString typed;
    if (const icu::Normalizer2* nfkc = icu::Normalizer2::getNFKCInstance(status);
        U_SUCCESS(status)) {
        const icu::UnicodeString composed = nfkc->normalize(text, status);
        for (int32_t i = 0; i < composed.length(); i = composed.moveIndex32(i, 1)) {
            const UChar32 c = composed.char32At(i);
            if (u_hasBinaryProperty(c, UCHAR_DEFAULT_IGNORABLE_CODE_POINT)) {
                continue;
            }
            // A capital I of any script reads as an i, though its shape is that of an l.
            const bool capitalI = u_isupper(c) && Skeleton(icu::UnicodeString(c)) == u"l";
            typed.append(capitalI ? UChar32{'i'} : c);
        }
    }
    std::vector<std::string> keys{KeyOf(folded)};
    if (std::string second = KeyOf(typed); second != keys.front()) {
        keys.push_back(std::move(second));
    }
    return keys;
}

}  // namespace engine
