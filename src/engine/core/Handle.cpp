/*
 * Backs handles with one shared slot table. Constructing an Object takes a slot, reusing a freed
 * one first; invalidating it clears the slot, raises its generation and frees the index. A handle
 * resolves only while its generation matches the slot's, so a reused slot does not answer for the
 * earlier object.
 */
#include "engine/core/Handle.h"

namespace engine {

std::vector<ObjectTable::Slot>& ObjectTable::Slots() {
    static std::vector<Slot> slots;
    return slots;
}

std::vector<uint32_t>& ObjectTable::FreeList() {
    static std::vector<uint32_t> free;
    return free;
}

Object* ObjectTable::Resolve(uint32_t index_, uint32_t generation_) {
    auto& slots = Slots();
    // A default handle's index is UINT32_MAX, which fails the size test.
    if (index_ >= slots.size() || slots[index_].m_generation != generation_) {
        return nullptr;
    }
    return slots[index_].m_object;
}

size_t ObjectTable::LiveCount() {
    return Slots().size() - FreeList().size();
}

Object::Object() {
    auto& slots = ObjectTable::Slots();
    auto& free = ObjectTable::FreeList();
    if (!free.empty()) {
        m_handleIndex = free.back();
        free.pop_back();
    } else {
        m_handleIndex = static_cast<uint32_t>(slots.size());
        slots.push_back({});
    }
    slots[m_handleIndex].m_object = this;
    m_handleGeneration = slots[m_handleIndex].m_generation;
}

Object::~Object() {
    Invalidate();
}

void Object::Invalidate() {
    // The destructor calls this again after an explicit Invalidate; returning here keeps the index
    // from being freed twice.
    if (m_handleIndex == kNoSlot) {
        return;
    }
    auto& slot = ObjectTable::Slots()[m_handleIndex];
    slot.m_object = nullptr;
    slot.m_generation++;
    ObjectTable::FreeList().push_back(m_handleIndex);
    m_handleIndex = kNoSlot;
}

}  // namespace engine
