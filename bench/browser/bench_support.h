#pragma once
// Shared by the identity-switch benchmark and the bare WebKitGTK program it is compared
// with: the same local page, the same clock and the same process-tree accounting.
#include <cstdint>
#include <string>
#include <vector>

namespace kivo::bench {

// A small shop-like page on 127.0.0.1 served from this process's main loop; it stores a
// cookie and localStorage like a logged-in page does.
class LocalPage {
public:
    LocalPage();
    ~LocalPage();
    std::string url(int identity) const;

private:
    struct Impl;
    Impl* impl_;
};

std::int64_t monotonicMicros();
// Wall-clock nanoseconds, comparable with `date +%s%N` in the driver script.
std::int64_t realtimeNanos();

// Runs the main loop until `done` is true (or 60 s pass, reported as a failure).
template <typename F>
bool spinUntil(F&& done);
bool spinUntilImpl(bool (*check)(void*), void* data);
template <typename F>
bool spinUntil(F&& done) {
    return spinUntilImpl([](void* d) { return (*static_cast<F*>(d))(); }, &done);
}

struct ProcessTree {
    std::int64_t pssKiB = 0;  // this process and every descendant (web, network, sandbox)
    int webProcesses = 0;
    int networkProcesses = 0;
};
ProcessTree processTree();

// The process tree after `ms` milliseconds more of the main loop.
ProcessTree settledAfter(int ms);
// Waits (up to 10 s) for the web processes of discarded views to exit.
ProcessTree settledProcessTree();

double median(std::vector<double> values);

}  // namespace kivo::bench
