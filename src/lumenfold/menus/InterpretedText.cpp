/*
 * Puts the first registered player name into a story text once, at start, and hands the result to
 * the text element on the same object.
 */
#include "lumenfold/menus/InterpretedText.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "lumenfold/menus/StandInNames.h"

namespace lf {

void InterpretedText::Awake() {
    m_textField = GetGameObject().GetComponent<engine::Text>();
}

void InterpretedText::Interpret() {
    std::string name;
    if (!FirstRegisteredName(name)) {
        return;
    }
    m_text = FillName(std::move(m_text), name);
    if (engine::Text* field = m_textField.Get()) {
        field->SetText(m_text);
    }
}

std::string InterpretedText::FillName(std::string text_, const std::string& name_) {
    const std::string token = kNameToken;
    // Searching on after the put-in name, so a name holding the token cannot loop.
    for (size_t at = text_.find(token); at != std::string::npos;
         at = text_.find(token, at + name_.size())) {
        text_.replace(at, token.size(), name_);
    }
    return text_;
}

}  // namespace lf
