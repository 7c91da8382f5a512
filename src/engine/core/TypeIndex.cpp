#include "engine/core/TypeIndex.h"

#include "engine/core/Component.h"

namespace engine {

void TypeIndex::Add(Component& component_) {
    for (const size_t list : MembershipOf(component_).m_lists) {
        m_lists[list].m_items.push_back(&component_);
    }
}

void TypeIndex::Sweep() {
    if (!m_stale) {
        return;
    }
    m_stale = false;
    for (List& list : m_lists) {
        std::erase_if(list.m_items, [](const Component* c_) { return c_->IsBeingDestroyed(); });
    }
}

const std::vector<Component*>& TypeIndex::ListFor(std::type_index type_, Matcher matches_) {
    const auto [it, added] = m_listOf.try_emplace(type_, m_lists.size());
    if (!added) {
        return m_lists[it->second].m_items;
    }
    const size_t index = it->second;
    m_lists.push_back({matches_, {}});
    // Every live component's class is current up to this list, so only this one is tested.
    std::vector<Component*> items;
    for (Component* c : m_all) {
        if (c == nullptr) {
            continue;
        }
        const Membership& membership = MembershipOf(*c);
        if (!membership.m_lists.empty() && membership.m_lists.back() == index) {
            items.push_back(c);
        }
    }
    m_lists[index].m_items = std::move(items);
    return m_lists[index].m_items;
}

TypeIndex::Membership& TypeIndex::MembershipOf(const Component& component_) {
    Membership& membership = m_memberships[std::type_index(typeid(component_))];
    for (; membership.m_checked < m_lists.size(); ++membership.m_checked) {
        if (m_lists[membership.m_checked].m_matches(component_)) {
            membership.m_lists.push_back(membership.m_checked);
        }
    }
    return membership;
}

}  // namespace engine
