/*
 * Pays coins for story wins and survived endless seasons, and builds the lines that announce them.
 * Amounts and wording come from one rule, read from shop.toml on first use and then kept in a
 * function-local store. The award calls change the balance and return what they paid, while the
 * Line calls only build text. CoinAwardLine pays nothing: it picks up the award already noted on
 * the LevelEndFlow above it, and OnEnable, Update and Show count the figure up over the following
 * frames.
 */
#include "lumenfold/shop/CoinAward.h"

#include <algorithm>
#include <optional>

#include "engine/core/Assets.h"
#include "engine/core/DataFile.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "lumenfold/config/Progress.h"
#include "lumenfold/play/GameManager.h"
#include "lumenfold/play/LevelEndFlow.h"
#include "lumenfold/shop/CurrencyCount.h"

namespace lf {
namespace {

struct RuleStore {
    bool m_loaded = false;
    CoinRule m_rule;
};

RuleStore& Store() {
    static RuleStore store;
    return store;
}

}  // namespace

// Reads the file on each call; Rule() is the kept copy. An absent key falls back to 0 or an empty
// line, the same values a missing file gives.
CoinRule CoinAward::ReadRule(const std::string& path_) {
    CoinRule rule;
    const std::optional<engine::DataFile> file = engine::DataFile::Load(path_);
    if (!file.has_value()) {
        return rule;  // no coins rather than made-up ones; Load said why
    }
    rule.m_firstWin = file->GetInt("coins.first_win", 0);
    rule.m_replayWin = file->GetInt("coins.replay_win", 0);
    rule.m_firstLine = file->GetString("coins.first_win_line", "");
    rule.m_replayLine = file->GetString("coins.replay_win_line", "");
    rule.m_endlessSeason = file->GetInt("coins.endless_season", 0);
    rule.m_endlessLine = file->GetString("coins.endless_season_line", "");
    return rule;
}

const CoinRule& CoinAward::Rule() {
    RuleStore& store = Store();
    if (!store.m_loaded) {
        // Set whatever the read gives, so a missing file is not tried again on each call. The
        // empty rule then stays until ResetStatics.
        store.m_loaded = true;
        store.m_rule = ReadRule(engine::DataPath("shop.toml"));
    }
    return store.m_rule;
}

// Overwrites the store in place, so a reference handed out by Rule() stays valid but reads as the
// empty rule until Rule() is called again.
void CoinAward::ResetStatics() {
    Store() = RuleStore();
}

int CoinAward::AwardWin(int level_, const CoinRule& rule_, bool* first_) {
    // On this path first_ is left unwritten, so a caller that reads it must give it a value
    // beforehand.
    if (level_ < 1 || level_ > kStoryLevels) {
        return 0;
    }
    // Must be read before MarkLevelWon below, or a first win would be paid as a replay.
    const bool first = !Progress::LevelWon(level_);
    const int coins = first ? rule_.m_firstWin : rule_.m_replayWin;
    Progress::MarkLevelWon(level_);
    CurrencyCount::AddCurrency(coins);
    if (first_ != nullptr) {
        *first_ = first;
    }
    return coins;
}

namespace {
// Replaces the first "{coins}" only, and a line without it comes back unchanged. With 25 coins,
// "You won {coins}" becomes "You won 25".
std::string WithCoins(std::string line_, int coins_) {
    if (coins_ <= 0) {
        return "";
    }
    const std::string token = "{coins}";
    if (const size_t at = line_.find(token); at != std::string::npos) {
        line_.replace(at, token.size(), std::to_string(coins_));
    }
    return line_;
}
}  // namespace

std::string CoinAward::Line(const CoinRule& rule_, int coins_, bool first_) {
    return WithCoins(first_ ? rule_.m_firstLine : rule_.m_replayLine, coins_);
}

// Whether the line is empty depends on the award, not on shown_, so a count starting at 0 still
// has its wording. shown_ is held between 0 and the award: for an award of 20, 25 reads as 20.
std::string CoinAward::Line(const CoinRule& rule_, int coins_, bool first_, int shown_) {
    if (coins_ <= 0) {
        return "";
    }
    std::string line = first_ ? rule_.m_firstLine : rule_.m_replayLine;
    const std::string token = "{coins}";
    if (const size_t at = line.find(token); at != std::string::npos) {
        line.replace(at, token.size(), std::to_string(std::clamp(shown_, 0, coins_)));
    }
    return line;
}

int CoinAward::AwardEndlessSeason(const CoinRule& rule_) {
    // A negative amount in the file pays 0 rather than taking coins away.
    const int coins = std::max(rule_.m_endlessSeason, 0);
    CurrencyCount::AddCurrency(coins);
    return coins;
}

std::string CoinAward::EndlessLine(const CoinRule& rule_, int coins_) {
    return WithCoins(rule_.m_endlessLine, coins_);
}

void CoinAwardLine::OnEnable() {
    if (!m_text.Get()) {
        m_text = GetGameObject().GetComponent<engine::Text>();
    }
    // Only a won level says coins: the panel may be shown for other reasons (a screenshot).
    m_lastAward = 0;
    m_first = false;
    m_counting = false;
    LevelEndFlow* canvas = GetGameObject().GetComponentInParent<LevelEndFlow>();
    // Without a paid win the award stays 0, and Show then writes an empty line.
    if (canvas != nullptr && GameManager::CurrentState() == GameState::WON && canvas->m_winPaid) {
        m_lastAward = canvas->m_winCoins;
        m_first = canvas->m_winCoinsFirst;
        // Counted once per win: back from the credits the line just says it.
        m_counting = !canvas->m_winCoinsCounted && m_lastAward > 0;
        canvas->m_winCoinsCounted = true;
    }
    m_elapsed = 0.0f;
    Show(m_counting ? 0 : m_lastAward);
}

void CoinAwardLine::Update() {
    if (!m_counting) {
        return;
    }
    m_elapsed += engine::Time::DeltaTime();
    // Share of the count that has passed, capped at 1. An award of 20 shows 10 after 0.25 of the
    // 0.5 seconds; the last step shows m_lastAward itself, so no rounding is left in the final
    // figure.
    const float done = std::min(m_elapsed / kCountSeconds, 1.0f);
    m_counting = done < 1.0f;
    Show(m_counting ? static_cast<int>(static_cast<float>(m_lastAward) * done) : m_lastAward);
}

void CoinAwardLine::Show(int shown_) {
    if (engine::Text* text = m_text.Get()) {
        text->SetText(CoinAward::Line(CoinAward::Rule(), m_lastAward, m_first, shown_));
    }
}

}  // namespace lf
