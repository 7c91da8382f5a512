#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "lumenfold/endless/StoryPiece.h"

namespace lf {

class LF_EndlessCanvas;
class EndlessManager;

// Tells what befell the family in the season just lived through: draws a piece that suits
// the season and the family, applies its family change and hands its text to the screen.
class EndlessStoryGenerator : public engine::Component {
public:
    std::vector<std::function<void()>> m_currentEvent;  // the event of the story last told
    std::vector<StoryPiece> m_storyPieces;

    void Awake() override;

    // After a won round, right after the season change.
    void AddStory();
    // Whether p_ may be told to m_'s family now; when it may, its family change is made.
    static bool TryPiece(const StoryPiece& p_, EndlessManager& m_);

    // The piece told last, -1 before any (or with no pieces).
    int LastPiece() const { return m_lastPiece; }
    // The screen the stories are told on, when there is one.
    LF_EndlessCanvas* Canvas() const;

private:
    static bool TryRemoval(const StoryPiece& p_, EndlessManager& m_);

    engine::Handle<EndlessManager> m_endlessManager;
    engine::Handle<LF_EndlessCanvas> m_endlessCanvas;
    int m_lastPiece = -1;
};

}  // namespace lf
