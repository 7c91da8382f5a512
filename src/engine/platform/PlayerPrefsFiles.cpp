#include "engine/platform/PlayerPrefsFiles.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

namespace engine::prefs_files {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kAsideMark = ".damaged-";
// Far beyond what a store of settings reaches; a -wal larger than this is not read whole.
constexpr uintmax_t kMaxWalBytes = 64u * 1024u * 1024u;

std::string Timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof(text), "%Y%m%d-%H%M%S", &local);
    return text;
}

bool AnyExists(const std::string& base_) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(base_, ec)) ||
           fs::exists(fs::symlink_status(base_ + "-wal", ec)) ||
           fs::exists(fs::symlink_status(base_ + "-shm", ec));
}

std::string FreeAsideName(const std::string& path_) {
    const std::string base = path_ + std::string(kAsideMark) + Timestamp();
    std::string aside = base;
    for (int counter = 2; AnyExists(aside); ++counter) {
        aside = base + "-" + std::to_string(counter);
    }
    return aside;
}

std::string JournalPath(const std::string& path_) {
    return path_ + ".setting-aside";
}

// Renames reach the disk only once their folder is synced.
void SyncFolder(const std::string& path_) {
    const fs::path parent = fs::path(path_).parent_path();
    const int fd = open(parent.empty() ? "." : parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

bool WriteDurably(const std::string& path_, const std::string& text_) {
    const int fd = open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        return false;
    }
    const bool written =
        write(fd, text_.data(), text_.size()) == static_cast<ssize_t>(text_.size()) &&
        fsync(fd) == 0;
    return close(fd) == 0 && written;
}

// Moves each file of the set that is still under the live name; one already moved is left.
bool MoveSet(const std::string& path_, const std::string& aside_, std::string* error_) {
    for (const std::string suffix : {"", "-wal", "-shm"}) {
        const std::string from = path_ + suffix;
        const std::string to = aside_ + suffix;
        std::error_code ec;
        if (!fs::exists(fs::symlink_status(from, ec)) || fs::exists(fs::symlink_status(to, ec))) {
            continue;
        }
        fs::rename(from, to, ec);
        if (ec) {
            *error_ = from + ": " + ec.message();
            return false;
        }
    }
    SyncFolder(path_);
    return true;
}

uint32_t BigEndian(const unsigned char* bytes_) {
    return (uint32_t{bytes_[0]} << 24) | (uint32_t{bytes_[1]} << 16) | (uint32_t{bytes_[2]} << 8) |
           uint32_t{bytes_[3]};
}

uint32_t LittleEndian(const unsigned char* bytes_) {
    return (uint32_t{bytes_[3]} << 24) | (uint32_t{bytes_[2]} << 16) | (uint32_t{bytes_[1]} << 8) |
           uint32_t{bytes_[0]};
}

// SQLite's WAL checksum: pairs of 32-bit words, in the byte order the magic names.
struct WalSum {
    uint32_t s0 = 0;
    uint32_t s1 = 0;
    bool operator==(const WalSum&) const = default;
};

WalSum Checksum(WalSum sum_, const unsigned char* bytes_, size_t count_, bool bigEndian_) {
    for (size_t i = 0; i + 8 <= count_; i += 8) {
        const uint32_t a = bigEndian_ ? BigEndian(bytes_ + i) : LittleEndian(bytes_ + i);
        const uint32_t b = bigEndian_ ? BigEndian(bytes_ + i + 4) : LittleEndian(bytes_ + i + 4);
        sum_.s0 += a + sum_.s1;
        sum_.s1 += b + sum_.s0;
    }
    return sum_;
}

}  // namespace

std::string HeaderProblem(const std::string& path_) {
    std::error_code ec;
    const auto size = fs::file_size(path_, ec);
    if (ec) {
        return "";  // missing: a new store
    }
    if (size == 0) {
        const auto walSize = fs::file_size(path_ + "-wal", ec);
        return !ec && walSize > 0 ? "empty file beside a non-empty -wal" : "";
    }
    constexpr std::string_view kMagic("SQLite format 3\0", 16);
    std::array<unsigned char, 100> header{};
    std::ifstream in(path_, std::ios::binary);
    in.read(reinterpret_cast<char*>(header.data()), static_cast<std::streamsize>(header.size()));
    if (size < header.size() || in.gcount() != static_cast<std::streamsize>(header.size()) ||
        std::string_view(reinterpret_cast<const char*>(header.data()), kMagic.size()) != kMagic) {
        return "not an SQLite database";
    }
    // SQLite opens a file whose write version it does not know read-only, and refuses one
    // whose read version it does not know: either way the store could never be saved again.
    const unsigned writeVersion = header[18];
    const unsigned readVersion = header[19];
    if (readVersion != 1 && readVersion != 2) {
        return "header byte 19, the read version, is " + std::to_string(readVersion) +
               ", which SQLite cannot read";
    }
    if (writeVersion != 1 && writeVersion != 2) {
        return "header byte 18, the write version, is " + std::to_string(writeVersion) +
               ", which SQLite cannot write";
    }
    return "";
}

std::string WalProblem(const std::string& path_) {
    const std::string walPath = path_ + "-wal";
    std::error_code ec;
    if (!fs::is_regular_file(walPath, ec)) {
        return "";
    }
    const uintmax_t size = fs::file_size(walPath, ec);
    if (ec || size < 32 || size > kMaxWalBytes) {
        return "";
    }
    std::ifstream in(walPath, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    if (text.size() < 32) {
        return "";
    }
    const uint32_t magic = BigEndian(bytes);
    const uint32_t pageSize = BigEndian(bytes + 8);
    const bool bigEndian = (magic & 1u) != 0;
    const bool pageSizeOk =
        pageSize >= 512 && pageSize <= 65536 && (pageSize & (pageSize - 1)) == 0;
    const WalSum headerSum = Checksum({}, bytes, 24, bigEndian);
    if ((magic & ~1u) != 0x377f0682u || BigEndian(bytes + 4) != 3007000u || !pageSizeOk ||
        headerSum != WalSum{BigEndian(bytes + 24), BigEndian(bytes + 28)}) {
        // SQLite ignores such a -wal whole; nothing after its header can be trusted either.
        return text.size() > 32 ? "its -wal has a damaged header, so SQLite would ignore every "
                                  "transaction in it"
                                : "";
    }
    const uint32_t salt1 = BigEndian(bytes + 16);
    const uint32_t salt2 = BigEndian(bytes + 20);
    const size_t frameSize = 24 + size_t{pageSize};
    const size_t frames = (text.size() - 32) / frameSize;

    // SQLite takes the frames up to the first one that fails as the log, and drops the rest
    // as a torn write. Frames of this log (its salts) that still check out on their own past
    // that point, and end a transaction, were committed: the break is damage, not a tear.
    WalSum running = headerSum;
    size_t frame = 0;
    for (; frame < frames; ++frame) {
        const unsigned char* f = bytes + 32 + frame * frameSize;
        if (BigEndian(f + 8) != salt1 || BigEndian(f + 12) != salt2) {
            break;
        }
        WalSum sum = Checksum(running, f, 8, bigEndian);
        sum = Checksum(sum, f + 24, pageSize, bigEndian);
        if (sum != WalSum{BigEndian(f + 16), BigEndian(f + 20)}) {
            break;
        }
        running = sum;
    }
    int dropped = 0;
    for (size_t later = frame + 1; frame < frames && later < frames; ++later) {
        const unsigned char* before = bytes + 32 + (later - 1) * frameSize;
        const unsigned char* f = bytes + 32 + later * frameSize;
        if (BigEndian(f + 8) != salt1 || BigEndian(f + 12) != salt2 || BigEndian(f + 4) == 0) {
            continue;
        }
        WalSum sum = Checksum({BigEndian(before + 16), BigEndian(before + 20)}, f, 8, bigEndian);
        sum = Checksum(sum, f + 24, pageSize, bigEndian);
        dropped += sum == WalSum{BigEndian(f + 16), BigEndian(f + 20)};
    }
    if (dropped == 0) {
        return "";
    }
    return "its -wal has a frame that fails its checksum, and SQLite would drop the " +
           std::to_string(dropped) + " committed transaction" + (dropped == 1 ? "" : "s") +
           " after it";
}

bool NobodyElseHasIt(const std::string& path_) {
    const int fd = open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return true;
    }
    // The byte range SQLite's shared lock takes (its PENDING_BYTE + 2, 510 bytes). An
    // open-file-description lock query leaves the locks of this process alone.
    struct flock probe {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    probe.l_start = 0x40000000 + 2;
    probe.l_len = 510;
    const bool free = fcntl(fd, F_OFD_GETLK, &probe) != 0 || probe.l_type == F_UNLCK;
    close(fd);
    return free;
}

bool LockForThisProcess(const std::string& path_) {
    static std::vector<std::string> held;
    if (std::find(held.begin(), held.end(), path_) != held.end()) {
        return true;  // a second lock of our own would refuse us
    }
    std::error_code ec;
    const fs::path parent = fs::path(path_).parent_path();
    if (!parent.empty()) {
        fs::create_directories(parent, ec);
    }
    // Never closed: the lock lasts as long as the process, and goes with it however it ends.
    const int fd = open((path_ + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        return true;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool taken = errno == EWOULDBLOCK;
        close(fd);
        return !taken;
    }
    held.push_back(path_);
    return true;
}

bool SetAside(const std::string& path_, std::string* aside_, std::string* error_) {
    const std::string aside = FreeAsideName(path_);
    const std::string journal = JournalPath(path_);
    const std::string draft = journal + ".tmp";
    if (!WriteDurably(draft, aside + "\n")) {
        *error_ = "cannot write " + draft;
        std::error_code ec;
        fs::remove(draft, ec);
        return false;
    }
    std::error_code ec;
    fs::rename(draft, journal, ec);
    if (ec) {
        *error_ = journal + ": " + ec.message();
        fs::remove(draft, ec);
        return false;
    }
    SyncFolder(path_);
    if (!MoveSet(path_, aside, error_)) {
        return false;  // the journal stays: the next start finishes the move
    }
    fs::remove(journal, ec);
    SyncFolder(path_);
    *aside_ = aside;
    return true;
}

std::optional<std::string> FinishSetAside(const std::string& path_) {
    const std::string journal = JournalPath(path_);
    std::error_code ec;
    fs::remove(journal + ".tmp", ec);  // a journal never finished; nothing was moved for it
    if (!fs::is_regular_file(journal, ec)) {
        return std::nullopt;
    }
    std::ifstream in(journal);
    std::string aside;
    std::getline(in, aside);
    in.close();
    // Only a name of our own making beside the store is followed.
    const std::string expected = path_ + std::string(kAsideMark);
    if (!aside.starts_with(expected) || aside.find('/', expected.size()) != std::string::npos) {
        fs::remove(journal, ec);
        return std::nullopt;
    }
    std::string error;
    if (!MoveSet(path_, aside, &error)) {
        return std::nullopt;
    }
    fs::remove(journal, ec);
    SyncFolder(path_);
    return aside;
}

bool HasUnclosedWal(const std::string& path_) {
    std::error_code ec;
    const uintmax_t size = fs::file_size(path_ + "-wal", ec);
    return !ec && size > 0 && fs::is_regular_file(path_, ec);
}

bool KeepUnclosedCopy(const std::string& path_, std::string* error_) {
    const std::string copy = path_ + ".unclosed";
    std::error_code ec;
    if (fs::exists(fs::symlink_status(copy, ec))) {
        return true;
    }
    // The copy of the store lands last, under its name at once: its presence says the pair
    // is whole.
    const auto options = fs::copy_options::overwrite_existing;
    for (const auto& [from, to] :
         {std::pair{path_ + "-wal", copy + "-wal"}, std::pair{path_, copy + ".tmp"}}) {
        fs::copy_file(from, to, options, ec);
        if (ec) {
            *error_ = from + ": " + ec.message();
            return false;
        }
    }
    fs::rename(copy + ".tmp", copy, ec);
    if (ec) {
        *error_ = copy + ": " + ec.message();
        return false;
    }
    SyncFolder(path_);
    return true;
}

void DropUnclosedCopy(const std::string& path_) {
    std::error_code ec;
    for (const char* suffix : {".unclosed", ".unclosed-wal", ".unclosed.tmp"}) {
        fs::remove(path_ + suffix, ec);
    }
}

uint32_t StoredGeneration(const std::string& path_) {
    std::array<unsigned char, 64> header{};
    std::ifstream in(path_, std::ios::binary);
    in.read(reinterpret_cast<char*>(header.data()), static_cast<std::streamsize>(header.size()));
    return in.gcount() == static_cast<std::streamsize>(header.size()) ? BigEndian(&header[60]) : 0;
}

bool SetWalAside(const std::string& path_, std::string* aside_, std::string* error_) {
    const std::string aside = FreeAsideName(path_);
    std::error_code ec;
    fs::copy_file(path_, aside, ec);
    if (!ec) {
        fs::rename(path_ + "-wal", aside + "-wal", ec);
    }
    if (ec) {
        *error_ = ec.message();
        return false;
    }
    fs::remove(path_ + "-shm", ec);  // an index of the -wal, rebuilt from whatever is there
    SyncFolder(path_);
    *aside_ = aside;
    return true;
}

bool CopyAside(const std::string& path_, std::string* aside_, std::string* error_) {
    const std::string aside = FreeAsideName(path_);
    for (const std::string suffix : {"", "-wal"}) {
        std::error_code ec;
        fs::copy_file(path_ + suffix, aside + suffix, ec);
        if (ec) {
            *error_ = path_ + suffix + ": " + ec.message();
            return false;
        }
    }
    SyncFolder(path_);
    *aside_ = aside;
    return true;
}

}  // namespace engine::prefs_files
