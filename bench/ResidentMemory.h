#pragma once

#include <unistd.h>

#include <fstream>

// The process's resident memory now, in MiB (0 where /proc is not there).
inline double ResidentMb() {
    long pages = 0;
    long resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) /
           (1024.0 * 1024.0);
}
