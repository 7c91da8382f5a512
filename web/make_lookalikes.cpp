// Writes, as JSON, what ICU's look-alike data maps each code point to (the ones it changes):
// the page, which carries no ICU, maps disguised letters with this table and so gives the
// name filter the desktop's answers. Run by scripts/web.sh on the build machine.
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/uspoof.h>

#include <cstdio>
#include <string>

int main() {
    UErrorCode status = U_ZERO_ERROR;
    USpoofChecker* checker = uspoof_open(&status);
    const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
    if (U_FAILURE(status)) {
        std::fprintf(stderr, "make_lookalikes: ICU has no look-alike data (%s)\n",
                     u_errorName(status));
        return 1;
    }
    std::string out = "{";
    bool first = true;
    for (UChar32 c = 0; c <= 0x10FFFF; ++c) {
        if (!u_isdefined(c) || (c >= 0xD800 && c <= 0xDFFF)) {
            continue;
        }
        const icu::UnicodeString one(c);
        // The skeleton of a whole text is its decomposed code points, each mapped, decomposed.
        if (nfd->normalize(one, status) != one) {
            continue;
        }
        icu::UnicodeString skeleton;
        uspoof_getSkeletonUnicodeString(checker, 0, one, skeleton, &status);
        if (U_FAILURE(status) || skeleton == one) {
            status = U_ZERO_ERROR;
            continue;
        }
        std::string mapped;
        skeleton.toUTF8String(mapped);
        std::string escaped;
        for (char ch : mapped) {
            if (static_cast<unsigned char>(ch) < 0x20) {
                char control[8];
                std::snprintf(control, sizeof control, "\\u%04x", ch);
                escaped += control;
                continue;
            }
            if (ch == '"' || ch == '\\') {
                escaped += '\\';
            }
            escaped += ch;
        }
        char key[16];
        std::snprintf(key, sizeof key, "\"%X\":\"", static_cast<unsigned>(c));
        out += (first ? "" : ",") + std::string(key) + escaped + "\"";
        first = false;
    }
    out += "}\n";
    uspoof_close(checker);
    std::fputs(out.c_str(), stdout);
    return 0;
}
