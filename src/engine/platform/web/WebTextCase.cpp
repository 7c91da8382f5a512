#include <emscripten.h>

#include <cstdlib>

#include "engine/platform/TextCase.h"
#include "engine/ui/RichText.h"

// A page carries no ICU and its data: the browser's own Unicode tables answer instead (its
// case mappings, normalisation forms and property classes are the same Unicode's), and
// look-alikes come from ICU's own table, written out when the page is built.
namespace engine {
namespace {

// clang-format off
EM_JS(char*, PageText, (int what_, const char* text_), {
    const s = UTF8ToString(text_);
    // No backslash survives the trip into the page's script: '~' stands for one.
    const re = (pattern, flags) => new RegExp(pattern.split('~').join(String.fromCharCode(92)), flags);
    const ignorable = re('~p{Default_Ignorable_Code_Point}', 'gu');
    const letter = re('~p{L}', 'u');
    const mark = re('~p{M}', 'u');
    const letterOrDigit = re('[~p{L}~p{Nd}]', 'u');
    // ICU's look-alike table as scripts/web.sh wrote it, read once (code point in hex to text).
    if (Module.lumenfoldLookAlike === undefined) {
        try {
            Module.lumenfoldLookAlike = JSON.parse(FS.readFile('/game/lookalikes.json', { encoding: 'utf8' }));
        } catch (error) {
            err('lumenfold: the look-alike table is missing; the name filter sees through no disguised letters');
            Module.lumenfoldLookAlike = {};
        }
    }
    const lookAlike = Module.lumenfoldLookAlike;
    const skeleton = (t) => Array.from(t.normalize('NFD'))
        .map((c) => lookAlike[c.codePointAt(0).toString(16).toUpperCase()] || c).join('').normalize('NFD');
    // Case folding, one code point at a time: a whole string's lowering makes a final sigma.
    const fold = (t) => Array.from(t.normalize('NFKC'))
        .map((c) => c.toLowerCase().toUpperCase().toLowerCase()).join('').normalize('NFKC')
        .replace(ignorable, '');
    const key = (t) => fold(Array.from(skeleton(t).normalize('NFD'))
        .filter((c) => letterOrDigit.test(c)).join(''));
    let out = '';
    if (what_ === 0) {
        out = s.toLowerCase();
    } else if (what_ === 1) {
        let after = false;
        out = '1';
        for (const c of s.normalize('NFC')) {
            if (letter.test(c)) {
                after = true;
            } else if (!mark.test(c) || !after) {
                out = '0';
                break;
            }
        }
    } else if (what_ === 2) {
        const typed = Array.from(s.normalize('NFKC').replace(ignorable, ''))
            .map((c) => (c !== c.toLowerCase() && skeleton(c) === 'l') ? 'i' : c).join('');
        const first = key(fold(s));
        const second = key(typed);
        out = second === first ? first : first + String.fromCharCode(10) + second;
    } else {
        const up = s.toUpperCase();
        out = Array.from(up).length === 1 ? up : s;
    }
    const size = lengthBytesUTF8(out) + 1;
    const at = _malloc(size);
    stringToUTF8(out, at, size);
    return at;
});
// clang-format on

std::string Ask(int what_, std::string_view utf8_) {
    // Through our own decoder, so ill-formed input gives the same U+FFFD as the text drawing does.
    const std::string clean = Utf32ToUtf8(Utf8ToUtf32(utf8_));
    char* answer = PageText(what_, clean.c_str());
    std::string out(answer);
    std::free(answer);
    return out;
}

}  // namespace

std::string ToLowerText(std::string_view utf8_) {
    return Ask(0, utf8_);
}

bool IsLettersOnly(std::string_view utf8_) {
    return Ask(1, utf8_) == "1";
}

std::vector<std::string> LookAlikeKeys(std::string_view utf8_) {
    const std::string keys = Ask(2, utf8_);
    const size_t cut = keys.find('\n');
    if (cut == std::string::npos) {
        return {keys};
    }
    return {keys.substr(0, cut), keys.substr(cut + 1)};
}

char32_t ToUpperChar(char32_t c_) {
    const std::u32string upper = Utf8ToUtf32(Ask(3, Utf32ToUtf8(std::u32string(1, c_))));
    return upper.size() == 1 ? upper[0] : c_;
}

}  // namespace engine
