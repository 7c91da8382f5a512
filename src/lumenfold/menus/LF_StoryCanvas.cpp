/*
 * Fills the chapter screen for the current level. On start the heading and passage are fetched by
 * level, the reader's name is put in, and the passage goes to the typist; after that Update only
 * handles the submit press.
 */
#include "lumenfold/menus/LF_StoryCanvas.h"

#include <string>

#include "lumenfold/config/GameTexts.h"
#include "lumenfold/config/Globals.h"
#include "lumenfold/menus/NameManager.h"
#include "lumenfold/menus/StoryManager.h"
#include "lumenfold/menus/TypingSimulator.h"

namespace lf {

std::string LF_StoryCanvas::Heading(int level_, const std::string& title_) {
    return GameTexts::Fill("menu.chapter_titled",
                           {{"number", std::to_string(level_)}, {"title", title_}});
}

void LF_StoryCanvas::Start() {
    // A chapter seen is past the first run: the naming is offered no more.
    NameManager::MarkAsked();
    const int level = Globals::CurrentLevel;
    // Levels count from 1, the story table from 0: level 5 is headed 5 but reads entry 4.
    SetTitle(Heading(level, StoryManager::GetLevelTitle(level - 1)));
    if (TypingSimulator* typist = m_storyText.Get()) {
        Retype(*typist, WithReaderName(StoryManager::GetLevelText(level - 1)));
    }
}

void LF_StoryCanvas::Update() {
    PressOnSubmit();
}

}  // namespace lf
