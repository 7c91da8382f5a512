#include "lumenfold/scores/HSController.h"

#include <memory>

#include "engine/platform/WebRequest.h"
#include "engine/ui/Text.h"
#include "lumenfold/config/GameTexts.h"
#include "lumenfold/scores/HighScoreManager.h"
#include "lumenfold/scores/Md5.h"

namespace lf {

void HSController::ResetStatics() {
    m_secretKey.clear();
    m_http.clear();
}

void HSController::PostHighScore(const std::string& name_, int score_) {
    StartRoutine(PostScores(name_, score_));
}

void HSController::GetHighScores() {
    StartRoutine(GetScores());
}

void HSController::SetMessage(const std::string& message_) {
    if (engine::Text* text = m_serverMessage.Get()) {
        text->SetText(message_);
    }
}

std::string HSController::PostURL(const std::string& name_, int score_) const {
    const std::string score = std::to_string(score_);
    const std::string hash = Md5::Md5Sum(name_ + score + m_secretKey);
    return m_http + m_game + m_addScoreScript + "name=" + engine::WebRequest::EscapeURL(name_) +
           "&score=" + score + "&hash=" + hash;
}

engine::Routine HSController::PostScores(std::string name_, int score_) {
    if (!Configured()) {
        co_return;  // nothing is sent anywhere; the score stays in the local table
    }
    m_addScoreURL = m_http + m_game + m_addScoreScript;
    std::shared_ptr<engine::WebRequest> post = engine::WebRequest::Get(PostURL(name_, score_));
    co_await engine::WaitForRequest(post);
    // The answer is not examined: a refused post leaves the score local only.
}

engine::Routine HSController::GetScores() {
    if (!Configured()) {
        SetMessage(GameTexts::Get("scores.not_set_up"));
        co_return;
    }
    SetMessage(GameTexts::Get("scores.loading"));
    m_highscoreURL = m_http + m_game + m_getScoreScript;
    std::shared_ptr<engine::WebRequest> fetch = engine::WebRequest::Get(m_highscoreURL);
    co_await engine::WaitForRequest(fetch);
    if (!fetch->Succeeded()) {
        SetMessage(GameTexts::Get("scores.fetch_error") + fetch->Error());
        co_return;
    }
    SetMessage("");
    // An answer that comes after the player went back to the local table is dropped; the next
    // visit to the world tab fetches anew.
    if (HighScoreManager* manager = m_highScoreManager.Get();
        manager != nullptr && manager->ShowsGlobal()) {
        manager->ShowGlobalHighScores(fetch->Text());
    }
}

}  // namespace lf
