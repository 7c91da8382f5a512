/*
 * Reads and writes the player's settings and level results, and works out stars from the level
 * data. Settings go through PrefManager, while text size, best launches and stars go through
 * Progress. Par, win line and season come from a level file that is loaded once and only read. The
 * Record methods compare with the stored figure first, so a worse result never replaces a better
 * one.
 */
#include "lumenfold/config/PlayOptions.h"

#include <optional>

#include "engine/core/Assets.h"
#include "engine/core/DataFile.h"
#include "engine/platform/Application.h"
#include "lumenfold/config/PrefManager.h"
#include "lumenfold/config/Progress.h"

namespace lf {

namespace {
const std::optional<engine::DataFile>& Levels() {
    // Loaded on the first call and kept for the whole run. If loading fails it stays empty, and
    // the callers fall back to their defaults.
    static const std::optional<engine::DataFile> file =
        engine::DataFile::Load(engine::DataPath("levels.toml"));
    return file;
}

std::string LevelKey(int level_, const char* field_) {
    // Level 3 and "par" give "level_3.par".
    return "level_" + std::to_string(level_) + "." + field_;
}
}  // namespace

bool PlayOptions::AimGuideShown() {
    // The key stores the guide being off, so a missing key, read as 0, shows it.
    return PrefManager::GetInt(AimGuideOff) == 0;
}
void PlayOptions::SetAimGuideShown(bool shown_) {
    PrefManager::SetInt(AimGuideOff, shown_ ? 0 : 1);
}
bool PlayOptions::MotionReduced() {
    // Until the player chooses, the system's wish decides.
    if (!PrefManager::HasKey(ReducedMotion)) {
        return engine::Application::PrefersCalmMotion();
    }
    return PrefManager::GetInt(ReducedMotion) != 0;
}
void PlayOptions::SetMotionReduced(bool reduced_) {
    PrefManager::SetInt(ReducedMotion, reduced_ ? 1 : 0);
}
bool PlayOptions::HighContrast() {
    return PrefManager::GetInt(HighContrastOn) != 0;
}
void PlayOptions::SetHighContrast(bool on_) {
    PrefManager::SetInt(HighContrastOn, on_ ? 1 : 0);
}
namespace {
// A stored or asked-for percentage as one of the choices: the largest not above it.
int ChoiceFor(int percent_) {
    // Starting from the smallest size gives anything below it a valid result: 90 becomes 100, 130
    // becomes 125 and 400 becomes 150. The loop needs kTextSizes in ascending order.
    int choice = PlayOptions::kTextSizes[0];
    for (const int size : PlayOptions::kTextSizes) {
        if (size <= percent_) {
            choice = size;
        }
    }
    return choice;
}
}  // namespace

int PlayOptions::TextSize() {
    const int chosen = Progress::TextSize();
    // A stored size of 0 or less counts as not chosen.
    return ChoiceFor(chosen > 0 ? chosen : engine::Application::PrefersTextSize());
}
void PlayOptions::SetTextSize(int percent_) {
    Progress::SetTextSize(ChoiceFor(percent_));
}
int PlayOptions::NextTextSize() {
    const int current = TextSize();
    for (const int size : kTextSizes) {
        if (size > current) {
            return size;
        }
    }
    // Nothing is larger than the current size, so 150 goes back to 100.
    return kTextSizes[0];
}
bool PlayOptions::OneSwitch() {
    return PrefManager::GetInt(OneSwitchOn) != 0;
}
void PlayOptions::SetOneSwitch(bool on_) {
    PrefManager::SetInt(OneSwitchOn, on_ ? 1 : 0);
}
PlayOptions::ScanSpeed PlayOptions::ScanSpeedOf() {
    const int stored = PrefManager::GetInt(ScanSpeedKey);
    // Any stored number other than 1 or 2 reads as Normal, so the result is always a valid enum
    // value.
    return stored == 1 ? ScanSpeed::Slow : stored == 2 ? ScanSpeed::Fast : ScanSpeed::Normal;
}
void PlayOptions::SetScanSpeed(ScanSpeed speed_) {
    PrefManager::SetInt(ScanSpeedKey, static_cast<int>(speed_));
}
float PlayOptions::ScanSeconds() {
    switch (ScanSpeedOf()) {
        case ScanSpeed::Slow:
            return 1.5f;
        case ScanSpeed::Fast:
            return 0.7f;
        case ScanSpeed::Normal:
            break;
    }
    return 1.0f;
}
bool PlayOptions::Captions() {
    return PrefManager::GetInt(CaptionsOn) != 0;
}
void PlayOptions::SetCaptions(bool on_) {
    PrefManager::SetInt(CaptionsOn, on_ ? 1 : 0);
}
bool PlayOptions::LaunchHintDone() {
    return PrefManager::GetInt(LaunchHintSeen) != 0;
}
void PlayOptions::SetLaunchHintDone() {
    PrefManager::SetInt(LaunchHintSeen, 1);
}

int PlayOptions::BestFor(int level_) {
    return Progress::BestLaunchesOf(level_);
}

bool PlayOptions::RecordWin(int level_, int launches_) {
    // Zero would read back as "not yet won", so such counts are never stored.
    if (launches_ <= 0) {
        return false;
    }
    const int best = BestFor(level_);
    // A best of 0 means no win yet, so the first win always passes; an equal count is not a new
    // record.
    if (best > 0 && best <= launches_) {
        return false;
    }
    Progress::SetBestLaunches(level_, launches_);
    return true;
}

int PlayOptions::ParFor(int level_) {
    const auto& file = Levels();
    return file.has_value() ? file->GetInt(LevelKey(level_, "par"), 0) : 0;
}

std::string PlayOptions::WinLineOf(int level_) {
    const auto& file = Levels();
    return file.has_value() ? file->GetString(LevelKey(level_, "win_line"), "") : "";
}

int PlayOptions::StarsFor(int level_, int launches_) {
    const int par = ParFor(level_);
    // Without a par there is nothing to measure against, so the win earns no stars.
    if (par <= 0) {
        return 0;
    }
    if (launches_ <= par) {
        return 3;
    }
    // With a par of 4, up to 4 launches earn three stars, 5 or 6 earn two, and 7 or more earn one.
    return launches_ <= par + kTwoStarsOver ? 2 : 1;
}

int PlayOptions::StarsOf(int level_) {
    return Progress::StarsOf(level_);
}

void PlayOptions::RecordStars(int level_, int stars_) {
    if (stars_ > StarsOf(level_)) {
        Progress::SetStars(level_, stars_);
    }
}

std::string PlayOptions::SeasonOf(int level_) {
    const auto& file = Levels();
    return file.has_value() ? file->GetString(LevelKey(level_, "season"), "winter") : "winter";
}

}  // namespace lf
