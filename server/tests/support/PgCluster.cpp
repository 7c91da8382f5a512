/*
 * Gives a test its own PostgreSQL server by running initdb and pg_ctl as child processes. Start
 * makes a temporary folder, fills it with a new data directory and tries ports until the server
 * comes up. Restart and Url build on the folder, binary path and port that Start stored, so they
 * need a successful Start first. Run launches each program and hands back its exit status and its
 * output, which goes into the error text when a step of Start or Restart fails.
 */
#include "PgCluster.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

namespace scores {

namespace {

// Binds to port 0 so that the kernel picks an unused port, then reads that port back and closes
// the socket. Nothing holds the port after that, so another process can take it first; Start copes
// by trying again with a new one.
uint16_t FreePort() {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    uint16_t port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        port = ntohs(address.sin_port);
    }
    close(fd);
    return port;
}

}  // namespace

std::string PgCluster::BinDir() {
    std::vector<std::string> found;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator("/usr/lib/postgresql", ignored)) {
        if (std::filesystem::exists(entry.path() / "bin" / "initdb"))
            found.push_back((entry.path() / "bin").string());
    }
    if (found.empty())
        return "";
    // Sorts by version number, not by text: as text "16" comes before "9", while atoi gives 9 <
    // 16, so back() is the folder of 16.
    std::sort(found.begin(), found.end(), [](const std::string& a_, const std::string& b_) {
        return std::atoi(std::filesystem::path(a_).parent_path().filename().c_str()) <
               std::atoi(std::filesystem::path(b_).parent_path().filename().c_str());
    });
    return found.back();
}

PgCluster::~PgCluster() {
    Stop();
    std::error_code ignored;
    if (!m_folder.empty())
        std::filesystem::remove_all(m_folder, ignored);
}

int PgCluster::Run(std::vector<std::string> args_, std::string& output_) const {
    if (geteuid() == 0)
        args_.insert(args_.begin(), {"/usr/sbin/runuser", "-u", "nobody", "--"});
    std::vector<char*> argv;
    for (std::string& arg : args_) argv.push_back(arg.data());
    argv.push_back(nullptr);
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0)
        return -1;
    pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        dup2(out[1], STDERR_FILENO);
        // nobody cannot enter root's working folder.
        if (chdir(m_folder.c_str()) != 0)
            _exit(126);
        execv(argv[0], argv.data());
        _exit(127);
    }
    // While the parent holds the write end, read never reports the end of the output. Reading
    // comes before waitpid because a child that fills the pipe would block and never exit.
    close(out[1]);
    char chunk[1024];
    ssize_t got;
    while ((got = read(out[0], chunk, sizeof chunk)) > 0)
        output_.append(chunk, static_cast<size_t>(got));
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // A child killed by a signal gives -1; 126 means the folder could not be entered, 127 that the
    // program could not be executed.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool PgCluster::Start(std::string& error_) {
    m_bin = BinDir();
    if (m_bin.empty()) {
        error_ = "no PostgreSQL server installed (bash scripts/setup.sh installs it)";
        return false;
    }
    std::string pattern = (std::filesystem::temp_directory_path() / "lumenfold-pg-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        error_ = "no temporary folder";
        return false;
    }
    // Stored at once, so the destructor removes the folder even when a later step fails.
    m_folder = pattern;
    if (geteuid() == 0) {
        passwd* nobody = getpwnam("nobody");
        if (!nobody || chown(m_folder.c_str(), nobody->pw_uid, nobody->pw_gid) != 0) {
            error_ = "cannot hand " + m_folder + " to nobody";
            return false;
        }
    }
    std::string output;
    // A throwaway cluster: trust on loopback only, no password anywhere.
    if (Run({m_bin + "/initdb", "-D", m_folder + "/data", "-U", "scores", "--auth=trust", "-E",
             "UTF8", "--locale=C", "--no-sync"},
            output) != 0) {
        error_ = "initdb failed: " + output;
        return false;
    }
    for (int attempt = 0; attempt < 5 && !m_running; ++attempt) {
        m_port = FreePort();
        output.clear();
        std::string options =
            "-c listen_addresses=127.0.0.1 -p " + std::to_string(m_port) + " -k " + m_folder;
        // The -l log file matters to Run: a server that inherited the pipe would keep it open, and
        // the read loop would not end while the server ran.
        if (Run({m_bin + "/pg_ctl", "-D", m_folder + "/data", "-o", options, "-l",
                 m_folder + "/log", "-w", "-t", "30", "start"},
                output) == 0) {
            m_running = true;
        }
    }
    if (!m_running) {
        error_ = "pg_ctl start failed: " + output;
        return false;
    }
    return true;
}

bool PgCluster::Restart(std::string& error_) {
    std::string output;
    std::string options =
        "-c listen_addresses=127.0.0.1 -p " + std::to_string(m_port) + " -k " + m_folder;
    if (Run({m_bin + "/pg_ctl", "-D", m_folder + "/data", "-o", options, "-l", m_folder + "/log",
             "-m", "fast", "-w", "-t", "30", "restart"},
            output) != 0) {
        error_ = "pg_ctl restart failed: " + output;
        return false;
    }
    return true;
}

void PgCluster::Stop() {
    if (!m_running)
        return;
    std::string output;
    Run({m_bin + "/pg_ctl", "-D", m_folder + "/data", "-m", "fast", "-w", "stop"}, output);
    m_running = false;
}

std::string PgCluster::Url() const {
    return "postgresql://scores@127.0.0.1:" + std::to_string(m_port) + "/postgres";
}

}  // namespace scores
