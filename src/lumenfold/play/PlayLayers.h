#pragma once

#include <cstdint>

// The physics layers the play rules tell apart. Stone has a layer of its own so the weather can
// find it; nothing else may share the block layers, since the weather probes hit triggers too.
namespace lf::PlayLayers {

inline constexpr int kBlockLayer = 0;
inline constexpr int kStoneLayer = 4;
inline constexpr int kGrassLayer = 8;
inline constexpr int kCaribouLayer = 9;
inline constexpr int kWallLayer = 10;
inline constexpr int kDeadZoneLayer = 11;

inline constexpr uint32_t kBlockMask = 1u << kBlockLayer;
inline constexpr uint32_t kStoneMask = 1u << kStoneLayer;
inline constexpr uint32_t kBlockAndStoneMask = kBlockMask | kStoneMask;
// What holds a falling block up: any block, stone included.
inline constexpr uint32_t kFallSupportMask = kBlockAndStoneMask;

}  // namespace lf::PlayLayers
