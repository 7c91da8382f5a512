#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "lumenfold/play/LevelData.h"

namespace engine {
class Text;
}

namespace lf {

// Coins for winning a story level, more for the first win than for a replay, and for each
// endless season survived. The amounts and their lines come from data/shop.toml.
struct CoinRule {
    int m_firstWin = 0;
    int m_replayWin = 0;
    std::string m_firstLine;  // "{coins}" stands for the amount
    std::string m_replayLine;
    int m_endlessSeason = 0;
    std::string m_endlessLine;
};

class CoinAward {
public:
    // "won" + N holds 1 once story level N has paid its first-win coins.
    static constexpr int kStoryLevels = LevelData::kStoryLevelCount;

    static const CoinRule& Rule();
    static CoinRule ReadRule(const std::string& path_);
    static void ResetStatics();

    // Adds the coins for a win of story level level_ and returns them; outside the story
    // levels (endless play) nothing is paid.
    static int AwardWin(int level_, const CoinRule& rule_, bool* first_ = nullptr);
    // The win panel's line for that award; empty when nothing was paid. With shown_, the line
    // as it counts up: the award's wording with shown_ coins in it.
    static std::string Line(const CoinRule& rule_, int coins_, bool first_);
    static std::string Line(const CoinRule& rule_, int coins_, bool first_, int shown_);
    // Adds the coins for an endless season survived and returns them.
    static int AwardEndlessSeason(const CoinRule& rule_);
    // The endless story card's line for that award; empty when nothing was paid.
    static std::string EndlessLine(const CoinRule& rule_, int coins_);
};

// The coin line of a win panel: says what the win paid (the play overlay pays it once, when the
// panel first shows), each time the panel shows. The first time it counts up to the figure, so
// the player sees the coins come in.
class CoinAwardLine : public engine::Component {
public:
    static constexpr float kCountSeconds = 0.5f;

    engine::Handle<engine::Text> m_text;  // the object's own when unset
    int m_lastAward = 0;                  // the coins the line last said

    void OnEnable() override;
    void Update() override;

private:
    void Show(int shown_);

    bool m_first = false;
    bool m_counting = false;
    float m_elapsed = 0.0f;
};

}  // namespace lf
