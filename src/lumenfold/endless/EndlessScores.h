#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "lumenfold/scores/HighScoreData.h"

namespace engine {
class Text;
}

namespace lf {

class HSController;
class EndlessManager;

// The endless run's score table: the same stored ranks as the main table, drawn as one
// text, the score taken from the endless manager, posted through the online score client.
class EndlessScores : public engine::Component {
public:
    engine::Handle<engine::Text> m_text;  // the three initials
    engine::Handle<engine::Text> m_text1;
    engine::Handle<engine::Text> m_text2;
    engine::Handle<engine::Text> m_localScoreText;
    engine::Handle<EndlessManager> m_manager;
    std::vector<HighScoreData> m_localScores;
    std::vector<HighScoreData> m_startingScores = StartingScores();
    engine::Handle<HSController> m_hSController;
    // Says, once the run is saved, that its score was not sent to the world table.
    engine::Handle<engine::Text> m_worldNote;
    // The entered row's colour in a table text that reads colour tags; alpha 0: no highlight
    // (and the text is plain).
    engine::Color m_yourColor = engine::Color::Clear();

    void Awake() override;
    void Start() override;

    // Enters the run's score under the three initials; posts it first.
    void SubmitScore();
    void PostHighScore();
    void GlobalHighScores();
    void RecordLocalScores();
    void ResetLocalScores();
    void ShowScores(bool global_);
    void ShowLocalHighScores();

    const std::string& Name() const { return m_name; }
    // The rank the last submitted score took, -1 when it made no rank.
    int EnteredRank() const { return m_enteredRank; }
    static std::vector<HighScoreData> StartingScores();

private:
    void ReadStored();
    int Score() const;

    std::string m_name;
    int m_enteredRank = -1;
};

}  // namespace lf
