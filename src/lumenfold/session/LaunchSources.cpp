/*
 * Decides when and where an unattended launch goes. The two bots share ThinkPause for the timing
 * and differ in their aim, while the replay goes by recorded ticks alone. Each Next returns a
 * world point to launch at, or nothing for that tick.
 */
#include "lumenfold/session/LaunchSources.h"

#include <climits>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "lumenfold/play/Block.h"
#include "lumenfold/play/Caribou.h"
#include "lumenfold/play/GameManager.h"
#include "lumenfold/play/Grass.h"

namespace lf {

bool ThinkPause::Over(int tick_, bool waiting_) {
    if (!waiting_) {
        m_waitingSince = 0;
        return false;
    }
    // 0 stands for "not waiting", so ticks must start at 1. A wait begun at tick 5 is over at tick
    // 17.
    if (m_waitingSince == 0) {
        m_waitingSince = tick_;
    }
    if (tick_ - m_waitingSince < kThinkTicks) {
        return false;
    }
    m_waitingSince = 0;
    return true;
}

std::optional<engine::Vec2> AutoplaySource::Next(int tick_, bool waiting_) {
    if (!m_pause.Over(tick_, waiting_)) {
        return std::nullopt;
    }
    return ChooseTarget(m_move++);
}

engine::Vec2 AutoplaySource::ChooseTarget(int move_) {
    engine::Runtime& runtime = *engine::Runtime::Instance;
    const lf::GameManager* manager = lf::GameManager::Instance;
    std::vector<int> blocksAbove(manager != nullptr ? static_cast<size_t>(manager->Columns()) : 0u,
                                 0);
    if (manager != nullptr) {
        for (const lf::Block* block : manager->Blocks()) {
            // A negative column turns into a huge size_t, which the range test below rejects.
            const size_t c = static_cast<size_t>(block->m_column);
            if (!block->m_dead && block->GetGameObject().ActiveInHierarchy() &&
                c < blocksAbove.size()) {
                ++blocksAbove[c];
            }
        }
    }
    const lf::Grass* best = nullptr;
    int bestKey = INT_MAX;
    const int columns = static_cast<int>(blocksAbove.size());
    for (const lf::Grass* grass : runtime.FindObjectsOfType<lf::Grass>()) {
        // Without a manager columns is 0, so all grass is skipped here and the % below never
        // divides by zero.
        if (grass->m_eaten || grass->m_column < 0 || grass->m_column >= columns) {
            continue;
        }
        // Ties go round the columns from move to move.
        const int turn = (grass->m_column + columns - move_ % columns) % columns;
        // One block more outweighs any turn while there are at most 64 columns. With 5 columns at
        // move 7, column 2 has turn 0 and column 1 has turn 4, so column 2 wins a tie.
        const int key = blocksAbove[static_cast<size_t>(grass->m_column)] * 64 + turn;
        if (key < bestKey) {
            bestKey = key;
            best = grass;
        }
    }
    // Runs through -0.9, 0.6, 0, -0.6, 0.9, 0.3 and -0.3, then repeats.
    const float side = static_cast<float>((move_ * 5) % 7 - 3) * 0.3f;
    if (best == nullptr) {
        const lf::Caribou* caribou = lf::Caribou::FindWaiting();
        const engine::Vec2 from =
            caribou != nullptr ? caribou->GetTransform().Position().XY() : engine::Vec2{};
        return {from.x + side, from.y - 10.0f};
    }
    const engine::Vec2 at = best->GetTransform().Position().XY();
    return {at.x + side, at.y};
}

std::optional<engine::Vec2> FixedAimSource::Next(int tick_, bool waiting_) {
    if (!m_pause.Over(tick_, waiting_)) {
        return std::nullopt;
    }
    const lf::Caribou* caribou = lf::Caribou::FindWaiting();
    const engine::Vec2 from =
        caribou != nullptr ? caribou->GetTransform().Position().XY() : engine::Vec2{};
    // 0 degrees is straight down and 90 points along positive x.
    const float a = m_degrees * engine::kPi / 180.0f;
    return engine::Vec2{from.x + 10.0f * std::sin(a), from.y - 10.0f * std::cos(a)};
}

std::optional<engine::Vec2> ReplaySource::Next(int tick_, bool /*waiting_*/) {
    // Launches must be in rising tick order, one a tick: an entry whose tick has passed holds back
    // those behind it, and Unused counts them.
    if (m_next < m_launches.size() && m_launches[m_next].m_tick == tick_) {
        return m_launches[m_next++].m_target;
    }
    return std::nullopt;
}

}  // namespace lf
