#include "lumenfold/menus/LF_StoryCanvas.h"

#include <string>

#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "lumenfold/config/Globals.h"
#include "lumenfold/menus/InterpretedText.h"
#include "lumenfold/menus/StandInNames.h"
#include "lumenfold/menus/StoryManager.h"
#include "lumenfold/menus/TypingSimulator.h"

namespace lf {

std::string LF_StoryCanvas::Heading(int level_, const std::string& title_) {
    return "Chapter " + std::to_string(level_) + ":\n" + title_;
}

void LF_StoryCanvas::Start() {
    const int level = Globals::CurrentLevel;
    if (engine::Text* title = m_title.Get()) {
        title->SetText(Heading(level, StoryManager::GetLevelTitle(level - 1)));
    }
    TypingSimulator* typist = m_storyText.Get();
    if (typist == nullptr) {
        return;
    }
    std::string name;
    if (!FirstRegisteredName(name)) {
        name = StoryManager::UnnamedCaribou();
    }
    const std::string passage =
        InterpretedText::FillName(StoryManager::GetLevelText(level - 1), name);
    if (typist->m_text.empty()) {
        typist->m_text.push_back(passage);
    } else {
        typist->m_text[0] = passage;
    }
    typist->Reset();
}

void LF_StoryCanvas::Update() {
    if (engine::Input::GetButtonDown("Submit")) {
        Press();
    }
}

void LF_StoryCanvas::Press() {
    const uint64_t tick = engine::Time::TickCount();
    if (tick == m_pressTick) {
        return;
    }
    m_pressTick = tick;
    if (TypingSimulator* typist = m_storyText.Get()) {
        typist->EndLine();
    }
}

}  // namespace lf
