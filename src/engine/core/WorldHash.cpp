/*
 * Folds data into one 64-bit number byte by byte, each step building on the result so far, so
 * order counts as well as content. HashWorld feeds names and raw float bits through Mix, and
 * HashCombine continues from a hash already made.
 */
#include "engine/core/WorldHash.h"

#include <bit>
#include <cstring>

#include "engine/core/Runtime.h"

namespace engine {
namespace {
constexpr uint64_t kOffset = 1469598103934665603ull;
constexpr uint64_t kPrime = 1099511628211ull;

uint64_t Mix(uint64_t hash_, const void* data_, size_t size_) {
    const auto* bytes = static_cast<const unsigned char*>(data_);
    for (size_t i = 0; i < size_; ++i) {
        hash_ ^= bytes[i];
        hash_ *= kPrime;
    }
    return hash_;
}

uint64_t MixFloat(uint64_t hash_, float value_) {
    // Raw bits tell apart values that compare equal, such as 0.0 and -0.0.
    const uint32_t bits = std::bit_cast<uint32_t>(value_);
    return Mix(hash_, &bits, sizeof bits);
}
}  // namespace

uint64_t HashCombine(uint64_t hash_, uint64_t value_) {
    // Bytes go in as they lie in memory, so the result depends on the machine's byte order.
    return Mix(hash_, &value_, sizeof value_);
}

uint64_t HashWorld(const Runtime& runtime_,
                   const std::function<bool(const GameObject&)>& include_) {
    uint64_t hash = kOffset;
    for (const auto& object : runtime_.Objects()) {
        if (!object || object->IsBeingDestroyed() || (include_ && !include_(*object))) {
            continue;
        }
        const Transform& t = object->GetTransform();
        hash = Mix(hash, object->Name().data(), object->Name().size());
        const Vec3 p = t.Position();
        const Vec3 s = t.LocalScale();
        // Position and angle are world values; scale is local, and its z is left out.
        for (float v : {p.x, p.y, p.z, t.EulerZ(), s.x, s.y}) {
            hash = MixFloat(hash, v);
        }
        const unsigned char active = object->ActiveInHierarchy() ? 1 : 0;
        hash = Mix(hash, &active, 1);
    }
    return hash;
}

}  // namespace engine
