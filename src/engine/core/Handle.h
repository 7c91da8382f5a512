#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// Base of everything a handle can name (game objects and components). The
// slot table hands out an index and a generation; a removed object bumps the
// generation, so every handle to it reads as absent from then on.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    uint32_t HandleIndex() const { return m_handleIndex; }
    uint32_t HandleGeneration() const { return m_handleGeneration; }

    // Makes every handle to this object read as absent, ahead of the memory going.
    void Invalidate();
    bool IsValid() const { return m_handleIndex != kNoSlot; }

    static constexpr uint32_t kNoSlot = UINT32_MAX;

private:
    uint32_t m_handleIndex = kNoSlot;
    uint32_t m_handleGeneration = 0;
};

class ObjectTable {
public:
    static Object* Resolve(uint32_t index_, uint32_t generation_);
    static size_t LiveCount();

private:
    friend class Object;
    struct Slot {
        Object* m_object = nullptr;
        uint32_t m_generation = 1;
    };
    static std::vector<Slot>& Slots();
    static std::vector<uint32_t>& FreeList();
};

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(const T* object_) {  // NOLINT: a pointer converts to its handle
        if (object_ != nullptr && object_->IsValid()) {
            m_index = object_->HandleIndex();
            m_generation = object_->HandleGeneration();
        }
    }
    template <class U>
    Handle(const Handle<U>& other_) : Handle(other_.Get()) {}  // NOLINT: upcast

    T* Get() const { return static_cast<T*>(ObjectTable::Resolve(m_index, m_generation)); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Handle& other_) const {
        return m_index == other_.m_index && m_generation == other_.m_generation;
    }
    void Reset() { *this = Handle(); }

private:
    uint32_t m_index = Object::kNoSlot;
    uint32_t m_generation = 0;
};

}  // namespace engine
