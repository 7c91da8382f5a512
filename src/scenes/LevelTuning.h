#pragma once

#include "engine/core/Math.h"

// Every value the level scene sets: on its play objects (world units unless noted), on their
// art and on the HUD. The play rules' own layers and limits are in lumenfold/play/PlayLayers.h
// and GameManager.
namespace scenes::LevelTuning {

// Board: 8 columns (the most a board may have) centred on x = 0; rows grow upward from the
// manager's base line.
inline constexpr float kSpacingX = 3.3f;
inline constexpr float kSpacingY = 1.4f;
inline constexpr int kBoardColumns = 8;
inline constexpr float kBlockStartX = -0.5f * kSpacingX * (kBoardColumns - 1);  // -11.55
// Slightly smaller than the cell so neighbours never touch (no seam snags), yet tall
// enough that the fall probe (0.5 to 0.75 below a centre) reaches the block one row down.
inline constexpr engine::Vec2 kBlockSize{3.2f, 1.36f};
inline constexpr engine::Vec2 kGrassSize{3.2f, 1.36f};
// The outer block edges plus a margin; the HUD's bars span this much of a wide window.
inline constexpr float kFieldMargin = 0.6f;
inline constexpr float kBoardHalfWidth = -kBlockStartX + 0.5f * kSpacingX + kFieldMargin;  // 13.8

// The play world, the same in every window shape and on every backend: the side walls' inner
// faces, the floor and the dead zone close this rectangle around the origin, and the board
// stands an eighth of it up from the floor. It is the view of a 9:16 phone at half height
// 24.5, in which every saved launch was played. The camera shows all of it; whatever a window
// of another shape shows beyond it is scenery.
inline constexpr float kFieldHalfHeight = 24.5f;
inline constexpr float kFieldHalfWidth = kFieldHalfHeight * 9.0f / 16.0f;  // 13.78125
inline constexpr engine::Rect kField{-kFieldHalfWidth, -kFieldHalfHeight, 2.0f * kFieldHalfWidth,
                                     2.0f * kFieldHalfHeight};

// Caribou. Speed after every bounce is kCaribouSpeed * step = 28 units/s: it crosses the board
// in about a second, readable on a phone without feeling sluggish.
inline constexpr float kCaribouSpeed = 1680.0f;  // force on a 1 kg body, N
inline constexpr float kCaribouMass = 1.0f;      // kg; the launch speed assumes 1
inline constexpr float kCaribouScale = 1.5f;     // side of the caribou's box
inline constexpr int kCaribouHealth = 9;         // three 3-damage contacts (ice, slush)
inline constexpr int kCaribouMaxWallHits = 4;
// Stone never breaks and walls only count when touched: a caribou caught bouncing among
// stones alone would fly forever, so that many stone contacts in one move end it too.
inline constexpr int kCaribouMaxStoneHits = 30;
// The start sits this far below the top of the field, above the tallest board (row 16).
inline constexpr float kCaribouStartBelowTop = 6.0f;
// The walls stand outside the blocks, closer than the caribou is wide, so it can never slip
// between a wall and the board.
static_assert(kFieldHalfWidth > -kBlockStartX + 0.5f * kSpacingX);
static_assert(kFieldHalfWidth + kBlockStartX - 0.5f * kSpacingX < kCaribouScale);

// Aimer: swings +-60 degrees (quaternion z = sin(angle / 2) = +-0.5) in 1.5 s per sweep.
inline constexpr engine::Vec2 kAimerArc{-0.5f, 0.5f};
inline constexpr float kAimerRotateSpeed = 80.0f;            // degrees per second
inline constexpr engine::Vec2 kAimerTipOffset{0.0f, -4.0f};  // straight down at rest

// Field.
inline constexpr float kWallThickness = 4.0f;
// Wider than any view, so nothing leaves over the top beside it.
inline constexpr engine::Vec2 kDeadZoneSize{200.0f, 2.0f};
inline constexpr float kEffectLifetime = 2.0f;  // seconds an effect copy lives without art

namespace Art {
// The art of the play objects and the field: draw orders, and sizes in world units.
inline constexpr int kOrderBackground = -100;
inline constexpr int kOrderForeground = -10;  // the board stands on it
inline constexpr int kOrderWallEdge = -50;    // over the sky, under the board
inline constexpr int kOrderCharacter = 21;
inline constexpr int kOrderGlow = -1;
inline constexpr int kOrderBlock = 0;
// Its glow pulses every frame; drawn after the still blocks (no block overlaps another), it
// leaves them to be drawn once.
inline constexpr int kOrderScienceBlock = 1;
inline constexpr int kOrderGrass = 1;
inline constexpr int kOrderBlockOutline = 2;  // over a science block too
inline constexpr int kOrderCaribou = 10;
inline constexpr int kOrderHeroGlow = 8;
inline constexpr int kOrderHeroLight = 7;
inline constexpr int kOrderTrail = 6;
inline constexpr int kOrderFlash = 2;
inline constexpr int kOrderAimer = 9;
inline constexpr int kOrderEffect = 15;
inline constexpr float kCaribouArt = 1.75f;  // sprite side in the caribou's own (scaled) units
inline constexpr engine::Vec2 kAimerArt{1.4f, 4.2f};  // the arrow from the pivot down to the tip
inline constexpr float kTipArt = 1.3f;
inline constexpr float kDotArt = 0.66f;  // the aim guide's dots and landing ring
// As wide as the caribou's box, whose centre it marks at contact: the ring's stroke stays
// inside the box, so at a wall it stays inside the field.
inline constexpr float kRingArt = kCaribouScale;
inline constexpr float kGlowScale = 1.7f;  // the science glow around its block
inline constexpr float kGlowPeriod = 1.6f;
// The foregrounds are square: a strip of ground and things on it along the top, the ground
// going on down below it, so it reaches up to the board in a window of any shape.
inline constexpr float kForegroundAspect = 1.0f;  // the picture's height over its width
// Every foreground's ground has risen to this far below the picture's top (a share of its
// width) at the lowest dip of its surface.
inline constexpr float kForegroundGround = 0.185f;
inline constexpr float kGroundTuck = 0.35f;  // world units the ground reaches behind the board
// The family member watches from the snow bank at the bottom right, small and out of the
// caribou's way, so the one you play is the only caribou in the field.
inline constexpr float kCharacterSize = 2.9f;
inline constexpr float kCharacterHeight =
    0.083f;  // share of the view's height, above the bottom bar
inline constexpr engine::Color kCharacterTint{0.86f, 0.88f, 0.92f, 1.0f};
}  // namespace Art

namespace Hud {
// The play screen's overlay, in reference units (1080 x 1920) and seconds.
inline constexpr int kSortOrder = 10;
inline constexpr float kBarMargin = 20.0f;
inline constexpr float kBarHeight = 132.0f;
inline constexpr float kBarPadding = 36.0f;
inline constexpr float kIconSize = 72.0f;
inline constexpr float kMoveSpacing = 78.0f;
inline constexpr float kGrassSpacing = 84.0f;
inline constexpr float kRoundButton = 104.0f;
inline constexpr engine::Vec2 kWeatherPlate{300.0f, 96.0f};
inline constexpr float kWeatherFont = 42.0f;      // the weather's name
inline constexpr float kWeatherWhenFont = 34.0f;  // when it comes, under the name
inline constexpr engine::Vec2 kEndPanelSize{900.0f, 540.0f};
inline constexpr float kEndPanelY = -190.0f;
inline constexpr float kEndPictureSize = 520.0f;
inline constexpr float kEndPictureY = 400.0f;
inline constexpr float kEndButton = 168.0f;
inline constexpr float kEndButtonGap = 230.0f;
inline constexpr float kEndButtonY = 140.0f;   // centre, above the panel's bottom edge
inline constexpr float kCoinLineTop = 272.0f;  // the win's coins, between its line and the buttons
// The win panel's rows below its line, from its top: the stars and their rule, the launches
// and the new best, the coins, the article found.
inline constexpr float kWinExtra = 380.0f;
inline constexpr float kWinStarsY = -292.0f;
inline constexpr float kWinStar = 84.0f;
inline constexpr float kWinStarGap = 96.0f;
inline constexpr float kWinRuleY = -366.0f;
inline constexpr float kWinStatsY = -432.0f;
inline constexpr float kWinCoinLineTop = 556.0f;
inline constexpr float kWinArticleY = -620.0f;
// The ending panel's rows under its coins: the article found, then that endless is open.
inline constexpr float kEndingExtra = 130.0f;
inline constexpr float kEndingArticleY = -330.0f;
inline constexpr float kEndingEndlessY = -390.0f;
inline constexpr engine::Vec2 kPausePanelSize{760.0f, 460.0f};
inline constexpr float kBackdropSeconds = 0.3f;
inline constexpr float kEndBackdropAlpha = 0.62f;
inline constexpr float kPauseBackdropAlpha = 0.45f;

inline constexpr engine::Vec2 kCaptionSize{400.0f, 66.0f};
inline constexpr float kCaptionGap = 14.0f;
inline constexpr float kCaptionFont = 36.0f;
// The sound captions' strip, above the bottom bar on the right.
inline constexpr engine::Vec2 kSoundCaptionSize{520.0f, 66.0f};
inline constexpr float kSoundCaptionSeconds = 1.5f;
// With one switch, a press held this long pauses.
inline constexpr float kHoldToPause = 1.0f;
inline constexpr engine::Vec2 kHintSize{760.0f, 92.0f};
inline constexpr float kHintY =
    330.0f;  // from the middle: between the waiting caribou and the board
inline constexpr float kHintFont = 42.0f;
inline constexpr engine::Vec2 kBannerSize{720.0f, 120.0f};
inline constexpr float kBannerY = 180.0f;
inline constexpr float kBannerFont = 58.0f;
inline constexpr int kFirstWeatherLevel = 2;      // the first story level with a weather counter
inline constexpr float kNarrowestField = 980.0f;  // the bars' row of icons and buttons still fits

// The rest of the HUD's colours are the shared palette's (UiBuild.h).
inline constexpr engine::Color kGrassTint = engine::Color::FromBytes(156, 214, 98);
inline constexpr engine::Color kMoveTint = engine::Color::FromBytes(239, 230, 216);
inline constexpr engine::Color kScience = engine::Color::FromBytes(22, 160, 178);
}  // namespace Hud

}  // namespace scenes::LevelTuning
