#pragma once

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace testsupport {

struct GameRun {
    int m_status = -1;  // the exit status; -1 when it did not exit by itself
    std::string m_output;
};

// Runs the built game with args_, after the variable settings env_ if any, and captures its
// standard output, and its error output too when withStderr_.
inline GameRun RunGame(const std::string& args_, bool withStderr_ = true,
                       const std::string& env_ = "") {
    const std::string command = (env_.empty() ? "" : env_ + " ") + LUMENFOLD_GAME_BINARY + " " +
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
