/*
 * Keeps a component list per searched type by testing each concrete class, not each component,
 * against that type. Build makes a list on the first search and Add extends the lists that exist;
 * both rely on MembershipOf to bring a class's results up to date.
 */
#include "engine/core/TypeIndex.h"

#include <atomic>

#include "engine/core/Component.h"

namespace engine {

size_t NextTypeNumber() {
    static std::atomic<size_t> s_next{0};
    return s_next++;
}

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

const std::vector<Component*>& TypeIndex::Build(size_t type_, Matcher matches_) {
    if (type_ >= m_listOf.size()) {
        m_listOf.resize(type_ + 1, kNone);
    }
    const size_t index = m_lists.size();
    m_listOf[type_] = index;
    // The list must be in m_lists before the loop, as MembershipOf tests only against lists found
    // there.
    m_lists.push_back({matches_, {}});
    // Every live component's class is current up to this list, so only this one is tested.
    std::vector<Component*> items;
    for (Component* c : m_all) {
        if (c == nullptr) {
            continue;
        }
        const Membership& membership = MembershipOf(*c);
        // List numbers are appended in rising order, so a match with this newest list is the last
        // entry.
        if (!membership.m_lists.empty() && membership.m_lists.back() == index) {
            items.push_back(c);
        }
    }
    m_lists[index].m_items = std::move(items);
    return m_lists[index].m_items;
}

TypeIndex::Membership& TypeIndex::MembershipOf(const Component& component_) {
    const size_t type = component_.m_typeNumber;
    if (type >= m_memberships.size()) {
        m_memberships.resize(type + 1);
    }
    Membership& membership = m_memberships[type];
    // Resumes where the class was left: with m_checked at 2 and three lists, only list 2 is
    // tested.
    for (; membership.m_checked < m_lists.size(); ++membership.m_checked) {
        if (m_lists[membership.m_checked].m_matches(component_)) {
            membership.m_lists.push_back(membership.m_checked);
        }
    }
    return membership;
}

}  // namespace engine
