// Prints what the platform's text and digest helpers answer for a table of inputs, one line
// each. The desktop build answers through ICU and OpenSSL, the page through the browser's own
// Unicode, ICU's look-alike table, FriBidi and its own MD5; tests/web/run.sh runs both and wants
// the same lines.
#include <cstdio>
#include <string>

#include "engine/platform/Digest.h"
#include "engine/platform/TextCase.h"
#include "engine/platform/VisualOrder.h"
#include "engine/ui/RichText.h"

int main() {
    const char* const texts[] = {
        "",       "Lumenfold", "ÉMILE",  "ŁUCJA",    "Zoe\xcc\x88", "Zoë",     "Nuka 2",
        "ǅungla", "ΟΔΥΣΣΕΥΣ",  "straße", "İstanbul", "x\xff",       "Ｆｕсk",  "f\xe2\x80\x8bu",
        "ﬁsh",    "Καλημέρα",  "HELLO",  "ΣΟΣ ς",    "ſhip ẞ",      "ǈudmila", "d'Arcy",
    };
    for (const char* text : texts) {
        std::string line = "[";
        for (const char* c = text; *c != '\0'; ++c) {
            char hex[3];
            std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(*c));
            line += hex;
        }
        line += "] lower=" + engine::ToLowerText(text) +
                " letters=" + (engine::IsLettersOnly(text) ? "1" : "0") + " keys=";
        for (const std::string& key : engine::LookAlikeKeys(text)) {
            line += key + ";";
        }
        line += " md5=";
        for (uint8_t byte : engine::Md5Digest(text)) {
            char hex[3];
            std::snprintf(hex, sizeof hex, "%02x", byte);
            line += hex;
        }
        std::puts(line.c_str());
    }
    for (char32_t c : {U'm', U'ë', U'ß', U'ǆ', U'ς', U'1', U'ŉ', U'ﬀ', U'a'}) {
        std::printf("upper %x=%x\n", static_cast<unsigned>(c),
                    static_cast<unsigned>(engine::ToUpperChar(c)));
    }
    // Right-to-left names as drawn: joined Arabic (a lam-alef among them, and marks), Hebrew
    // with numbers and brackets, embedded Latin, and marks that steer the order.
    const char* const rightToLeft[] = {
        "مرحبا",        "سلام عليكم",         "لا إله",
        "مَرْحَبًا",        "שלום 123",           "abc (שלום) def",
        "(אבג) [x]",    "نوكا 2024",          "\u200fabc\u200e",
        "שָׁלוֹם",         "Nuka عربي!",         "كُتُبٌ مِنْ",
        "ﻻ ؟",          "a\u202bשלום\u202cb", "١٢٣ אבג",
        "טקסט: \"ok\"",
    };
    for (const char* text : rightToLeft) {
        std::printf("visual");
        for (char32_t c : engine::VisualOrder(engine::Utf8ToUtf32(text))) {
            std::printf(" %x", static_cast<unsigned>(c));
        }
        std::printf("\n");
    }
    // Long enough for more than one MD5 block, and one that ends right at a block's edge.
    std::printf("md5 long %02x%02x\n", engine::Md5Digest(std::string(1000, 'a'))[0],
                engine::Md5Digest(std::string(1000, 'a'))[15]);
    std::printf("md5 edge %02x%02x\n", engine::Md5Digest(std::string(56, 'b'))[0],
                engine::Md5Digest(std::string(64, 'c'))[15]);
    return 0;
}
