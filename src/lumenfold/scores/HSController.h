#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

namespace engine {
class Text;
}

namespace lf {

class HighScoreManager;

// The client of the online score server: posts a signed score and fetches the
// global table, each as one GET polled by the engine tick, so no frame waits.
class HSController : public engine::Component {
public:
    // Configuration, set at start from the settings (ScoreSettings); empty: no server. A server
    // with no secret takes the daily runs, which it checks itself, but no signed scores.
    static inline std::string m_secretKey;
    static inline std::string m_http;
    static inline const std::string m_addScoreScript = "/addscore.php?";
    static inline const std::string m_getScoreScript = "/display.php";

    // The game's path segment on the server.
    std::string m_game;
    engine::Handle<engine::Text> m_serverMessage;
    engine::Handle<HighScoreManager> m_highScoreManager;

    // Keeps the score in the store until the server has taken it, then sends what waits. With no
    // secret to sign it, nothing is kept or sent and the status line says so.
    void PostHighScore(const std::string& name_, int score_);
    void GetHighScores();
    // Sends the waiting scores oldest first, each until the server takes or refuses it;
    // stops at the first that cannot reach it (no network, server down, 5xx).
    engine::Routine SendQueued();
    engine::Routine GetScores();

    // Scores saved but not yet taken by the server, oldest first.
    struct QueuedScore {
        std::string m_name;
        int m_score = 0;
    };
    static std::vector<QueuedScore> Queued();

    void Start() override;

    // The full post address for a name and score (the digest mixes in the secret).
    std::string PostURL(const std::string& name_, int score_) const;
    const std::string& AddScoreURL() const { return m_addScoreURL; }
    const std::string& HighscoreURL() const { return m_highscoreURL; }
    static bool Configured() { return !m_http.empty(); }
    // Signed scores go to the world table only with the secret.
    static bool CanPost() { return Configured() && !m_secretKey.empty(); }

    static void ResetStatics();

private:
    void SetMessage(const std::string& message_);

    std::string m_addScoreURL;
    std::string m_highscoreURL;
};

}  // namespace lf
