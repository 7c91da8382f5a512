/*
 * Reads the first letter of a text, steps it up or down and writes it back.
 */
#include "lumenfold/scores/NameButton.h"

#include "engine/platform/TextCase.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"

namespace lf {

void NameButton::ChangeLetter() {
    engine::Text* text = m_text.Get();
    if (text == nullptr) {
        return;
    }
    const std::u32string letters = engine::Utf8ToUtf32(text->GetText());
    // An empty letter steps as a space would.
    const char32_t c = letters.empty() ? U' ' : engine::ToUpperChar(letters.front());
    // The space links both ends: upwards Z gives space and space gives A, downwards A gives space
    // and space gives Z. A lower-case b counts as B and steps up to C.
    char32_t next = 0;
    if (!m_decrease) {
        next = c == U' ' ? U'A' : c == U'Z' ? U' ' : c + 1;
    } else {
        next = c == U' ' ? U'Z' : c == U'A' ? U' ' : c - 1;
    }
    m_char = next;
    text->SetText(engine::Utf32ToUtf8(std::u32string(1, next)));
}

}  // namespace lf
