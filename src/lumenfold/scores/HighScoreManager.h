#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "lumenfold/scores/HighScoreData.h"

namespace engine {
class Button;
class Canvas;
class GameObject;
class Text;
}  // namespace engine

namespace lf {

class HSController;

// The local score table of the current game, its name-entry and table panels on
// the manager's own canvas, and the global table the score server sends. GameSet
// keeps one alive across scene loads; OpenTable() (or a HighScoreButton) shows it.
class HighScoreManager : public engine::Component {
public:
    static inline HighScoreManager* Instance = nullptr;

    bool m_splitScore = false;
    bool m_twoColumns = false;
    int m_yourIndex = -1;
    engine::Color m_yourColor = engine::Color::White();
    std::string m_score1Label;
    std::string m_score2Label;
    std::string m_betweenSpace;
    engine::Handle<engine::Text> m_nameText;
    engine::Handle<engine::Text> m_nameText1;
    engine::Handle<engine::Text> m_nameText2;
    engine::Handle<engine::Text> m_scoreNumber;
    engine::Handle<engine::Text> m_scoreNumber2;
    engine::Handle<engine::Text> m_localName;
    engine::Handle<engine::Text> m_localName2;
    engine::Handle<engine::Text> m_localScore;
    engine::Handle<engine::Text> m_localScore2;
    engine::Handle<engine::Button> m_localButton;
    engine::Handle<engine::Button> m_globalButton;
    engine::Handle<engine::GameObject> m_nameEntry;
    engine::Handle<engine::GameObject> m_highScoreTable;
    std::vector<HighScoreData> m_startingScores;
    std::vector<HighScoreData> m_localScores;
    std::vector<HighScoreData> m_globalScores;
    engine::Handle<HSController> m_hSController;
    std::vector<std::string> m_entries;
    engine::Handle<engine::Canvas> m_canvas;
    int m_combined = 0;
    int m_score = 0;
    int m_score2 = 0;

    // The stored score of the last rank.
    int LowestScore() const;
    void OpenName();
    void OpenTable();
    void Close();
    // Enters Globals::CurrentScore under the three initials, shows the table and posts it.
    virtual void SubmitScore();
    void PostHighScore();
    void GlobalHighScores();
    // The server's table text: "name\tscore\n" per line, best first.
    void ShowGlobalHighScores(const std::string& scoreText_);
    void ShowHighScores(bool local_);
    void ShowScores(bool global_);
    void RecordLocalScores();
    void ResetLocalScores();

    // The name last submitted.
    const std::string& Name() const { return m_name; }
    // The world table is the tab shown; the server's answer is drawn only then.
    bool ShowsGlobal() const { return m_showsGlobal; }
    bool IsOpen() const;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // A name from outside (the server) made safe to show: never markup, no control
    // characters, ill-formed UTF-8 as U+FFFD, cut to kMaxShownName code points.
    static std::string ShownName(const std::string& name_);
    static constexpr size_t kMaxShownName = 12;
    // name_ kept as text in a text that reads tags: a zero-width space after each "<".
    static std::string AsText(const std::string& name_);
    // The opening colour tag for c_ (alpha left out).
    static std::string ColorTag(engine::Color c_);

protected:
    std::string m_name;

private:
    void SplitScore(int combined_);
    // Reads or writes the stored table once, the first time the manager is used.
    void EnsureStarted();
    void ClearColumns();
    std::string ScorePiece(int score_);
    // The server's status line belongs to the world table; the local one hides it.
    void ShowStatus(bool shown_);

    bool m_started = false;
    bool m_showsGlobal = false;
    // The rank the last submitted score took in the local table, highlighted whenever that
    // table shows again until the panel closes; -1: none.
    int m_localEntry = -1;
};

}  // namespace lf
