#pragma once

#include "engine/core/Component.h"

namespace lf {

// A component that shows saved progress. A data reset tells every one in view to show the
// cleared state at once; one out of view reads the store again when it is next shown.
class SavedStateView : public engine::Component {
public:
    virtual void OnDataCleared() = 0;
};

// Wipes every saved key on request, after which the game's own defaults are written; the
// settings menu finds it by this face.
class DataReset : public engine::Component {
public:
    virtual void ClearAllData() = 0;
};

}  // namespace lf
