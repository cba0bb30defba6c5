/*
 * Estimates what one web process costs from /proc. processes() maps every pid to its parent and
 * name; webProcessPssMiB walks this process's descendants breadth-first and averages the PSS that
 * pssKiB reads from smaps_rollup over those named like WebKit's web process. Entries that vanish
 * or cannot be read are skipped.
 */
#include "browser/web_process_memory.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace kivo {

namespace {

struct Process {
    int parent = 0;
    std::string name;
};

std::map<int, Process> processes() {
    std::map<int, Process> found;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
        const std::string pid = entry.path().filename();
        if (pid.empty() || !std::all_of(pid.begin(), pid.end(), [](unsigned char c) { return std::isdigit(c); })) continue;
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        if (!std::getline(stat, line)) continue;
        // "pid (name) state ppid ...": the name may hold spaces and parentheses.
        const auto open = line.find('('), close = line.rfind(')');
        // The name ends at the last ")" because it may hold one itself; close + 2 skips ") " to
        // reach the state letter.
        if (open == std::string::npos || close == std::string::npos || close + 2 > line.size()) continue;
        std::istringstream rest(line.substr(close + 2));
        char state = 0;
        Process p;
        rest >> state >> p.parent;
        p.name = line.substr(open + 1, close - open - 1);
        found[std::stoi(pid)] = p;
    }
    return found;
}

long pssKiB(int pid) {
    std::ifstream rollup("/proc/" + std::to_string(pid) + "/smaps_rollup");
    std::string key;
    long value = 0;
    while (rollup >> key)
        if (key == "Pss:" && rollup >> value) return value;
    return 0;
}

}  // namespace

std::optional<int> webProcessPssMiB() {
    const auto all = processes();
    std::vector<int> below{static_cast<int>(getpid())};
    // below grows while it is being scanned, so it is walked by index. Entry 0 is this process
    // itself and is not measured.
    for (std::size_t i = 0; i < below.size(); ++i)
        for (const auto& [pid, p] : all)
            if (p.parent == below[i]) below.push_back(pid);
    long total = 0;
    int count = 0;
    for (std::size_t i = 1; i < below.size(); ++i) {
        // Linux keeps process names to 15 characters, so "WebKitWebProcess" shows up cut down to
        // this prefix.
        if (all.at(below[i]).name.rfind("WebKitWebProces", 0) != 0) continue;
        if (const long kib = pssKiB(below[i]); kib > 0) {
            total += kib;
            ++count;
        }
    }
    if (count == 0) return std::nullopt;
    // Rounds to the nearest MiB: 150000 KiB over 2 processes averages 75000, and (75000 + 512) /
    // 1024 gives 73.
    return static_cast<int>((total / count + 512) / 1024);
}

}  // namespace kivo
