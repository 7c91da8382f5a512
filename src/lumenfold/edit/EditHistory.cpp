/*
 * Keeps two stacks of whole levels; undo and redo each push the present level onto one and take
 * the newest from the other.
 */
#include "lumenfold/edit/EditHistory.h"

namespace lf {

void EditHistory::Record(const EditedLevel& now_) {
    m_undo.push_back(now_);
    // The oldest step goes first: a 201st record leaves 200.
    if (m_undo.size() > kMostSteps) {
        m_undo.erase(m_undo.begin());
    }
    m_redo.clear();
}

bool EditHistory::Undo(EditedLevel& now_) {
    if (m_undo.empty()) {
        return false;
    }
    m_redo.push_back(now_);
    now_ = m_undo.back();
    m_undo.pop_back();
    return true;
}

bool EditHistory::Redo(EditedLevel& now_) {
    if (m_redo.empty()) {
        return false;
    }
    m_undo.push_back(now_);
    now_ = m_redo.back();
    m_redo.pop_back();
    return true;
}

void EditHistory::Clear() {
    m_undo.clear();
    m_redo.clear();
}

}  // namespace lf
