#pragma once

#include <string>

namespace app {

struct Options {
    bool m_headless = false;
    int m_frames = -1;  // -1: until the window closes (headless: kDefaultHeadlessFrames)
    std::string m_prefsPath;
    int m_width = 0;  // 0: the backend's default
    int m_height = 0;
    bool m_fullscreen = false;
    std::string m_screenshotPath;
    bool m_help = false;
    bool m_version = false;
    int m_level = 0;                   // 0: the menus; else a story level started directly
    std::string m_playCode;            // a shared level's code, played instead of a story level
    bool m_prefersCalmMotion = false;  // the system asks for calm motion
    int m_prefersTextSize = 100;       // the system's text size, in percent
    bool m_skipStory = false;          // with m_level: straight into play, past the chapter screen
    bool m_autoplay = false;
    std::string m_recordPath;
    std::string m_replayPath;
    std::string m_watchRun;     // a posted daily run to play back: its address, or its number
    std::string m_startScene;   // a scene by name instead of the first one
    std::string m_startOption;  // the option that chose m_startScene, for messages
    bool m_openShop = false;    // the menu scene opens on the shop
    int m_article = -1;         // with the menu scene: the article shown at once (-1: none)
    int m_newScore = 0;         // with --scores: a score waiting for its initials
    std::string m_scoreServer;
    std::string m_scoreSecretFile;
    std::string m_inputScriptPath;
    bool m_endless = false;  // endless mode started directly
    int m_seed = 0;          // with m_endless: the run's seed
    bool m_seedGiven = false;
    std::string m_daily;  // the day of a daily run ("YYYY-MM-DD"), whose seed it sets
    int m_rounds = 0;     // with m_endless: stop after this many won rounds (0: until one is lost)
};

constexpr int kDefaultHeadlessFrames = 600;

// False with a one-line reason for an unknown option or a bad value.
bool ParseOptions(int argc_, const char* const* argv_, Options& options_, std::string& error_);
const char* UsageText();

}  // namespace app
