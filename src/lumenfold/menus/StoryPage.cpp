/*
 * Passes the reader's press on to the typist and prepares the title and passage it shows. Press is
 * the single way in, so its once-a-tick check covers keys and controls alike.
 */
#include "lumenfold/menus/StoryPage.h"

#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiNavigation.h"
#include "lumenfold/menus/InterpretedText.h"
#include "lumenfold/menus/StandInNames.h"
#include "lumenfold/menus/StoryManager.h"
#include "lumenfold/menus/TypingSimulator.h"

namespace lf {

void StoryPage::Press() {
    const uint64_t tick = engine::Time::TickCount();
    // m_pressTick starts at UINT64_MAX, so a press on tick 0 still counts.
    if (tick == m_pressTick) {
        return;
    }
    m_pressTick = tick;
    if (TypingSimulator* typist = m_storyText.Get()) {
        typist->EndLine();
    }
}

void StoryPage::PressOnSubmit() {
    // With one switch the scan presses the card's own controls.
    if (engine::Input::GetButtonDown("Submit") && !engine::UiNavigation::Scanning()) {
        Press();
    }
}

void StoryPage::SetTitle(const std::string& title_) {
    if (engine::Text* title = m_title.Get()) {
        title->SetText(title_);
    }
}

std::string StoryPage::WithReaderName(const std::string& text_) {
    std::string name;
    if (!FirstRegisteredName(name)) {
        name = StoryManager::UnnamedCaribou();
    }
    return InterpretedText::FillName(text_, name);
}

// Replaces entry 0 alone; lines after it stay and would be typed next. Reset only rewinds, so the
// caller still has to start the typing.
void StoryPage::Retype(TypingSimulator& typist_, const std::string& text_) {
    if (typist_.m_text.empty()) {
        typist_.m_text.push_back(text_);
    } else {
        typist_.m_text[0] = text_;
    }
    typist_.Reset();
}

}  // namespace lf
