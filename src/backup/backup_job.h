#pragma once
// What export and import have in common: work done in bounded steps by whoever drives it
// (the GTK main loop in the app, a plain loop on the command line), progress reported after
// each step, and one Chinese message when it failed.
#include <cstdint>
#include <functional>
#include <string>

namespace kivo::backup {

// Bytes done and bytes in all; `total` may grow while an import learns the archive.
using ProgressCallback = std::function<void(std::uint64_t done, std::uint64_t total)>;

class SteppedJob {
public:
    virtual ~SteppedJob() = default;
    // Does one bounded piece of work (a few MiB at most); true while more remains.
    virtual bool step() = 0;
    bool failed() const { return !error_.empty(); }
    // Why it failed, in words for the user.
    const std::string& error() const { return error_; }
    void setProgressCallback(ProgressCallback callback) { progress_ = std::move(callback); }

protected:
    void report(std::uint64_t done, std::uint64_t total) {
        if (progress_) progress_(done, total);
    }
    // Records the first failure only.
    void fail(std::string message) {
        if (error_.empty()) error_ = std::move(message);
    }

private:
    std::string error_;
    ProgressCallback progress_;
};

// Runs the job to its end on the calling thread; false when it failed.
inline bool runToEnd(SteppedJob& job) {
    while (job.step()) {
    }
    return !job.failed();
}

}  // namespace kivo::backup
