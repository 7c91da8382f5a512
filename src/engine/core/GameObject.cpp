/*
 * Works out whether an object is active, which takes its own flag and every ancestor's, and
 * carries changes down the tree. SetActive and OnParentChanged both end in ApplyActivity, which
 * compares the state before with the state now and calls NotifyActivity only when they differ. The
 * runtime hears of an object before its children.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Runtime.h"

namespace engine {

GameObject::GameObject(Runtime& runtime_, std::string name_)
    : m_runtime(runtime_), m_name(std::move(name_)) {
}

GameObject::~GameObject() = default;

bool GameObject::ActiveInHierarchy() const {
    for (const Transform* t = &m_transform; t != nullptr; t = t->Parent()) {
        if (!t->GetGameObject().m_activeSelf) {
            return false;
        }
    }
    return true;
}

void GameObject::SetActive(bool active_) {
    if (m_activeSelf == active_) {
        return;
    }
    // Read before the flag flips, or ApplyActivity would have no old state to compare. Under an
    // inactive parent both readings are false, so nothing is notified.
    const bool wasActive = ActiveInHierarchy();
    m_activeSelf = active_;
    ApplyActivity(wasActive);
}

void GameObject::SetLayer(int layer_) {
    // Out-of-range layers are clamped: -3 becomes 0 and 40 becomes 31.
    m_layer = layer_ < 0 ? 0 : (layer_ > 31 ? 31 : layer_);
}

void GameObject::OnParentChanged(bool wasActive_) {
    ApplyActivity(wasActive_);
}

void GameObject::ApplyActivity(bool wasActive_) {
    const bool now = ActiveInHierarchy();
    if (now != wasActive_ && !m_destroying) {
        NotifyActivity(now);
    }
}

void GameObject::NotifyActivity(bool active_) {
    if (active_) {
        m_runtime.OnObjectActivated(*this);
    } else {
        m_runtime.OnObjectDeactivated(*this);
    }
    // Copy: hooks may reparent children.
    const std::vector<Transform*> children = m_transform.Children();
    for (Transform* child : children) {
        // A child switched off by its own flag was inactive before and stays so, along with
        // everything under it.
        if (child->GetGameObject().m_activeSelf) {
            child->GetGameObject().NotifyActivity(active_);
        }
    }
}

void GameObject::AttachComponent(std::unique_ptr<Component> component_) {
    Component& c = *component_;
    c.m_owner = this;
    m_components.push_back(std::move(component_));
    m_runtime.OnComponentAttached(c);
}

bool GameObject::PausableInHierarchy() const {
    for (const Transform* t = &m_transform; t != nullptr; t = t->Parent()) {
        if (t->GetGameObject().m_pausable) {
            return true;
        }
    }
    return false;
}

}  // namespace engine
