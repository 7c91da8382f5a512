/*
 * Runs the score server binary as a child process for tests. The constructor prepares a folder
 * with the secret file, Start forks the server and reads its first output line to learn the port,
 * and Stop or Kill ends and reaps it. The folder, secret and default database stay until the
 * destructor, so Start can be called again after Stop or Kill and find the same data.
 * RunScoreServer stands apart: it runs the binary once and collects what it printed.
 */
#include "ScoreServerProcess.h"

#include "ClientConnection.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace scores {

namespace {

// The pointers lead into args_, so that vector must stay alive and unchanged until execv.
std::vector<char*> Argv(std::vector<std::string>& args_) {
    std::vector<char*> argv;
    for (std::string& arg : args_) argv.push_back(arg.data());
    argv.push_back(nullptr);
    return argv;
}

}  // namespace

ScoreServerProcess::ScoreServerProcess() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "lumenfold-scores-XXXXXX").string();
    if (mkdtemp(pattern.data()))
        m_folder = pattern;
    // A fresh 13-character secret each time: nothing built in.
    static constexpr char kAlphabet[] = "abcdefghijkmnopqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    std::random_device device;
    // sizeof counts the closing zero byte, so the index runs over 58 - 1 = 57 characters.
    for (int i = 0; i < 13; ++i) m_secret.push_back(kAlphabet[device() % (sizeof kAlphabet - 1)]);
    m_secretFile = m_folder + "/secret";
    std::ofstream(m_secretFile) << m_secret << "\n";
    chmod(m_secretFile.c_str(), 0600);
    m_sqliteFile = m_folder + "/scores.sqlite";
}

ScoreServerProcess::~ScoreServerProcess() {
    if (m_pid > 0)
        Stop();
    std::error_code ignored;
    if (!m_folder.empty())
        std::filesystem::remove_all(m_folder, ignored);
}

std::string ScoreServerProcess::BaseUrl() const {
    return "http://127.0.0.1:" + std::to_string(m_port) + "/";
}

std::string ScoreServerProcess::FetchTable(const std::string& game_) const {
    ClientConnection client;
    int status = 0;
    std::string body;
    if (!client.Connect("127.0.0.1", m_port) ||
        !client.Get("/" + game_ + "/display.php", status, body) || status != 200) {
        return "";
    }
    return body;
}

std::string ScoreServerProcess::ErrorText() const {
    std::ifstream file(m_folder + "/stderr.log");
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

bool ScoreServerProcess::Start(const std::vector<std::string>& extraArgs_, const std::string& db_,
                               uint16_t port_) {
    m_error.clear();
    m_db = db_.empty() ? "sqlite:" + m_sqliteFile : db_;
    std::vector<std::string> args = {LUMENFOLD_SCORES_BINARY,
                                     "--listen",
                                     "127.0.0.1:" + std::to_string(port_),
                                     "--secret-file",
                                     m_secretFile,
                                     "--db",
                                     m_db};
    args.insert(args.end(), extraArgs_.begin(), extraArgs_.end());
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0)
        return false;
    std::string errorLog = m_folder + "/stderr.log";
    // Nothing allocates after the fork: the test may have threads running.
    std::vector<char*> argv = Argv(args);
    pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        // Appending keeps the text of earlier runs, so ErrorText also covers the starts before
        // this one.
        int log = open(errorLog.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        if (log >= 0)
            dup2(log, STDERR_FILENO);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(out[1]);
    if (pid < 0) {
        close(out[0]);
        return false;
    }
    m_pid = pid;
    std::string line;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        pollfd entry{out[0], POLLIN, 0};
        // Waking every 100 ms lets the loop check the 15-second deadline while the server is
        // silent.
        if (poll(&entry, 1, 100) <= 0)
            continue;
        char chunk[256];
        ssize_t got = read(out[0], chunk, sizeof chunk);
        // End of output means the server has exited or closed stdout, so waiting for the deadline
        // would bring nothing more.
        if (got <= 0)
            break;
        line.append(chunk, static_cast<size_t>(got));
    }
    close(out[0]);
    size_t at = line.find("listening on ");
    size_t comma = line.find(',', at);
    if (at == std::string::npos || comma == std::string::npos) {
        // Kill waits for the process to end, so ErrorText then reads a complete log.
        Kill();
        m_error = "the server did not start: " + ErrorText();
        return false;
    }
    std::string address = line.substr(at + 13, comma - at - 13);
    m_port = static_cast<uint16_t>(std::atoi(address.substr(address.rfind(':') + 1).c_str()));
    return true;
}

int ScoreServerProcess::Stop() {
    if (m_pid <= 0)
        return -1;
    kill(m_pid, SIGTERM);
    int status = 0;
    waitpid(m_pid, &status, 0);
    m_pid = -1;
    // Death by a signal shows as 128 plus its number, so a crash with SIGSEGV (11) gives 139.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

void ScoreServerProcess::Kill() {
    if (m_pid <= 0)
        return;
    kill(m_pid, SIGKILL);
    waitpid(m_pid, nullptr, 0);
    m_pid = -1;
}

// Both streams share one pipe, which is read to its end before waitpid so that a talkative child
// cannot block on a full pipe. Returns -1 when there is no pipe or a signal ended the child, and
// 127 when the binary could not be executed.
int RunScoreServer(const std::vector<std::string>& args_, std::string& output_) {
    std::vector<std::string> args = {LUMENFOLD_SCORES_BINARY};
    args.insert(args.end(), args_.begin(), args_.end());
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0)
        return -1;
    std::vector<char*> argv = Argv(args);
    pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        dup2(out[1], STDERR_FILENO);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(out[1]);
    output_.clear();
    char chunk[1024];
    ssize_t got;
    while ((got = read(out[0], chunk, sizeof chunk)) > 0)
        output_.append(chunk, static_cast<size_t>(got));
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace scores
