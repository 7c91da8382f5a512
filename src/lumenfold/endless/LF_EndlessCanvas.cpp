/*
 * Shows the story panel between boards and starts the next board from it. NewStory fills and opens
 * the panel, ShowCoins adds the season's pay, and StartGame runs the story's event and swaps the
 * story panel for the score panel.
 */
#include "lumenfold/endless/LF_EndlessCanvas.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Text.h"
#include "lumenfold/config/GameTexts.h"
#include "lumenfold/endless/EndlessData.h"
#include "lumenfold/endless/EndlessStoryGenerator.h"
#include "lumenfold/menus/TypingSimulator.h"
#include "lumenfold/shop/CoinAward.h"

namespace lf {

// Only the first enabling tells the opening story; without the flag, a later one would replace the
// story on show.
void LF_EndlessCanvas::OnEnable() {
    if (m_opened) {
        return;
    }
    m_opened = true;
    m_storyGenerator = engine::Runtime::Instance->FindObjectOfType<EndlessStoryGenerator>();
    NewStory(OpeningStory());
}

const std::string& LF_EndlessCanvas::OpeningStory() {
    return EndlessData::Get().Text("opening");
}

// Submit is handled only while the panel is visible, so a press during play does not reach it.
void LF_EndlessCanvas::Update() {
    const engine::GameObject* panel = m_storyPanel.Get();
    if (panel != nullptr && panel->ActiveInHierarchy()) {
        PressOnSubmit();
    }
}

void LF_EndlessCanvas::NewStory(const std::string& story_) {
    SetTitle(GameTexts::Get(m_titleKey));
    ShowCoins(0);  // a story told for another reason paid nothing
    m_shownStory = WithReaderName(story_);
    // Opened before the typist is handled, because the typist's active check below depends on its
    // panel being active.
    if (engine::GameObject* panel = m_storyPanel.Get()) {
        panel->SetActive(true);
    }
    if (TypingSimulator* typist = m_storyText.Get()) {
        Retype(*typist, m_shownStory);
        // A panel shown again does not start its typist again on its own.
        if (typist->IsActiveAndEnabled()) {
            typist->BeginTyping();
        }
    }
}

void LF_EndlessCanvas::ShowCoins(int coins_) {
    if (engine::Text* text = m_coinText.Get()) {
        text->SetText(CoinAward::EndlessLine(CoinAward::Rule(), coins_));
        // The line is hidden when nothing was paid.
        text->GetGameObject().SetActive(coins_ > 0);
    }
}

void LF_EndlessCanvas::StartGame() {
    if (EndlessStoryGenerator* generator = m_storyGenerator.Get()) {
        // A copy: an event may tell a new story and so replace the list it runs from.
        const std::vector<std::function<void()>> event = generator->m_currentEvent;
        for (const std::function<void()>& action : event) {
            // Calling an empty std::function throws, so unset entries are skipped.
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

}  // namespace lf
