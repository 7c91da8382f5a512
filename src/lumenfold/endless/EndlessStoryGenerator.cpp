/*
 * Picks the story told after a season and applies what it does to the family. AddStory draws
 * pieces at random until TryPiece accepts one, then gives the text to the canvas and keeps the
 * event for the canvas's StartGame to run. TryPiece and TryRemoval both test and act: returning
 * true means the manager's family numbers have already changed where the piece calls for it.
 */
#include "lumenfold/endless/EndlessStoryGenerator.h"

#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "lumenfold/endless/EndlessManager.h"
#include "lumenfold/endless/LF_EndlessCanvas.h"

namespace lf {

void EndlessStoryGenerator::Awake() {
    engine::Runtime& runtime = *engine::Runtime::Instance;
    m_endlessManager = runtime.FindObjectOfType<EndlessManager>();
    m_endlessCanvas = runtime.FindObjectOfType<LF_EndlessCanvas>();
}

// Every test comes before the first change, so a refusal leaves the family untouched. A piece
// whose member is Player matches neither case and is refused.
bool EndlessStoryGenerator::TryRemoval(const StoryPiece& p_, EndlessManager& m_) {
    // The player is never the one who leaves.
    if (m_.m_familySize < 2) {
        return false;
    }
    if (p_.m_familyMember == FamilyMember::Mate && m_.m_hasMate) {
        --m_.m_familySize;
        m_.m_hasMate = false;
        m_.m_strength -= m_.m_mateStrength;
        return true;
    }
    if (p_.m_familyMember == FamilyMember::Baby && m_.m_children >= 1) {
        --m_.m_familySize;
        --m_.m_children;
        m_.m_strength -= m_.m_babyStrength;
        return true;
    }
    return false;
}

// Call it once for each story to be told, as a second accepted call would apply the family change
// again.
bool EndlessStoryGenerator::TryPiece(const StoryPiece& p_, EndlessManager& m_) {
    const auto season = static_cast<size_t>(m_.m_season);
    if (season >= p_.m_seasons.size() || !p_.m_seasons[season]) {
        return false;
    }
    // "The calves raced..." is never told to a family without two calves.
    if (m_.m_children < p_.m_needsChildren || (p_.m_needsMate && !m_.m_hasMate) ||
        m_.m_familySize < p_.m_needsFamilySize) {
        return false;
    }
    // A piece that neither adds nor removes anyone fits as it is; one that only removes fits if
    // that member is there to leave.
    if (!p_.m_addFamilyMember) {
        return !p_.m_removeFamilyMember || TryRemoval(p_, m_);
    }
    // In a full family a piece that can do both becomes a departure. With a limit of 6, six
    // members and two calves, a baby piece leaves five members and one calf. A piece that only
    // adds is refused.
    if (m_.m_familySize >= m_.m_maxFamilySize) {
        return p_.m_removeFamilyMember && TryRemoval(p_, m_);
    }
    if (p_.m_familyMember == FamilyMember::Mate && !m_.m_hasMate) {
        ++m_.m_familySize;
        m_.m_hasMate = true;
        m_.m_strength += m_.m_mateStrength;
        return true;
    }
    // A calf needs a mate in the family. When there is room but the joining fails, the piece is
    // refused without trying the removal.
    if (p_.m_familyMember == FamilyMember::Baby && m_.m_hasMate) {
        ++m_.m_familySize;
        ++m_.m_children;
        m_.m_strength += m_.m_babyStrength;
        return true;
    }
    return false;
}

LF_EndlessCanvas* EndlessStoryGenerator::Canvas() const {
    return m_endlessCanvas.Get();
}

void EndlessStoryGenerator::AddStory() {
    EndlessManager* manager = m_endlessManager.Get();
    if (manager == nullptr || m_storyPieces.empty()) {
        // Nothing to tell: the season's opening line again, and no event.
        m_lastPiece = -1;
        m_currentEvent.clear();
        if (LF_EndlessCanvas* canvas = m_endlessCanvas.Get()) {
            canvas->NewStory(LF_EndlessCanvas::OpeningStory());
        }
        return;
    }
    std::vector<int> candidates;
    candidates.reserve(m_storyPieces.size());
    for (int i = 0; i < static_cast<int>(m_storyPieces.size()); ++i) {
        candidates.push_back(i);
    }
    int told = -1;
    while (!candidates.empty()) {
        const int at = engine::Random::Range(0, static_cast<int>(candidates.size()));
        // Set before the test, so it still names the last piece drawn if every one is refused.
        told = candidates[static_cast<size_t>(at)];
        if (TryPiece(m_storyPieces[static_cast<size_t>(told)], *manager)) {
            break;
        }
        // A refused piece is not drawn again, so the loop ends after at most one try for each
        // piece.
        candidates.erase(candidates.begin() + at);
    }
    // Every piece refused: the last one drawn is told anyway, with no family change.
    m_lastPiece = told;
    const StoryPiece& piece = m_storyPieces[static_cast<size_t>(told)];
    if (LF_EndlessCanvas* canvas = m_endlessCanvas.Get()) {
        canvas->NewStory(piece.m_story);
    }
    m_currentEvent = piece.m_event;
}

}  // namespace lf
