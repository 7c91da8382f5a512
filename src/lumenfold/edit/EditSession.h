#pragma once

#include <memory>
#include <string>

#include "lumenfold/edit/EditHistory.h"
#include "lumenfold/edit/EditedLevel.h"
#include "lumenfold/edit/ProofRun.h"
#include "lumenfold/replay/LaunchRecord.h"

namespace lf {

class LaunchSource;

// What the editor keeps while the player tries a level out, so the editor opens again on the
// same board, history and proof: the game's scenes come and go around it.
class EditSession {
public:
    enum class Trial { None, Play, Watch };

    static EditSession& Instance();

    EditedLevel m_level;
    EditHistory m_history;
    int m_saved = -1;  // the index in MadeLevels it was opened from or kept at; -1 for none
    std::string m_name;
    // The proof of m_level as it is now: its launches, or "" while unproven.
    std::string m_proof;
    std::string m_provenCode;
    ProofRun m_run;

    // A change the player made: the history keeps the level before it.
    void Change(const EditedLevel& changed_);
    bool Proven() const { return !m_proof.empty() && m_provenCode == m_level.Code(); }
    int Par() const;

    // The editor's level played as the game plays a code: the save store untouched, and the
    // way out of the level back to the editor. Watch plays the proof's launches.
    // False, with nothing started, when the level cannot be played.
    bool StartTrial(Trial trial_);
    // Back in the editor: the store as it was before the trial.
    void EndTrial();
    Trial ActiveTrial() const { return m_trial; }
    // The launches a watched trial plays, from its first one again on each try; null for the
    // player's own.
    LaunchSource* NewTrialSource();

    static void ResetStatics();

private:
    Trial m_trial = Trial::None;
    std::unique_ptr<LaunchSource> m_source;
};

}  // namespace lf
