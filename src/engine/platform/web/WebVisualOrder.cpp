#include <fribidi/fribidi.h>

#include <vector>

#include "engine/platform/VisualOrder.h"

// The page carries no ICU: FriBidi orders and joins right-to-left text as ICU's bidi and
// Arabic shaping do for the desktop, marks left before their letters as ICU leaves them.
namespace engine {
namespace {

// ICU draws Arabic's vowel marks in their presentation forms as well: the joined one where the
// letters on either side join each other (not across a lam-alef, and dammatan and kasratan have
// none), else the lone one. FriBidi leaves marks as they are.
void ShapeMarks(const FriBidiChar* logical_, const std::vector<FriBidiArabicProp>& joining_,
                std::vector<FriBidiChar>& text_) {
    const auto count = static_cast<int>(text_.size());
    for (int i = 0; i < count; ++i) {
        const FriBidiChar mark = logical_[i];
        if (mark < 0x064b || mark > 0x0652) {
            continue;
        }
        int before = i - 1;
        while (before >= 0 && FRIBIDI_IS_JOIN_SKIPPED(joining_[before])) {
            --before;
        }
        int after = i + 1;
        while (after < count && FRIBIDI_IS_JOIN_SKIPPED(joining_[after])) {
            ++after;
        }
        const FriBidiChar next = after < count ? logical_[after] : 0;
        const bool lamAlef = before >= 0 && logical_[before] == 0x0644 &&
                             (next == 0x0622 || next == 0x0623 || next == 0x0625 || next == 0x0627);
        const bool joined = before >= 0 && after < count &&
                            (joining_[before] & FRIBIDI_MASK_JOINS_LEFT) != 0 &&
                            (joining_[after] & FRIBIDI_MASK_JOINS_RIGHT) != 0 && mark != 0x064c &&
                            mark != 0x064d && !lamAlef;
        text_[i] = 0xfe70 + 2 * (mark - 0x064b) + (joined ? 1 : 0);
    }
}

}  // namespace

std::u32string VisualOrder(const std::u32string& text_) {
    if (!HasRightToLeft(text_)) {
        return text_;
    }
    const auto length = static_cast<FriBidiStrIndex>(text_.size());
    const auto* logical = reinterpret_cast<const FriBidiChar*>(text_.data());
    std::vector<FriBidiCharType> types(text_.size());
    std::vector<FriBidiBracketType> brackets(text_.size());
    std::vector<FriBidiLevel> levels(text_.size());
    std::vector<FriBidiArabicProp> joining(text_.size());
    fribidi_get_bidi_types(logical, length, types.data());
    fribidi_get_bracket_types(logical, length, types.data(), brackets.data());
    // Left to right unless the first strong letter says otherwise.
    FriBidiParType direction = FRIBIDI_PAR_ON;
    if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), length, &direction,
                                            levels.data()) == 0) {
        return text_;
    }
    fribidi_get_joining_types(logical, length, joining.data());
    fribidi_join_arabic(types.data(), length, levels.data(), joining.data());
    std::vector<FriBidiChar> visual(logical, logical + length);
    const FriBidiFlags flags =
        FRIBIDI_FLAG_SHAPE_MIRRORING | FRIBIDI_FLAG_SHAPE_ARAB_PRES | FRIBIDI_FLAG_SHAPE_ARAB_LIGA;
    fribidi_shape(flags, levels.data(), length, joining.data(), visual.data());
    ShapeMarks(logical, joining, visual);
    if (fribidi_reorder_line(flags, types.data(), length, 0, direction, levels.data(),
                             visual.data(), nullptr) == 0) {
        return text_;
    }
    std::u32string out;
    out.reserve(visual.size());
    for (FriBidiChar cp : visual) {
        // Bidi controls, and the second letter of a ligature, are not drawn.
        if (cp == FRIBIDI_CHAR_FILL || (cp >= 0x202a && cp <= 0x202e) ||
            (cp >= 0x2066 && cp <= 0x2069) || cp == 0x200e || cp == 0x200f || cp == 0x061c) {
            continue;
        }
        out.push_back(static_cast<char32_t>(cp));
    }
    return out;
}

}  // namespace engine
