#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace engine {

class Component;

// A small number per class, handed out at its first use, so the index works from tables
// rather than hashes of type names.
size_t NextTypeNumber();
template <class T>
size_t TypeNumber() {
    static const size_t number = NextTypeNumber();
    return number;
}

// Components by each type they are searched as, in creation order. A type's list is built at
// its first search and kept current on add, so a class is found as every one of its bases
// with nothing to declare. Removal marks the lists; one sweep drops what was destroyed.
class TypeIndex {
public:
    // all_: every live component in creation order (null where one was removed).
    explicit TypeIndex(const std::vector<Component*>& all_) : m_all(all_) {}

    template <class T>
    const std::vector<Component*>& Of() {
        const size_t type = TypeNumber<T>();
        if (type < m_listOf.size() && m_listOf[type] != kNone) {
            return m_lists[m_listOf[type]].m_items;
        }
        return Build(type, &IsA<T>);
    }
    // component_ was made as the class whose TypeNumber it carries.
    void Add(Component& component_);
    void MarkRemoved() { m_stale = true; }
    // Drops components being destroyed, before their memory goes.
    void Sweep();

private:
    static constexpr size_t kNone = SIZE_MAX;
    using Matcher = bool (*)(const Component&);
    struct List {
        Matcher m_matches;
        std::vector<Component*> m_items;
    };
    // The lists one concrete class belongs to; m_checked: how many lists it was tested against.
    struct Membership {
        size_t m_checked = 0;
        std::vector<size_t> m_lists;
    };

    template <class T>
    static bool IsA(const Component& component_) {
        if constexpr (std::is_same_v<T, Component>) {
            return true;
        } else {
            return dynamic_cast<const T*>(&component_) != nullptr;
        }
    }
    const std::vector<Component*>& Build(size_t type_, Matcher matches_);
    // Tests the concrete class once against each list made since it was last seen.
    Membership& MembershipOf(const Component& component_);

    const std::vector<Component*>& m_all;
    std::vector<size_t> m_listOf;  // by searched type: its list, or kNone
    std::vector<List> m_lists;
    std::vector<Membership> m_memberships;  // by concrete type
    bool m_stale = false;
};

}  // namespace engine
