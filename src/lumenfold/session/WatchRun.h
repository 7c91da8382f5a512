#pragma once

#include <memory>
#include <string>

#include "lumenfold/replay/LaunchRecord.h"
#include "lumenfold/session/LaunchSources.h"

namespace lf {

// Someone's posted daily run played back in the endless scene: its launches drive the run,
// nothing of it is kept in the store or sent anywhere, and it can be hurried along.
class WatchRun {
public:
    static constexpr int kSpeeds[] = {1, 4, 16};

    // Set before the endless scene loads; the scene reads it as it is built.
    static void Begin(const LaunchRecord& record_, const std::string& initials_);
    // Back to the player's own game: the store takes writes again.
    static void End();
    static bool Active() { return m_active; }
    static const LaunchRecord& Record() { return m_record; }
    static const std::string& Initials() { return m_initials; }
    // A fresh source of the record's launches for the scene being built.
    static ReplaySource* NewSource();

    // Ticks of play per frame drawn: 1 unless a watched run is hurried.
    static int TicksPerFrame() { return m_active ? m_speed : 1; }
    static int Speed() { return m_speed; }
    static void NextSpeed();

private:
    static inline bool m_active = false;
    static inline int m_speed = 1;
    static inline LaunchRecord m_record;
    static inline std::string m_initials;
    static inline std::unique_ptr<ReplaySource> m_source;
};

}  // namespace lf
