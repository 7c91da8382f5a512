#pragma once

#include <functional>

#include "engine/core/Math.h"

namespace engine {
class GameObject;
class Runtime;
}  // namespace engine

namespace lf {
class SciencePiece;
}

namespace scenes {

// The coin balance on a small plate: a coin and the number.
engine::GameObject& AddCoinBalance(engine::Runtime& runtime_, engine::GameObject& parent_,
                                   engine::Vec2 anchor_, engine::Vec2 position_);

// The coin line of a win panel, centred top_ below its top: the coins the win paid.
void AddWinCoinLine(engine::Runtime& runtime_, engine::GameObject& panel_, float top_);

// The shop of the menu scene, hidden: its pages of articles (data/shop.toml), the balance, the
// page arrows and counter, and the warning for a purchase the coins cannot cover. Bought
// articles open in piece_; back_ is the back button's action.
engine::GameObject& BuildShopPanel(engine::Runtime& runtime_, engine::GameObject& canvas_,
                                   lf::SciencePiece& piece_, std::function<void()> back_);

}  // namespace scenes
