/*
 * Holds a named node of the scene tree: it owns its components and embeds the Transform that links
 * it to parent and children. AddComponent fills in the bookkeeping of a new component and passes
 * it through AttachComponent to the runtime. The lookup templates match by dynamic_cast, so asking
 * for a base class finds derived components, and they hand out plain pointers that the object
 * still owns. Activity and pausing are not cached but worked out by walking the parent chain on
 * each call.
 */
#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeIndex.h"

namespace engine {

class Runtime;

class GameObject final : public Object {
public:
    ~GameObject() override;

    const std::string& Name() const { return m_name; }
    void SetName(std::string name_) { m_name = std::move(name_); }

    bool ActiveSelf() const { return m_activeSelf; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active_);

    int Layer() const { return m_layer; }
    void SetLayer(int layer_);  // 0 to 31

    Transform& GetTransform() { return m_transform; }
    const Transform& GetTransform() const { return m_transform; }
    Handle<GameObject> GetHandle() const { return Handle<GameObject>(this); }
    bool IsBeingDestroyed() const { return m_destroying; }
    // Part of the play world: while the runtime's play is paused, this object and its
    // children get no Update and run no routine.
    void SetPausable(bool pausable_) { m_pausable = pausable_; }
    // One marked object on the way up to the root is enough, whereas ActiveInHierarchy needs every
    // one of them to be active.
    bool PausableInHierarchy() const;

    template <class T>
    T* AddComponent();

    template <class T>
    T* GetComponent() const;
    // On this object or its children, depth first; inactive children only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive_ = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive_ = false) const;
    template <class T>
    T* GetComponentInParent() const;

    // Unfiltered, so unlike GetComponent it can show components that are being destroyed.
    const std::vector<std::unique_ptr<Component>>& Components() const { return m_components; }

    // Called by Transform when the parent changes, so activity can follow.
    void OnParentChanged(bool wasActive_);

private:
    friend class Runtime;
    // Private, so new objects come from Runtime, which is a friend.
    GameObject(Runtime& runtime_, std::string name_);
    void AttachComponent(std::unique_ptr<Component> component_);
    void ApplyActivity(bool wasActive_);
    void NotifyActivity(bool active_);

    Runtime& m_runtime;
    std::string m_name;
    // Embedded, so a Transform pointer is good only as long as its GameObject lives.
    Transform m_transform{*this};
    std::vector<std::unique_ptr<Component>> m_components;
    bool m_activeSelf = true;
    // Once set, ApplyActivity sends no more activity notices for this object.
    bool m_destroying = false;
    bool m_persistent = false;  // survives scene loads
    bool m_pausable = false;
    int m_layer = 0;
    size_t m_order = 0;
};

// Detects an overridden Update at compile time: &T::Update has Component's member type only while
// neither T nor a base in between declares its own. Update must therefore be accessible in T and
// not overloaded there.
template <class T>
T* GameObject::AddComponent() {
    static_assert(std::is_base_of_v<Component, T>);
    auto owned = std::make_unique<T>();
    T* raw = owned.get();
    // Most components (colliders, renderers) never update; the tick skips them.
    raw->m_wantsUpdate = !std::is_same_v<decltype(&T::Update), decltype(&Component::Update)>;
    raw->m_typeNumber = TypeNumber<T>();
    // Attaching tells the runtime about the component, so the fields above are filled in first.
    // The move empties owned, which is why raw was taken earlier.
    AttachComponent(std::move(owned));
    return raw;
}

// With several matches the one attached first wins. Neither the object's activity nor the
// component's enabled flag is looked at.
template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : m_components) {
        if (c->IsValid() && !c->IsBeingDestroyed()) {
            if (auto* typed = dynamic_cast<T*>(c.get())) {
                return typed;
            }
        }
    }
    return nullptr;
}

// A match on this object beats one below it, and a first child's whole subtree is searched before
// the second child. The activity test runs again at each level, so an inactive child cuts off its
// branch.
template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive_) const {
    if (!includeInactive_ && !ActiveInHierarchy()) {
        return nullptr;
    }
    if (T* own = GetComponent<T>()) {
        return own;
    }
    for (Transform* child : m_transform.Children()) {
        if (T* found = child->GetGameObject().GetComponentInChildren<T>(includeInactive_)) {
            return found;
        }
    }
    return nullptr;
}

// Lists this object's matches in the order they were attached, then each child's subtree in turn.
// An inactive start gives an empty list unless includeInactive_ is set.
template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive_) const {
    std::vector<T*> out;
    if (!includeInactive_ && !ActiveInHierarchy()) {
        return out;
    }
    for (const auto& c : m_components) {
        if (auto* typed = dynamic_cast<T*>(c.get()); typed != nullptr && !c->IsBeingDestroyed()) {
            out.push_back(typed);
        }
    }
    for (Transform* child : m_transform.Children()) {
        auto more = child->GetGameObject().GetComponentsInChildren<T>(includeInactive_);
        out.insert(out.end(), more.begin(), more.end());
    }
    return out;
}

// The search begins with this object itself, then climbs to the root, and inactive ancestors count
// too.
template <class T>
T* GameObject::GetComponentInParent() const {
    for (const Transform* t = &m_transform; t != nullptr; t = t->Parent()) {
        if (T* found = t->GetGameObject().GetComponent<T>()) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace engine
