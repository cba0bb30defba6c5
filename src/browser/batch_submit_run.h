#pragma once
// One address to many identities, one identity after another, without the screen: the
// state of the run, each identity's outcome, and the stored log written after every
// identity. Display-free; the progress sheet and the result log watch it.
//
// Driving it: start(address, ids, page on screen) → signalProgress after each step,
// signalEnded when every identity has its outcome (or the rest were stopped); stop() lets
// the identity in progress finish or time out and starts no other; retryUnsuccessful() runs
// the identities without success again. The log (log()) is the same one the store holds.
#include <optional>
#include <string>
#include <vector>

#include <sigc++/signal.h>

#include "browser/address_submitter.h"
#include "browser/main_loop_tasks.h"
#include "model/login_marks.h"
#include "model/profile_store.h"
#include "model/submission_log.h"

namespace kivo {

inline constexpr const char* kSubmissionStoppedMessage = "未提交（已停止）";
inline constexpr const char* kIdentityDeletedMessage = "身份已删除";

// The script's outcome as stored: its result and the same message a single submission shows.
BatchSubmitEntry outcomeEntry(const ScriptOutcome& outcome);
SubmissionResult submissionResultOf(const ScriptOutcome& outcome);

class BatchSubmitRun {
public:
    enum class State { idle, running, stopping, ended };

    // All four must outlive the run. The store tells whether an identity still exists when
    // its turn comes and gives its user agent and last page.
    BatchSubmitRun(ProfileStore& store, AddressSubmitter& submitter, BatchSubmitLogStore& logStore, LoginMarks& marks);
    BatchSubmitRun(const BatchSubmitRun&) = delete;
    BatchSubmitRun& operator=(const BatchSubmitRun&) = delete;

    // Whether a run can start with these: some identity chosen, nothing running, and a shop
    // page on screen (an http(s) address).
    bool canStart(const std::vector<Uuid>& ids, const std::string& pageOnScreen) const;
    // Starts a new run (replacing the stored log); false when it cannot start. Ids are taken
    // in order, repeated ones once.
    bool start(const AddressEntry& address, const std::vector<Uuid>& ids, const std::string& pageOnScreen);
    // A new run of the same address for the identities of the last log without success.
    bool retryUnsuccessful(const std::string& pageOnScreen);
    // The identity in progress finishes (or times out); the others get "未提交（已停止）".
    void stop();

    State state() const { return state_; }
    bool running() const { return state_ == State::running || state_ == State::stopping; }
    // How many identities have their outcome, and how many were chosen ("正在提交 k / N").
    std::size_t finishedCount() const { return log_.finishedCount(); }
    std::size_t total() const { return log_.entries.size(); }
    // The identity being submitted now; none between identities and when not running.
    std::optional<Uuid> current() const;
    // The current run's log, or the last stored one (after a restart) until a run starts.
    const BatchSubmitLog* log() const { return hasLog_ ? &log_ : nullptr; }

    // After every change of state, progress or current identity.
    sigc::signal<void()> signalProgress;
    // With the index of the log entry that just got its outcome.
    sigc::signal<void(std::size_t)> signalEntryFinished;
    // Once per run, when it has ended (finished or stopped).
    sigc::signal<void()> signalEnded;

private:
    void next();
    void finishEntry(std::size_t index, BatchSubmitEntry outcome);
    void end();
    void save();

    ProfileStore& store_;
    AddressSubmitter& submitter_;
    BatchSubmitLogStore& logStore_;
    LoginMarks& marks_;

    State state_ = State::idle;
    BatchSubmitLog log_;
    bool hasLog_ = false;
    std::optional<std::size_t> inProgress_;
    MainLoopTasks tasks_;
};

}  // namespace kivo
