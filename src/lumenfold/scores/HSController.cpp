#include "lumenfold/scores/HSController.h"

#include <algorithm>
#include <memory>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/platform/WebRequest.h"
#include "engine/ui/Text.h"
#include "lumenfold/config/GameTexts.h"
#include "lumenfold/config/PrefManager.h"
#include "lumenfold/scores/HighScoreManager.h"
#include "lumenfold/scores/Md5.h"

namespace lf {
namespace {

// The waiting scores live in the store, so a run played offline is sent after a restart.
constexpr const char* kQueueCount = "ScoreQueueCount";
constexpr const char* kQueueName = "ScoreQueueName";
constexpr const char* kQueueScore = "ScoreQueueScore";
// Set while the first waiting score may have reached the server unanswered (the game closed
// or the line dropped mid-post); the world table then tells whether it arrived.
constexpr const char* kQueueUnsure = "ScoreQueueUnsure";
// Weeks of play offline; past it the oldest waiting score gives way.
constexpr size_t kMaxQueued = 100;

// The post on the wire, shared by every controller: one sender at a time, so a score is
// never in two posts at once.
std::shared_ptr<engine::WebRequest> g_sending;

void WriteQueue(const std::vector<HSController::QueuedScore>& queue_) {
    const int old = PrefManager::GetInt(kQueueCount);
    for (size_t i = 0; i < queue_.size(); ++i) {
        PrefManager::SetString(kQueueName + std::to_string(i), queue_[i].m_name);
        PrefManager::SetInt(kQueueScore + std::to_string(i), queue_[i].m_score);
    }
    for (int i = static_cast<int>(queue_.size()); i < old; ++i) {
        PrefManager::ClearPref(kQueueName + std::to_string(i));
        PrefManager::ClearPref(kQueueScore + std::to_string(i));
    }
    PrefManager::SetInt(kQueueCount, static_cast<int>(queue_.size()));
}

// Takes the sent score off the front; later saves only ever append.
void DropFront(const HSController::QueuedScore& sent_) {
    std::vector<HSController::QueuedScore> queue = HSController::Queued();
    if (!queue.empty() && queue.front().m_name == sent_.m_name &&
        queue.front().m_score == sent_.m_score) {
        queue.erase(queue.begin());
        WriteQueue(queue);
    }
    PrefManager::SetInt(kQueueUnsure, 0);
}

// True when the server's table text holds a line for this name and score.
bool InTable(const std::string& table_, const HSController::QueuedScore& score_) {
    const std::string line = score_.m_name + "\t" + std::to_string(score_.m_score);
    size_t at = 0;
    while (at < table_.size()) {
        size_t end = table_.find('\n', at);
        if (end == std::string::npos) {
            end = table_.size();
        }
        std::string_view row(table_.data() + at, end - at);
        if (!row.empty() && row.back() == '\r') {
            row.remove_suffix(1);
        }
        if (row == line) {
            return true;
        }
        at = end + 1;
    }
    return false;
}

}  // namespace

void HSController::ResetStatics() {
    m_secretKey.clear();
    m_http.clear();
    g_sending.reset();
}

std::vector<HSController::QueuedScore> HSController::Queued() {
    std::vector<QueuedScore> queue;
    const int count = std::min(PrefManager::GetInt(kQueueCount), static_cast<int>(kMaxQueued));
    for (int i = 0; i < count; ++i) {
        queue.push_back({PrefManager::GetString(kQueueName + std::to_string(i)),
                         PrefManager::GetInt(kQueueScore + std::to_string(i))});
    }
    return queue;
}

void HSController::Start() {
    if (CanPost() && !Queued().empty()) {
        StartRoutine(SendQueued());
    }
}

void HSController::PostHighScore(const std::string& name_, int score_) {
    if (!Configured()) {
        return;  // nothing is sent anywhere; the score stays in the local table
    }
    if (!CanPost()) {
        SetMessage(GameTexts::Get("scores.not_sent"));
        return;
    }
    std::vector<QueuedScore> queue = Queued();
    queue.push_back({name_, score_});
    if (queue.size() > kMaxQueued) {
        queue.erase(queue.begin());
    }
    WriteQueue(queue);
    StartRoutine(SendQueued());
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
    // The digest covers the unescaped name, the score and the key, in that order and without
    // separators, so "ANN" with 50 starts the digested text as "ANN50". Escaping applies only to
    // the name in the address.
    const std::string hash = Md5::Md5Sum(name_ + score + m_secretKey);
    return m_http + m_game + m_addScoreScript + "name=" + engine::WebRequest::EscapeURL(name_) +
           "&score=" + score + "&hash=" + hash;
}

engine::Routine HSController::SendQueued() {
    while (CanPost()) {
        if (g_sending && !g_sending->IsDone()) {
            co_return;  // the sender on the wire takes this score after its own
        }
        const std::vector<QueuedScore> queue = Queued();
        if (queue.empty()) {
            co_return;
        }
        const QueuedScore& next = queue.front();
        if (PrefManager::GetInt(kQueueUnsure) != 0) {
            // Sent before but never answered: in the table means it arrived. One outside the
            // best ten cannot be told apart and goes again.
            std::shared_ptr<engine::WebRequest> fetch =
                engine::WebRequest::Get(m_http + m_game + m_getScoreScript);
            g_sending = fetch;
            co_await engine::WaitForRequest(fetch);
            if (g_sending == fetch) {
                g_sending.reset();
            }
            if (!fetch->Succeeded()) {
                co_return;
            }
            if (InTable(fetch->Text(), next)) {
                DropFront(next);
                continue;
            }
        }
        m_addScoreURL = m_http + m_game + m_addScoreScript;
        std::shared_ptr<engine::WebRequest> post =
            engine::WebRequest::Get(PostURL(next.m_name, next.m_score));
        g_sending = post;
        PrefManager::SetInt(kQueueUnsure, 1);
        co_await engine::WaitForRequest(post);
        if (g_sending == post) {
            g_sending.reset();
        }
        const long code = post->ResponseCode();
        // Only a server that answered, and not a gateway that gave up waiting, says for sure.
        if (code != 0 && code != 502 && code != 504) {
            PrefManager::SetInt(kQueueUnsure, 0);
        }
        if (post->Succeeded()) {
            DropFront(next);
        } else if (code >= 400 && code < 500 && code != 408 && code != 429) {
            // Sending it again would be refused again; a busy or slow answer is not a refusal.
            engine::LogWarning("the score server refused the score " +
                               std::to_string(next.m_score) + " (" + post->Error() +
                               "); it stays in the local table only");
            DropFront(next);
        } else {
            co_return;  // kept for the next start or the next answer the server gives
        }
    }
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
    SetMessage(CanPost() ? "" : GameTexts::Get("scores.not_sent"));
    // The server is back: what waited goes now.
    if (CanPost() && !Queued().empty()) {
        StartRoutine(SendQueued());
    }
    // An answer that comes after the player went back to the local table is dropped; the next
    // visit to the world tab fetches anew.
    if (HighScoreManager* manager = m_highScoreManager.Get();
        manager != nullptr && manager->ShowsGlobal()) {
        manager->ShowGlobalHighScores(fetch->Text());
    }
}

}  // namespace lf
