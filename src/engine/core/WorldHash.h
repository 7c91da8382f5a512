#pragma once

#include <cstdint>
#include <functional>

namespace engine {

class GameObject;
class Runtime;

// FNV-1a over every live object's name, activity and exact pose bits, in
// creation order: equal hashes mean the same world, bit for bit. A filter
// leaves out what the hash should not speak for (say, the interface).
uint64_t HashWorld(const Runtime& runtime_,
                   const std::function<bool(const GameObject&)>& include_ = {});

// Folds more state (counters, scores) into a hash.
uint64_t HashCombine(uint64_t hash_, uint64_t value_);

}  // namespace engine
