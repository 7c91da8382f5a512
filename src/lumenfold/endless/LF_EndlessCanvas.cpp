#include "lumenfold/endless/LF_EndlessCanvas.h"

#include "engine/core/Input.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "lumenfold/endless/LF_EndlessStoryGenerator.h"
#include "lumenfold/menus/InterpretedText.h"
#include "lumenfold/menus/StandInNames.h"
#include "lumenfold/menus/StoryManager.h"
#include "lumenfold/menus/TypingSimulator.h"

namespace lf {

void LF_EndlessCanvas::OnEnable() {
    if (m_opened) {
        return;
    }
    m_opened = true;
    m_storyGenerator = engine::Runtime::Instance->FindObjectOfType<LF_EndlessStoryGenerator>();
    NewStory(kOpeningStory);
}

void LF_EndlessCanvas::Update() {
    const engine::GameObject* panel = m_storyPanel.Get();
    if (panel != nullptr && panel->ActiveInHierarchy() && engine::Input::GetButtonDown("Submit")) {
        Press();
    }
}

void LF_EndlessCanvas::NewStory(const std::string& story_) {
    if (engine::Text* title = m_title.Get()) {
        title->SetText(kTitle);
    }
    std::string name;
    if (!FirstRegisteredName(name)) {
        name = StoryManager::UnnamedCaribou();
    }
    m_shownStory = InterpretedText::FillName(story_, name);
    if (engine::GameObject* panel = m_storyPanel.Get()) {
        panel->SetActive(true);
    }
    if (TypingSimulator* typist = m_storyText.Get()) {
        if (typist->m_text.empty()) {
            typist->m_text.push_back(m_shownStory);
        } else {
            typist->m_text[0] = m_shownStory;
        }
        typist->Reset();
        // A panel shown again does not start its typist again on its own.
        if (typist->IsActiveAndEnabled()) {
            typist->BeginTyping();
        }
    }
}

void LF_EndlessCanvas::StartGame() {
    if (LF_EndlessStoryGenerator* generator = m_storyGenerator.Get()) {
        // A copy: an event may tell a new story and so replace the list it runs from.
        const std::vector<std::function<void()>> event = generator->m_currentEvent;
        for (const std::function<void()>& action : event) {
            if (action) {
                action();
            }
        }
    }
    if (engine::GameObject* panel = m_storyPanel.Get()) {
        panel->SetActive(false);
    }
    if (engine::GameObject* panel = m_scorePanel.Get()) {
        panel->SetActive(true);
    }
}

void LF_EndlessCanvas::Press() {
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
