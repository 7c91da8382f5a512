/*
 * Decodes UTF-8 text and splits it into runs of one colour and size by reading inline tags.
 * ParseRichText decodes first, so tags are matched on code points, then tries each '<' as an
 * opening or closing tag and leaves it in the text if neither fits. StripRichText goes through the
 * same parse and joins the runs, so both agree on what counts as a tag. The two converters put
 * U+FFFD in place of bad input instead of failing. Nothing is remembered from one call to the
 * next.
 */
#include "engine/ui/RichText.h"

#include <charconv>
#include <cmath>

namespace engine {

namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr std::string_view kCloseColor = "</color>";
constexpr std::string_view kCloseSize = "</size>";

// at_ must not exceed text_.size(), because the unsigned subtraction would wrap and let the loop
// read past the end. The comparison is exact, so tags are case-sensitive.
bool Matches(std::u32string_view text_, size_t at_, std::string_view ascii_) {
    if (text_.size() - at_ < ascii_.size()) {
        return false;
    }
    for (size_t i = 0; i < ascii_.size(); ++i) {
        if (text_[at_ + i] != static_cast<char32_t>(static_cast<unsigned char>(ascii_[i]))) {
            return false;
        }
    }
    return true;
}

// Takes both letter cases. Returns -1 for anything else, since 0 is a real digit; ReadColorTag
// uses that to find where the digits end.
int HexValue(char32_t c_) {
    if (c_ >= U'0' && c_ <= U'9') {
        return static_cast<int>(c_ - U'0');
    }
    if (c_ >= U'a' && c_ <= U'f') {
        return static_cast<int>(c_ - U'a') + 10;
    }
    if (c_ >= U'A' && c_ <= U'F') {
        return static_cast<int>(c_ - U'A') + 10;
    }
    return -1;
}

// Length of a well-formed colour tag at at_, or 0.
size_t ReadColorTag(std::u32string_view text_, size_t at_, Color& color_) {
    constexpr std::string_view kOpen = "<color=#";
    if (!Matches(text_, at_, kOpen)) {
        return 0;
    }
    const size_t digits = at_ + kOpen.size();
    size_t end = digits;
    while (end < text_.size() && HexValue(text_[end]) >= 0) {
        ++end;
    }
    const size_t count = end - digits;
    // The digit run has to be exactly 6 or 8 long and stop at '>', so 7 digits or a tag cut off by
    // the end of the text is rejected with color_ untouched.
    if ((count != 6 && count != 8) || end >= text_.size() || text_[end] != U'>') {
        return 0;
    }
    // Alpha starts at 255 and keeps that value for 6 digits, as the loop then fills three bytes.
    // "FF" gives 15 * 16 + 15 = 255.
    int bytes[4] = {0, 0, 0, 255};
    for (size_t k = 0; k < count / 2; ++k) {
        bytes[k] = HexValue(text_[digits + 2 * k]) * 16 + HexValue(text_[digits + 2 * k + 1]);
    }
    color_ = Color::FromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
    // Counts the closing '>' too: "<color=#FF0000>" gives 8 + 6 + 1 = 15.
    return end + 1 - at_;
}

// Length of a well-formed size tag at at_, or 0. Only plain decimals: no sign, no exponent.
size_t ReadSizeTag(std::u32string_view text_, size_t at_, float& size_) {
    constexpr std::string_view kOpen = "<size=";
    if (!Matches(text_, at_, kOpen)) {
        return 0;
    }
    std::string number;
    int digitCount = 0;
    int dotCount = 0;
    size_t end = at_ + kOpen.size();
    for (; end < text_.size(); ++end) {
        const char32_t c = text_[end];
        if (c >= U'0' && c <= U'9') {
            ++digitCount;
        } else if (c == U'.') {
            ++dotCount;
        } else {
            break;
        }
        // The narrowing cast loses nothing, as only ASCII digits and dots get this far.
        number.push_back(static_cast<char>(c));
    }
    if (digitCount == 0 || dotCount > 1 || end >= text_.size() || text_[end] != U'>') {
        return 0;
    }
    float value = 0.0f;
    const auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    // A number too large for a float sets ec, so the tag stays literal instead of yielding an
    // unusable size. size_ is written only on success.
    if (ec != std::errc() || ptr != number.data() + number.size() || !std::isfinite(value)) {
        return 0;
    }
    size_ = value;
    return end + 1 - at_;
}

}  // namespace

std::vector<TextRun> ParseRichText(std::string_view utf8_, Color baseColor_, float baseSize_,
                                   bool richText_) {
    std::u32string text = Utf8ToUtf32(utf8_);
    std::vector<TextRun> runs;
    // Empty input gives no runs at all, even with richText_ false.
    if (text.empty()) {
        return runs;
    }
    if (!richText_) {
        runs.push_back({std::move(text), baseColor_, baseSize_});
        return runs;
    }

    // Separate stacks, so "</color>" always restores a colour even when tags interleave.
    std::vector<Color> colors{baseColor_};
    // The bottom entry is the base size and is never popped, so back() is valid throughout; the
    // same holds for colors.
    std::vector<float> sizes{baseSize_};
    size_t literalBegin = 0;
    size_t i = 0;
    // Emits the text from literalBegin up to end_ in the styles now on top of the stacks. It has
    // to run before a push or pop, or the text ahead of a tag would take the style that follows
    // it.
    auto flush = [&](size_t end_) {
        if (end_ == literalBegin) {
            return;
        }
        const std::u32string_view piece(text.data() + literalBegin, end_ - literalBegin);
        // Joins on equal style, not on tags: with base size 20, "a<size=20>b" comes back as the
        // single run "ab".
        if (runs.empty() || !(runs.back().m_color == colors.back()) ||
            runs.back().m_size != sizes.back()) {
            runs.push_back({std::u32string(piece), colors.back(), sizes.back()});
        } else {
            runs.back().m_text += piece;
        }
    };
    while (i < text.size()) {
        if (text[i] != U'<') {
            ++i;
            continue;
        }
        Color color;
        float size = 0.0f;
        size_t length = 0;
        if ((length = ReadColorTag(text, i, color)) != 0) {
            flush(i);
            colors.push_back(color);
        } else if ((length = ReadSizeTag(text, i, size)) != 0) {
            flush(i);
            sizes.push_back(size);
        } else if (colors.size() > 1 && Matches(text, i, kCloseColor)) {
            // Reached only with a colour tag still open. An extra "</color>" falls through to the
            // last branch and stays in the text.
            flush(i);
            colors.pop_back();
            length = kCloseColor.size();
        } else if (sizes.size() > 1 && Matches(text, i, kCloseSize)) {
            flush(i);
            sizes.pop_back();
            length = kCloseSize.size();
        } else {
            // Steps over the '<' alone and leaves literalBegin where it was, so a valid tag
            // further on is still found: in "<color=<size=20>" the first part stays as text and
            // the size tag applies.
            ++i;
            continue;
        }
        i += length;
        literalBegin = i;
    }
    // Emits the tail. Tags left open simply style the text to its end.
    flush(text.size());
    return runs;
}

std::string StripRichText(std::string_view utf8_) {
    std::u32string plain;
    // The base colour and size are placeholders, as only the text of the runs is used.
    for (const TextRun& run : ParseRichText(utf8_, Color::White(), 1.0f)) {
        plain += run.m_text;
    }
    return Utf32ToUtf8(plain);
}

std::u32string Utf8ToUtf32(std::string_view utf8_) {
    std::u32string out;
    // Enough for any input, since each code point pushed uses up at least one byte.
    out.reserve(utf8_.size());
    const size_t n = utf8_.size();
    size_t i = 0;
    while (i < n) {
        const auto b0 = static_cast<unsigned char>(utf8_[i]);
        if (b0 < 0x80) {
            out.push_back(b0);
            ++i;
            continue;
        }
        // The second byte's range also rules out overlongs, surrogates and values past U+10FFFF.
        int length = 0;
        char32_t cp = 0;
        unsigned char lo = 0x80;
        unsigned char hi = 0xBF;
        if (b0 >= 0xC2 && b0 <= 0xDF) {
            length = 2;
            cp = b0 & 0x1Fu;
        } else if (b0 >= 0xE0 && b0 <= 0xEF) {
            length = 3;
            cp = b0 & 0x0Fu;
            // E0 9F would encode a value below U+0800, which belongs in two bytes.
            lo = b0 == 0xE0 ? 0xA0 : 0x80;
            // ED A0 would start the surrogates at U+D800.
            hi = b0 == 0xED ? 0x9F : 0xBF;
        } else if (b0 >= 0xF0 && b0 <= 0xF4) {
            length = 4;
            cp = b0 & 0x07u;
            lo = b0 == 0xF0 ? 0x90 : 0x80;
            hi = b0 == 0xF4 ? 0x8F : 0xBF;
        } else {
            // Stray continuation bytes and leads that no valid sequence starts with are replaced
            // one by one.
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        size_t j = i + 1;
        bool valid = true;
        for (int k = 1; k < length; ++k, ++j) {
            const auto b = j < n ? static_cast<unsigned char>(utf8_[j]) : 0;
            // A failing byte is not consumed, as j stays on it and the outer loop reads it again
            // as a lead: E2 82 41 gives U+FFFD, then 'A'. Running out of input fails the same way.
            if (j >= n || b < (k == 1 ? lo : 0x80) || b > (k == 1 ? hi : 0xBF)) {
                valid = false;
                break;
            }
            // Each continuation byte adds six bits: C3 A9 gives 3 << 6 | 0x29 = 0xE9.
            cp = (cp << 6) | (b & 0x3Fu);
        }
        out.push_back(valid ? cp : kReplacement);
        i = j;
    }
    return out;
}

bool IsHiddenCharacter(char32_t c_) {
    static constexpr char32_t kRanges[][2] = {
        {0x00AD, 0x00AD},   {0x034F, 0x034F}, {0x061C, 0x061C},   {0x115F, 0x1160},
        {0x17B4, 0x17B5},   {0x180B, 0x180F}, {0x200B, 0x200F},   {0x202A, 0x202E},
        {0x2060, 0x206F},   {0x3164, 0x3164}, {0xFE00, 0xFE0F},   {0xFEFF, 0xFEFF},
        {0xFFA0, 0xFFA0},   {0xFFF0, 0xFFF8}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A},
        {0xE0000, 0xE0FFF},
    };
    for (const auto& range : kRanges) {
        // Both ends are inclusive; a lone code point is listed as a range with equal ends.
        if (c_ >= range[0] && c_ <= range[1]) {
            return true;
        }
    }
    return false;
}

std::string Utf32ToUtf8(std::u32string_view utf32_) {
    std::string out;
    out.reserve(utf32_.size());
    for (char32_t cp : utf32_) {
        // Replaced before the length is chosen, so the branches below see only encodable values
        // and the last one needs no upper check.
        if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            cp = kReplacement;
        }
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            // 0xE9 becomes C3 A9: 0xC0 | 3, then 0x80 | 0x29.
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

}  // namespace engine
