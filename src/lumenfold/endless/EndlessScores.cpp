/*
 * Shows the local score table for an endless run and enters the run's score in it. Awake reads the
 * stored ranks, Start finds the score client and the manager and draws the table, and SubmitScore
 * posts the score, places it and saves the result. The ranks are shared with the main table, so a
 * save goes both to Progress and to the copy HighScoreManager holds.
 */
#include "lumenfold/endless/EndlessScores.h"

#include "engine/core/Runtime.h"
#include "engine/ui/Text.h"
#include "lumenfold/config/GameTexts.h"
#include "lumenfold/config/Globals.h"
#include "lumenfold/config/Progress.h"
#include "lumenfold/endless/DailyScore.h"
#include "lumenfold/endless/EndlessManager.h"
#include "lumenfold/scores/HSController.h"
#include "lumenfold/scores/HighScoreManager.h"

namespace lf {
namespace {

std::string TextOf(const engine::Handle<engine::Text>& text_) {
    const engine::Text* text = text_.Get();
    return text != nullptr ? text->GetText() : std::string();
}

}  // namespace

// Listed best first, the order SubmitScore's search for a rank relies on.
std::vector<HighScoreData> EndlessScores::StartingScores() {
    return {{"ZOR", 10}, {"QAL", 9}, {"VUX", 8}, {"OBB", 7}, {"YIP", 6},
            {"ZOR", 5},  {"QAL", 4}, {"VUX", 3}, {"OBB", 2}, {"YIP", 1}};
}

// Leaves exactly Globals::ScoreCount entries, which SubmitScore needs because it indexes the table
// without checking its size.
void EndlessScores::ReadStored() {
    m_localScores.clear();
    for (int r = 0; r < Globals::ScoreCount; ++r) {
        m_localScores.emplace_back(Progress::ScoreName(r), Progress::Score(r));
    }
}

void EndlessScores::Awake() {
    ReadStored();
}

void EndlessScores::Start() {
    engine::Runtime& runtime = *engine::Runtime::Instance;
    // Handles that are already set are kept; the scene is searched only for the ones left empty.
    if (!m_hSController) {
        m_hSController = runtime.FindObjectOfType<HSController>();
    }
    if (!m_manager) {
        m_manager = runtime.FindObjectOfType<EndlessManager>();
    }
    ShowLocalHighScores();
}

int EndlessScores::Score() const {
    const EndlessManager* manager = m_manager.Get();
    return manager != nullptr ? manager->m_score : 0;
}

void EndlessScores::ShowLocalHighScores() {
    engine::Text* text = m_localScoreText.Get();
    if (text == nullptr) {
        return;
    }
    // One flag decides both how names are treated and whether a row is coloured, so a plain text
    // gets neither tags nor altered names.
    const bool tagged = m_yourColor.a > 0.0f;
    std::string table;
    for (int r = 0; r < Globals::ScoreCount && r < static_cast<int>(m_localScores.size()); ++r) {
        const HighScoreData& entry = m_localScores[static_cast<size_t>(r)];
        // Names come from the store, which the server's names never reach, but a tag in one
        // must not restyle the table.
        std::string name = HighScoreManager::ShownName(entry.m_name);
        if (tagged) {
            name = HighScoreManager::AsText(name);
        }
        const std::string line = name + " " + std::to_string(entry.m_score);
        // m_enteredRank is -1 until a score makes the table, so no row is highlighted before that.
        table += tagged && r == m_enteredRank
                     ? HighScoreManager::ColorTag(m_yourColor) + line + "</color>\n"
                     : line + "\n";
    }
    text->SetText(table);
}

void EndlessScores::SubmitScore() {
    // Must be joined first, since both the world post and the daily post below send m_name.
    m_name = TextOf(m_text) + TextOf(m_text1) + TextOf(m_text2);
    PostHighScore();
    if (DailyScore* daily = engine::Runtime::Instance->FindObjectOfType<DailyScore>()) {
        daily->Post(m_name);
    }
    // The main table may have written the store since this scene began.
    ReadStored();
    const int score = Score();
    m_enteredRank = -1;
    for (int r = 0; r < Globals::ScoreCount; ++r) {
        // An equal score goes above the older one: with 10, 9, 8 stored, a new 9 takes index 1 and
        // the old 9 moves to index 2.
        if (score >= m_localScores[static_cast<size_t>(r)].m_score) {
            m_localScores.insert(m_localScores.begin() + r, HighScoreData(m_name, score));
            // The insert made the table one entry too long; this drops the lowest, now at index
            // ScoreCount.
            m_localScores.erase(m_localScores.begin() + Globals::ScoreCount);
            m_enteredRank = r;
            // Without the break the same score would be entered again at the ranks below.
            break;
        }
    }
    RecordLocalScores();
    ShowLocalHighScores();
}

// The note appears only when online scores are set up but cannot be posted; with none configured,
// nothing is said.
void EndlessScores::PostHighScore() {
    if (HSController::Configured() && !HSController::CanPost()) {
        if (engine::Text* note = m_worldNote.Get()) {
            note->SetText(GameTexts::Get("scores.not_sent"));
        }
    }
    if (HSController* controller = m_hSController.Get()) {
        controller->PostHighScore(m_name, Score());
    }
}

void EndlessScores::GlobalHighScores() {
    if (HSController* controller = m_hSController.Get()) {
        controller->GetHighScores();
    }
}

void EndlessScores::RecordLocalScores() {
    // Bounded by the table's size as well, so a shorter table leaves the lower stored ranks as
    // they were.
    for (int r = 0; r < Globals::ScoreCount && r < static_cast<int>(m_localScores.size()); ++r) {
        const HighScoreData& entry = m_localScores[static_cast<size_t>(r)];
        Progress::SetScore(r, entry.m_name, entry.m_score);
    }
    // The main table lives on across scenes with the table it read; left stale, its next
    // entry would write over this one.
    if (HighScoreManager* main = HighScoreManager::Instance) {
        main->m_localScores = m_localScores;
    }
}

// Saves the starting table but does not redraw it; the new rows appear with the next
// ShowLocalHighScores.
void EndlessScores::ResetLocalScores() {
    m_localScores.clear();
    for (int r = 0; r < Globals::ScoreCount && r < static_cast<int>(m_startingScores.size()); ++r) {
        m_localScores.push_back(m_startingScores[static_cast<size_t>(r)]);
    }
    RecordLocalScores();
}

void EndlessScores::ShowScores(bool global_) {
    if (global_) {
        GlobalHighScores();
    } else {
        ShowLocalHighScores();
    }
}

}  // namespace lf
