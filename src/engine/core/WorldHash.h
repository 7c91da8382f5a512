#pragma once

#include <cstdint>

namespace engine {

class Runtime;

// FNV-1a over every live object's name, activity and exact pose bits, in
// creation order: equal hashes mean the same world, bit for bit.
uint64_t HashWorld(const Runtime& runtime_);

// Folds more state (counters, scores) into a hash.
uint64_t HashCombine(uint64_t hash_, uint64_t value_);

}  // namespace engine
