/*
 * Carries one daily run from its start to the server's answer. Start decides whether the run
 * counts and, with a server configured, asks for a token; Finished keeps the result and the
 * record's text; Post then sends token, initials and record together. The token may arrive before
 * or after the run ends, so SendRun waits for it.
 */
#include "lumenfold/endless/DailyScore.h"

#include <sstream>

#include "engine/platform/WebRequest.h"
#include "engine/ui/Text.h"
#include "lumenfold/config/GameTexts.h"
#include "lumenfold/config/Progress.h"
#include "lumenfold/scores/HSController.h"

namespace lf {
namespace {

// The value of the line "name_ VALUE" in a server answer, or "".
std::string Field(const std::string& text_, const std::string& name_) {
    std::istringstream lines(text_);
    std::string line;
    while (std::getline(lines, line)) {
        // The space belongs to the match: "token" finds "token abc" but not "tokens 5".
        if (line.rfind(name_ + " ", 0) == 0) {
            return line.substr(name_.size() + 1);
        }
    }
    return "";
}

std::string FirstLine(const std::string& text_) {
    std::string line = text_.substr(0, text_.find('\n'));
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    return line;
}

}  // namespace

void DailyScore::Start() {
    m_counted = Progress::DailyDay() != m_day;
    Show(GameTexts::Get(m_counted ? "daily.counted" : "daily.practice"));
    if (m_counted && HSController::Configured()) {
        // Asked for now: a token is good for the day it was given on.
        m_tokenAsked = true;
        StartRoutine(FetchToken());
    }
}

engine::Routine DailyScore::FetchToken() {
    std::shared_ptr<engine::WebRequest> fetch =
        engine::WebRequest::Get(HSController::m_http + m_game + m_tokenScript);
    co_await engine::WaitForRequest(fetch);
    m_token = fetch->Succeeded() ? Field(fetch->Text(), "token") : "";
    if (m_token.empty()) {
        const std::string said = FirstLine(fetch->Text());
        // The reason kept for the player: a fixed text when the answer came without a token, else
        // the server's first line, else the request's own error.
        m_tokenProblem = fetch->Succeeded() ? GameTexts::Get("daily.no_token")
                         : said.empty()     ? fetch->Error()
                                            : said;
    }
    // Set on failure as well, or SendRun would wait forever.
    m_tokenDone = true;
}

void DailyScore::Finished(const LaunchRecord& record_, int year_, int season_) {
    // Practice runs stop here, so m_finished stays false and Post does nothing for them.
    if (!m_counted || m_finished) {
        return;
    }
    m_finished = true;
    Progress::SetDailyResult(m_day, year_, season_);
    m_record = FormatRecord(record_);
}

void DailyScore::Post(const std::string& initials_) {
    if (!m_finished || m_posted || !HSController::Configured()) {
        return;
    }
    // Not cleared on a refusal, so a run is sent once at most.
    m_posted = true;
    Show(GameTexts::Get("daily.posting"));
    StartRoutine(SendRun(initials_));
}

// Initials are taken by value because the routine outlives the call: a reference could dangle
// after the first wait.
engine::Routine DailyScore::SendRun(std::string initials_) {
    co_await engine::WaitUntil{[this] { return m_tokenDone || !m_tokenAsked; }};
    if (m_token.empty()) {
        Show(GameTexts::Fill("daily.refused", {{"reason", m_tokenProblem}}));
        co_return;
    }
    const std::string body =
        "lumenfold-run 2\ntoken " + m_token + "\ninitials " + initials_ + "\n" + m_record;
    std::shared_ptr<engine::WebRequest> post =
        engine::WebRequest::Post(HSController::m_http + m_game + m_runScript, body);
    co_await engine::WaitForRequest(post);
    if (post->Succeeded()) {
        Show(GameTexts::Fill("daily.verified", {{"when", Field(post->Text(), "reached")}}));
    } else {
        const std::string said = FirstLine(post->Text());
        Show(GameTexts::Fill("daily.refused", {{"reason", said.empty() ? post->Error() : said}}));
    }
}

void DailyScore::Show(const std::string& text_) {
    // Kept even when there is no text element to show it.
    m_shown = text_;
    if (engine::Text* line = m_line.Get()) {
        line->SetText(text_);
    }
}

}  // namespace lf
