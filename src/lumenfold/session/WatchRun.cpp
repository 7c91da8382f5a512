/*
 * Holds a watched run in statics: Begin stores the record and holds back store writes, NewSource
 * makes the source that replays it, and End lifts the hold.
 */
#include "lumenfold/session/WatchRun.h"

#include "lumenfold/config/PrefManager.h"
#include "lumenfold/session/LaunchSources.h"

namespace lf {

void WatchRun::Begin(const LaunchRecord& record_, const std::string& initials_) {
    m_active = true;
    m_speed = 1;
    m_record = record_;
    m_initials = initials_;
    PrefManager::HoldWrites = true;
}

void WatchRun::End() {
    m_active = false;
    m_speed = 1;
    PrefManager::HoldWrites = false;
}

ReplaySource* WatchRun::NewSource() {
    // Replaces the source handed out before, which is destroyed, so its pointer must no longer be
    // in use.
    m_source = std::make_unique<ReplaySource>(m_record.m_launches);
    return m_source.get();
}

void WatchRun::NextSpeed() {
    // Stops one short of the last speed, which falls through to the first: 1, 4, 16, then 1.
    for (size_t i = 0; i + 1 < std::size(kSpeeds); ++i) {
        if (kSpeeds[i] == m_speed) {
            m_speed = kSpeeds[i + 1];
            return;
        }
    }
    m_speed = kSpeeds[0];
}

}  // namespace lf
