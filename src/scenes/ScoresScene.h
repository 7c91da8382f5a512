#pragma once

namespace engine {
class Runtime;
}

namespace scenes {

// Until the menus exist: a quiet winter screen that opens the score panel, on
// the name entry when a score is waiting (Globals::CurrentScore above 0), else
// on the table, with a button that opens the table again.
void BuildScoresScene(engine::Runtime& runtime_);

// A screen to give the family's caribou a name, checked by the word filter; it leads on into
// the first chapter or back where it was opened from (NameEntry::Leave).
void BuildNameEntryScene(engine::Runtime& runtime_);

}  // namespace scenes
