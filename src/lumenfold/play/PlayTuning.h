#pragma once

#include <cstdint>

#include "engine/core/Math.h"

// Every value the level scene sets on its play objects, in world units unless noted.
namespace lf::PlayTuning {

// Board: 8 columns centred on x = 0; rows grow upward from the manager's base line.
inline constexpr float kSpacingX = 3.3f;
inline constexpr float kSpacingY = 1.4f;
inline constexpr int kBoardColumns = 8;
// Block rows, below the caribou's start: the tallest a board can be built or piled by weather.
inline constexpr int kMaxBoardRows = 16;
inline constexpr float kBrickStartX = -0.5f * kSpacingX * (kBoardColumns - 1);  // -11.55
// Slightly smaller than the cell so neighbours never touch (no seam snags), yet tall
// enough that the fall probe (0.5 to 0.75 below a centre) reaches the block one row down.
inline constexpr engine::Vec2 kBrickSize{3.2f, 1.36f};
inline constexpr engine::Vec2 kGrassSize{3.2f, 1.36f};
// The camera fit keeps this half width visible: the outer block edges plus a margin
// narrower than the caribou, so it can never slip between a wall and the board.
inline constexpr float kFieldMargin = 0.6f;
inline constexpr float kBoardHalfWidth = -kBrickStartX + 0.5f * kSpacingX + kFieldMargin;  // 13.8

// Caribou. Speed after every bounce is kBallSpeed * step = 28 units/s: it crosses the board
// in about a second, readable on a phone without feeling sluggish.
inline constexpr float kBallSpeed = 1680.0f;  // force on a 1 kg body, N
inline constexpr float kBallMass = 1.0f;      // kg; the launch speed assumes 1
inline constexpr float kBallSpeedLimit = 2.0f;
inline constexpr float kBallSpeedIncrease = 0.1f;
inline constexpr float kBallScale = 1.5f;  // side of the caribou's box
inline constexpr int kBallHealth = 9;      // three 3-damage contacts (ice, slush)
inline constexpr int kBallMaxWallHits = 4;
// Stone never breaks and walls only count when touched: a caribou caught bouncing among
// stones alone would fly forever, so that many stone contacts in one move end it too.
inline constexpr int kBallMaxStoneHits = 30;
// The start sits this far below the top of the view, above the tallest board (row 16).
inline constexpr float kBallStartBelowTop = 6.0f;

// Aimer: swings +-60 degrees (quaternion z = sin(angle / 2) = +-0.5) in 1.5 s per sweep.
inline constexpr engine::Vec2 kAimerArc{-0.5f, 0.5f};
inline constexpr float kAimerRotateSpeed = 80.0f;            // degrees per second
inline constexpr engine::Vec2 kAimerTipOffset{0.0f, -4.0f};  // straight down at rest

// Field.
inline constexpr float kWallThickness = 4.0f;
// Wider than any view, so nothing leaves over the top beside it.
inline constexpr engine::Vec2 kDeadZoneSize{200.0f, 2.0f};
inline constexpr float kDeadZoneDelay = 1.0f;   // seconds before the leaving object goes
inline constexpr float kEffectLifetime = 2.0f;  // seconds an effect copy lives without art

// Physics layers. Stone has a layer of its own so the weather can tell it apart; nothing
// else may share the block layers, since the weather probes hit triggers too.
inline constexpr int kBrickLayer = 0;
inline constexpr int kStoneLayer = 4;
inline constexpr int kGrassLayer = 8;
inline constexpr int kBallLayer = 9;
inline constexpr int kWallLayer = 10;
inline constexpr int kDeadZoneLayer = 11;

inline constexpr uint32_t kBrickMask = 1u << kBrickLayer;
inline constexpr uint32_t kStoneMask = 1u << kStoneLayer;
inline constexpr uint32_t kBrickAndStoneMask = kBrickMask | kStoneMask;
// What holds a falling block up: any block, stone included.
inline constexpr uint32_t kFallSupportMask = kBrickAndStoneMask;

// Camera size that fits the board's width on a screen of that aspect (width / height).
constexpr float FitOrthographicSize(float aspect_) {
    return aspect_ > 0.0f ? kBoardHalfWidth / aspect_ : kBoardHalfWidth;
}

}  // namespace lf::PlayTuning
