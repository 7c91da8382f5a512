#pragma once

#include <vector>

#include "lumenfold/edit/EditedLevel.h"

namespace lf {

// Undo and redo over whole levels: a board is small, so each step keeps the level it left.
class EditHistory {
public:
    static constexpr size_t kMostSteps = 200;

    // Call before changing now_; a new change forgets what could be redone.
    void Record(const EditedLevel& now_);
    bool CanUndo() const { return !m_undo.empty(); }
    bool CanRedo() const { return !m_redo.empty(); }
    // Puts the level before the last change into now_; false when there is none.
    bool Undo(EditedLevel& now_);
    bool Redo(EditedLevel& now_);
    void Clear();

private:
    std::vector<EditedLevel> m_undo;
    std::vector<EditedLevel> m_redo;
};

}  // namespace lf
