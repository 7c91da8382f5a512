/*
 * Turns logical-order text into display order with ICU, which works on UTF-16, so the text is
 * converted there and back. Letters are joined first, then reordered. If shaping, reordering or
 * the conversion back fails, the input is returned unchanged.
 */
#include "engine/platform/VisualOrder.h"

#include <unicode/ubidi.h>
#include <unicode/ushape.h>
#include <unicode/ustring.h>

#include <memory>

namespace engine {
namespace {

std::u16string ToUtf16(const std::u32string& text_) {
    // A code point takes at most two UTF-16 units, so this always has room.
    std::u16string out(text_.size() * 2, u'\0');
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strFromUTF32(out.data(), static_cast<int32_t>(out.size()), &length,
                   reinterpret_cast<const UChar32*>(text_.data()),
                   static_cast<int32_t>(text_.size()), &status);
    out.resize(U_SUCCESS(status) ? static_cast<size_t>(length) : 0);
    return out;
}

struct BidiDeleter {
    void operator()(UBiDi* bidi_) const { ubidi_close(bidi_); }
};

}  // namespace

std::u32string VisualOrder(const std::u32string& text_) {
    if (!HasRightToLeft(text_)) {
        return text_;
    }
    const std::u16string logical = ToUtf16(text_);
    const auto length = static_cast<int32_t>(logical.size());
    // Joined forms first, on the logical text, where each letter sees its neighbours.
    std::u16string shaped(logical.size() + 1, u'\0');
    UErrorCode status = U_ZERO_ERROR;
    const int32_t shapedLength =
        u_shapeArabic(logical.data(), length, shaped.data(), static_cast<int32_t>(shaped.size()),
                      U_SHAPE_LETTERS_SHAPE | U_SHAPE_TEXT_DIRECTION_LOGICAL, &status);
    if (U_FAILURE(status)) {
        return text_;
    }
    // Lam followed by alef joins into one character, so the text can shrink here.
    shaped.resize(static_cast<size_t>(shapedLength));
    std::unique_ptr<UBiDi, BidiDeleter> bidi(ubidi_open());
    std::u16string visual(shaped.size() + 1, u'\0');
    if (bidi != nullptr) {
        // The first strong letter sets the paragraph direction. bidi points into shaped, which
        // must stay unchanged until the reordered text is written.
        ubidi_setPara(bidi.get(), shaped.data(), shapedLength, UBIDI_DEFAULT_LTR, nullptr, &status);
    }
    const int32_t visualLength =
        bidi != nullptr
            ? ubidi_writeReordered(bidi.get(), visual.data(), static_cast<int32_t>(visual.size()),
                                   UBIDI_DO_MIRRORING | UBIDI_REMOVE_BIDI_CONTROLS, &status)
            : 0;
    // ICU calls do nothing once status holds a failure, so one check covers both steps.
    if (bidi == nullptr || U_FAILURE(status)) {
        return text_;
    }
    // UTF-32 never needs more units than UTF-16.
    std::u32string out(static_cast<size_t>(visualLength), U'\0');
    int32_t outLength = 0;
    u_strToUTF32(reinterpret_cast<UChar32*>(out.data()), static_cast<int32_t>(out.size()),
                 &outLength, visual.data(), visualLength, &status);
    if (U_FAILURE(status)) {
        return text_;
    }
    out.resize(static_cast<size_t>(outLength));
    return out;
}

}  // namespace engine
