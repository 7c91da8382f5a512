/*
 * Keeps the ranked local table in memory, mirrors it to Progress, and draws either it or a table
 * parsed from the server's text into the same text columns. Start, OpenName, OpenTable and
 * SubmitScore go through EnsureStarted, so the table is loaded once, whichever runs first. A
 * submitted score is ranked, stored and shown before it goes to the HSController. m_yourIndex is
 * the row highlighted in the drawing at hand, while m_localEntry remembers the local rank through
 * a visit to the global table.
 */
#include "lumenfold/scores/HighScoreManager.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "lumenfold/config/Globals.h"
#include "lumenfold/config/Progress.h"
#include "lumenfold/scores/HSController.h"

namespace lf {
namespace {

// A handle that yields no text is skipped, so callers need no check for a text the scene leaves
// out.
void SetText(const engine::Handle<engine::Text>& text_, std::string value_) {
    if (engine::Text* text = text_.Get()) {
        text->SetText(std::move(value_));
    }
}

// Adds to the text that is already there, so a column must be emptied before its first row or the
// rows pile up below the last drawing.
void Append(const engine::Handle<engine::Text>& text_, const std::string& piece_) {
    if (engine::Text* text = text_.Get()) {
        text->m_text += piece_;
    }
}

std::string TextOf(const engine::Handle<engine::Text>& text_) {
    const engine::Text* text = text_.Get();
    return text != nullptr ? text->GetText() : std::string();
}

void Show(const engine::Handle<engine::GameObject>& object_, bool shown_) {
    if (engine::GameObject* object = object_.Get()) {
        object->SetActive(shown_);
    }
}

std::string HexByte(float component_) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    // Rounded, then clamped: 0.5 gives 128, written 80, and a component above 1 stays at FF
    // instead of indexing past the digits.
    const long value = std::clamp(std::lround(component_ * 255.0f), 0L, 255L);
    return {kHex[value >> 4], kHex[value & 0x0F]};
}

// A server score field: a whole decimal number that fits, spaces and a CR around it allowed.
bool ParseScore(std::string_view field_, int& out_) {
    while (!field_.empty() && (field_.front() == ' ' || field_.front() == '\r')) {
        field_.remove_prefix(1);
    }
    while (!field_.empty() && (field_.back() == ' ' || field_.back() == '\r')) {
        field_.remove_suffix(1);
    }
    const char* end = field_.data() + field_.size();
    // from_chars reports a number too big for int as an error, and the test on stop refuses text
    // after the digits: "12a" fails although 12 was read. out_ may therefore be changed even when
    // the result is false.
    const auto [stop, error] = std::from_chars(field_.data(), end, out_);
    return !field_.empty() && error == std::errc() && stop == end;
}

}  // namespace

// A tag needs "<" right before its name; a zero-width space there keeps it literal text.
std::string HighScoreManager::AsText(const std::string& name_) {
    std::string out;
    out.reserve(name_.size());
    for (const char c : name_) {
        out.push_back(c);
        if (c == '<') {
            out += "\u200B";
        }
    }
    return out;
}

std::string HighScoreManager::ColorTag(engine::Color c_) {
    return "<color=#" + HexByte(c_.r) + HexByte(c_.g) + HexByte(c_.b) + ">";
}

std::string HighScoreManager::ShownName(const std::string& name_) {
    // Most names are short plain ASCII and pass as they are.
    if (name_.size() <= kMaxShownName &&
        std::all_of(name_.begin(), name_.end(), [](char c_) { return c_ >= 0x20 && c_ < 0x7F; })) {
        return name_;
    }
    // Worked on in code points, so the limit counts characters rather than bytes and the cut
    // cannot fall inside a UTF-8 sequence.
    std::u32string kept;
    for (const char32_t c : engine::Utf8ToUtf32(name_)) {
        // Hidden characters too: tables from servers that still store them must not let one
        // name pose as another.
        const bool control = c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0x2028 || c == 0x2029 ||
                             engine::IsHiddenCharacter(c);
        if (!control) {
            kept.push_back(c);
        }
    }
    if (kept.size() > kMaxShownName) {
        // Eleven code points and the ellipsis make twelve, so a cut name just fills the limit and
        // shows that it was cut. A name of exactly twelve stays whole.
        kept.resize(kMaxShownName - 1);
        kept.push_back(U'\u2026');
    }
    return engine::Utf32ToUtf8(kept);
}

void HighScoreManager::Awake() {
    m_canvas = GetGameObject().GetComponent<engine::Canvas>();
}

void HighScoreManager::Start() {
    EnsureStarted();
}

void HighScoreManager::OnDestroy() {
    // Only the registered manager clears the pointer, so the end of another one leaves Instance as
    // it is.
    if (Instance == this) {
        Instance = nullptr;
    }
}

void HighScoreManager::EnsureStarted() {
    if (m_started) {
        return;
    }
    m_started = true;
    if (Progress::HasScores()) {
        m_localScores.clear();
        for (int r = 0; r < Globals::ScoreCount; ++r) {
            m_localScores.emplace_back(Progress::ScoreName(r), Progress::Score(r));
        }
    } else {
        ResetLocalScores();
    }
    // Written back at once, so that LowestScore, which reads the store, agrees with the rows in
    // memory.
    RecordLocalScores();
    ShowHighScores(true);
}

// Ranks count from 0, so the last is ScoreCount - 1. The value comes from Progress and not from
// m_localScores, so after a change it is current only once RecordLocalScores has run.
int HighScoreManager::LowestScore() const {
    return Progress::Score(Globals::ScoreCount - 1);
}

bool HighScoreManager::IsOpen() const {
    const engine::Canvas* canvas = m_canvas.Get();
    return canvas != nullptr && canvas->Enabled();
}

void HighScoreManager::OpenName() {
    EnsureStarted();
    if (engine::Canvas* canvas = m_canvas.Get()) {
        canvas->SetEnabled(true);
    }
    Show(m_nameEntry, true);
    Show(m_highScoreTable, false);
    // The stored initials are offered again, each in its own text. With none stored, the three
    // texts keep what they show.
    if (Progress::HasInitials()) {
        SetText(m_nameText, Progress::Initial(0));
        SetText(m_nameText1, Progress::Initial(1));
        SetText(m_nameText2, Progress::Initial(2));
    }
}

void HighScoreManager::ShowStatus(bool shown_) {
    const HSController* controller = m_hSController.Get();
    if (controller == nullptr) {
        return;
    }
    if (engine::Text* status = controller->m_serverMessage.Get()) {
        // Emptied on hiding, so an old message does not come back when the line is shown again.
        if (!shown_) {
            status->SetText("");
        }
        status->GetGameObject().SetActive(shown_);
    }
}

// Leaves m_yourIndex alone: SubmitScore sets it just before calling this, and the drawing at the
// end must still highlight that row.
void HighScoreManager::OpenTable() {
    EnsureStarted();
    m_showsGlobal = false;
    ShowStatus(false);
    if (engine::Canvas* canvas = m_canvas.Get()) {
        canvas->SetEnabled(true);
    }
    Show(m_highScoreTable, true);
    Show(m_nameEntry, false);
    // The button of the table on view is disabled and the other enabled, to match the local table
    // that each opening starts with.
    if (engine::Button* local = m_localButton.Get()) {
        local->SetInteractable(false);
    }
    if (engine::Button* global = m_globalButton.Get()) {
        global->SetInteractable(true);
    }
    ShowHighScores(true);
}

void HighScoreManager::Close() {
    // Both indexes are dropped, so the next opening highlights no row unless a new score is
    // submitted first.
    m_yourIndex = -1;
    m_localEntry = -1;
    m_showsGlobal = false;
    if (engine::Canvas* canvas = m_canvas.Get()) {
        canvas->SetEnabled(false);
    }
    Show(m_nameEntry, false);
    Show(m_highScoreTable, false);
    ClearColumns();
}

void HighScoreManager::ClearColumns() {
    SetText(m_scoreNumber, "");
    SetText(m_localName, "");
    SetText(m_localScore, "");
    if (m_twoColumns) {
        SetText(m_scoreNumber2, "");
        SetText(m_localName2, "");
        SetText(m_localScore2, "");
    }
}

void HighScoreManager::SubmitScore() {
    EnsureStarted();
    const std::string first = TextOf(m_nameText);
    const std::string second = TextOf(m_nameText1);
    const std::string third = TextOf(m_nameText2);
    m_name = first + second + third;
    // Stored one by one as well as joined in m_name, so OpenName can put each initial back in its
    // own text.
    Progress::SetInitial(0, first);
    Progress::SetInitial(1, second);
    Progress::SetInitial(2, third);

    const int score = Globals::CurrentScore;
    // Searches from the best rank down, and a tie goes above the older score: 500 entered into
    // 900, 500, 300 takes index 1 and pushes the old 500 to index 2. A score below all rows leaves
    // the table as it was.
    for (int r = 0; r < Globals::ScoreCount && r < static_cast<int>(m_localScores.size()); ++r) {
        if (score >= m_localScores[static_cast<size_t>(r)].m_score) {
            m_yourIndex = r;
            m_localEntry = r;
            m_localScores.insert(m_localScores.begin() + r, HighScoreData(m_name, score));
            // The insert made the list one longer, so the row pushed past the last rank is
            // dropped.
            if (m_localScores.size() > static_cast<size_t>(Globals::ScoreCount)) {
                m_localScores.erase(m_localScores.begin() + Globals::ScoreCount);
            }
            // Without this stop the lower rows would also match, and the same score would be
            // entered again and again.
            break;
        }
    }
    RecordLocalScores();
    OpenTable();
    // Comes last because OpenTable empties the status line and would wipe out a message set by the
    // post. The score is posted even when it took no local rank.
    PostHighScore();
}

void HighScoreManager::PostHighScore() {
    if (HSController* controller = m_hSController.Get()) {
        // The table just opened hides its status line; the word that nothing was sent shows.
        if (HSController::Configured() && !HSController::CanPost()) {
            ShowStatus(true);
        }
        controller->PostHighScore(m_name, Globals::CurrentScore);
    }
}

void HighScoreManager::GlobalHighScores() {
    // Emptied before the request, so the local rows do not stand there as the world table while
    // the answer is on its way.
    ClearColumns();
    if (HSController* controller = m_hSController.Get()) {
        controller->GetHighScores();
    }
}

void HighScoreManager::ShowGlobalHighScores(const std::string& scoreText_) {
    SetText(m_scoreNumber, "");
    SetText(m_localScore, "");
    m_globalScores.clear();
    m_entries.clear();
    // There is one field more than there are separators, and counting them first lets the vector
    // allocate once.
    m_entries.reserve(
        static_cast<size_t>(std::count_if(scoreText_.begin(), scoreText_.end(),
                                          [](char c_) { return c_ == '\t' || c_ == '\n'; })) +
        1);
    // Tabs and line feeds split alike, so the pairing below relies on exactly one tab in each
    // line.
    size_t start = 0;
    for (size_t i = 0; i < scoreText_.size(); ++i) {
        if (scoreText_[i] == '\t' || scoreText_[i] == '\n') {
            m_entries.emplace_back(scoreText_, start, i - start);
            start = i + 1;
        }
    }
    // Without a final line feed the text still ends a field.
    m_entries.emplace_back(scoreText_, start, scoreText_.size() - start);

    // Names sit at even places and scores at odd ones. "ANN\t90\nBOB\t70\n" splits into ANN, 90,
    // BOB, 70 and an empty tail, and the test on i + 1 passes over the tail because it has no
    // partner. An empty name ends the table.
    for (size_t i = 0; i + 1 < m_entries.size(); i += 2) {
        if (m_entries[i].empty()) {
            break;
        }
        int score = 0;
        // A pair whose score is not a number is left out; the pairs after it still count.
        if (ParseScore(m_entries[i + 1], score)) {
            m_globalScores.emplace_back(ShownName(m_entries[i]), score);
        }
    }
    // The rows do not tell which one is the player's, so none is highlighted. m_localEntry keeps
    // the local rank for the way back.
    m_yourIndex = -1;
    ShowHighScores(false);
}

// Undoes first * 1000 + second: 12345 gives 12 and 345, and 12007 gives 12 and 7, shown without
// leading zeros. This holds only while the second part stays within 0 to 999.
void HighScoreManager::SplitScore(int combined_) {
    m_combined = combined_;
    m_score = combined_ / 1000;
    m_score2 = combined_ % 1000;
}

std::string HighScoreManager::ScorePiece(int score_) {
    if (!m_splitScore) {
        return std::to_string(score_) + m_score1Label + "\n";
    }
    SplitScore(score_);
    return std::to_string(m_score) + m_score1Label + m_betweenSpace + std::to_string(m_score2) +
           m_score2Label + "\n";
}

void HighScoreManager::ShowHighScores(bool local_) {
    SetText(m_localName, "");
    SetText(m_scoreNumber, "");
    SetText(m_localScore, "");
    const std::vector<HighScoreData>& scores = local_ ? m_localScores : m_globalScores;
    const std::string open = ColorTag(m_yourColor);
    const std::string close = "</color>";

    // A short list (a server that sent fewer lines) leaves its rows empty.
    auto row = [&](int i_, bool highlight_, const engine::Handle<engine::Text>& rank_,
                   const engine::Handle<engine::Text>& name_,
                   const engine::Handle<engine::Text>& score_) {
        if (i_ >= static_cast<int>(scores.size())) {
            return;
        }
        const HighScoreData& entry = scores[static_cast<size_t>(i_)];
        const std::string before = highlight_ ? open : "";
        const std::string after = highlight_ ? close : "";
        // Each of the three texts gets one line feed per row, which keeps rank, name and score
        // level with each other.
        Append(rank_, before + std::to_string(i_ + 1) + ".\n" + after);
        // ShownName lets a "<" through and local names do not pass it here, so AsText is what
        // keeps either kind from opening a tag in the column.
        Append(name_, before + AsText(entry.m_name) + "\n" + after);
        Append(score_, before + ScorePiece(entry.m_score) + after);
    };

    if (!m_twoColumns) {
        // Runs to ScoreCount whatever the list holds, so further lines from a server are not
        // drawn.
        for (int i = 0; i < Globals::ScoreCount; ++i) {
            row(i, i == m_yourIndex, m_scoreNumber, m_localName, m_localScore);
        }
        return;
    }
    SetText(m_localName2, "");
    SetText(m_scoreNumber2, "");
    SetText(m_localScore2, "");
    // With 10 ranks half is 5: indexes 0 to 4 go left and 5 to 9 right, so i = 2 draws ranks 3 and
    // 8. The layout needs an even ScoreCount, as the division would drop the last rank of an odd
    // one.
    const int half = Globals::ScoreCount / 2;
    for (int i = 0; i < half; ++i) {
        const bool left = i == m_yourIndex;
        const bool right = !left && half + i == m_yourIndex;
        row(i, left, m_scoreNumber, m_localName, m_localScore);
        row(half + i, right, m_scoreNumber2, m_localName2, m_localScore2);
    }
}

void HighScoreManager::ShowScores(bool global_) {
    // Set before the request is made, so an answer finds the tab already marked as global.
    m_showsGlobal = global_;
    ShowStatus(global_);
    if (global_) {
        GlobalHighScores();
    } else {
        // Brings the highlight back after ShowGlobalHighScores has set m_yourIndex to -1.
        m_yourIndex = m_localEntry;
        ShowHighScores(true);
    }
}

// Copies row by row, so ranks beyond the end of a short list keep what the store already holds for
// them.
void HighScoreManager::RecordLocalScores() {
    for (int r = 0; r < Globals::ScoreCount && r < static_cast<int>(m_localScores.size()); ++r) {
        const HighScoreData& entry = m_localScores[static_cast<size_t>(r)];
        Progress::SetScore(r, entry.m_name, entry.m_score);
    }
}

// Fills memory and store together from m_startingScores. Nothing is redrawn here, so a table on
// view keeps its old rows until ShowHighScores runs.
void HighScoreManager::ResetLocalScores() {
    m_localScores.clear();
    for (int r = 0; r < Globals::ScoreCount && r < static_cast<int>(m_startingScores.size()); ++r) {
        const HighScoreData& entry = m_startingScores[static_cast<size_t>(r)];
        Progress::SetScore(r, entry.m_name, entry.m_score);
        m_localScores.push_back(entry);
    }
}

}  // namespace lf
