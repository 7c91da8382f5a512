/*
 * Ties a component's life to its object's physics proxy: enabling or disabling it updates the live
 * flag, tells the derived class, then has the proxy decide again whether its body is enabled.
 */
#include "engine/physics/PhysicsPart.h"

#include "engine/core/Runtime.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsProxy.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

void PhysicsPart::Awake() {
    Attach();
}

void PhysicsPart::OnEnable() {
    // Catches up when Awake ran before the runtime existed; otherwise Attach finds the proxy set.
    Attach();
    m_live = true;
    LiveChanged();
    if (m_proxy != nullptr) {
        m_proxy->RefreshEnabled();
    }
}

void PhysicsPart::OnDisable() {
    m_live = false;
    LiveChanged();
    if (m_proxy != nullptr) {
        m_proxy->RefreshEnabled();
    }
}

void PhysicsPart::OnDestroy() {
    m_live = false;
    Detach();
}

void PhysicsPart::Attach() {
    if (m_proxy == nullptr && Runtime::Instance != nullptr && !IsBeingDestroyed()) {
        JoinProxy(Runtime::Instance->Physics().Internal().ProxyFor(GetGameObject()));
    }
}

void PhysicsPart::Detach() {
    if (m_proxy != nullptr) {
        LeaveProxy(*m_proxy);
    }
}

}  // namespace engine
