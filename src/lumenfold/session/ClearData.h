#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "lumenfold/config/SavedStateView.h"

namespace lf {

// Grants the starting how-to-play pages whenever its scene starts, and wipes every saved
// key on request, after which the game's own defaults are written.
class ClearData : public DataReset {
public:
    static inline bool m_openCredits = false;
    engine::Handle<engine::GameObject> m_credits;

    void Awake() override;

    // Every key of every app goes, then the starting table, pages and defaults come back.
    void ClearAllData() override;
    virtual void Defaults() {}

private:
    void StartingPrefs();
};

// This game's defaults: the endless record at its start and the first story level open.
class LF_ClearData : public ClearData {
public:
    void Defaults() override;
};

}  // namespace lf
