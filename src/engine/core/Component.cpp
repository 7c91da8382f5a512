#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace engine {

Component::~Component() = default;

Transform& Component::GetTransform() const {
    return m_owner->GetTransform();
}

void Component::SetEnabled(bool enabled_) {
    if (m_enabledSelf == enabled_) {
        return;
    }
    m_enabledSelf = enabled_;
    if (m_owner == nullptr || m_destroying || !m_awakeDone || !m_owner->ActiveInHierarchy()) {
        return;
    }
    if (enabled_ && !m_enableNotified) {
        m_enableNotified = true;
        OnEnable();
    } else if (!enabled_ && m_enableNotified) {
        m_enableNotified = false;
        OnDisable();
    }
}

bool Component::IsActiveAndEnabled() const {
    return m_enabledSelf && !m_destroying && m_owner != nullptr && m_owner->ActiveInHierarchy();
}

RoutineHandle Component::StartRoutine(Routine routine_) {
    if (!routine_.Valid() || m_destroying) {
        return {};
    }
    static uint64_t s_lastRoutineId = 0;
    routine_.m_id = ++s_lastRoutineId;
    const RoutineHandle handle(*this, routine_.m_id);
    m_routines.push_back(std::move(routine_));
    if (!m_listedForRoutines && Runtime::Instance != nullptr) {
        Runtime::Instance->ListRoutineOwner(*this);
    }
    // Resume copies the frame pointer first: the routine may start others
    // (growing the vector) or stop them all while it runs.
    m_routines.back().Resume();
    return handle;
}

void Component::StopAllRoutines() {
    if (m_routines.empty()) {
        return;
    }
    // A routine may stop its own owner's routines while it runs, so frames are
    // retired and destroyed after the routine phase, never under their own feet.
    if (Runtime::Instance != nullptr) {
        Runtime::Instance->RetireRoutines(std::move(m_routines));
    }
    m_routines.clear();
}

Routine* RoutineHandle::Find() const {
    Component* owner = m_owner.Get();
    if (owner == nullptr || m_id == 0) {
        return nullptr;
    }
    for (Routine& routine : owner->m_routines) {
        if (routine.m_id == m_id) {
            return &routine;
        }
    }
    return nullptr;
}

bool RoutineHandle::Ended() const {
    const Routine* routine = Find();
    return routine == nullptr || routine->Done();
}

void RoutineHandle::Stop() {
    Routine* routine = Find();
    if (routine == nullptr) {
        return;
    }
    // The emptied place stays until the routine phase drops it, so a routine stopping a
    // sibling never shifts the list the runtime is walking.
    std::vector<Routine> stopped;
    stopped.push_back(std::move(*routine));
    if (Runtime::Instance != nullptr) {
        Runtime::Instance->RetireRoutines(std::move(stopped));
    }
}

}  // namespace engine
