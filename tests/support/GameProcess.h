#pragma once

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace testsupport {

// The data folder the game's default store goes in, one per test process: the player's own
// saved progress stays untouched, and tests running side by side never share a store (the
// game lets one running copy use a store at a time).
class GameDataHome {
public:
    static const std::string& Path() {
        static GameDataHome home;
        return home.m_path;
    }
    ~GameDataHome() {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }

private:
    GameDataHome() {
        char pattern[] = "/tmp/lumenfold-data-XXXXXX";
        if (mkdtemp(pattern) != nullptr) {
            m_path = pattern;
        }
    }
    std::string m_path;
};

struct GameRun {
    int m_status = -1;  // the exit status; -1 when it did not exit by itself
    std::string m_output;
};

// Runs the built game with args_, after the variable settings env_ if any, and captures its
// standard output, and its error output too when withStderr_.
inline GameRun RunGame(const std::string& args_, bool withStderr_ = true,
                       const std::string& env_ = "") {
    const std::string command = "export XDG_DATA_HOME='" + GameDataHome::Path() +
                                "' XDG_CACHE_HOME='" + GameDataHome::Path() + "/cache'; " +
                                (env_.empty() ? "" : env_ + " ") + LUMENFOLD_GAME_BINARY + " " +
                                args_ + (withStderr_ ? " 2>&1" : " 2>/dev/null");
    GameRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return run;
    }
    std::array<char, 512> buffer{};
    while (fgets(buffer.data(), buffer.size(), pipe) != nullptr) {
        run.m_output += buffer.data();
    }
    const int raw = pclose(pipe);
    run.m_status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

}  // namespace testsupport
