#include "lumenfold/config/PlayOptions.h"

#include "lumenfold/config/PrefManager.h"

namespace lf {

namespace {
std::string BestKey(int level_) { return std::string(PlayOptions::BestLaunches) + std::to_string(level_); }
}  // namespace

bool PlayOptions::AimGuideShown() { return PrefManager::GetInt(AimGuideOff) == 0; }
void PlayOptions::SetAimGuideShown(bool shown_) { PrefManager::SetInt(AimGuideOff, shown_ ? 0 : 1); }
bool PlayOptions::MotionReduced() { return PrefManager::GetInt(ReducedMotion) != 0; }
void PlayOptions::SetMotionReduced(bool reduced_) { PrefManager::SetInt(ReducedMotion, reduced_ ? 1 : 0); }
bool PlayOptions::LaunchHintDone() { return PrefManager::GetInt(LaunchHintSeen) != 0; }
void PlayOptions::SetLaunchHintDone() { PrefManager::SetInt(LaunchHintSeen, 1); }

int PlayOptions::BestFor(int level_) { return PrefManager::GetInt(BestKey(level_)); }

bool PlayOptions::RecordWin(int level_, int launches_) {
    if (launches_ <= 0) {
        return false;
    }
    const int best = BestFor(level_);
    if (best > 0 && best <= launches_) {
        return false;
    }
    PrefManager::SetInt(BestKey(level_), launches_);
    return true;
}

}  // namespace lf
