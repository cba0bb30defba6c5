/*
 * Submits one address for each identity in a stored log, one identity at a time: start builds the
 * log and calls next, which hands the first entry without a result to the submitter; its answer
 * goes through finishEntry, which saves the log before any signal, and next is posted to a later
 * main loop turn. stop only switches the state, so the next call to next marks every waiting entry
 * stopped and ends the run. The lifetime of tasks_ guards callbacks that arrive after the run is
 * gone.
 */
#include "browser/batch_submit_run.h"

#include <algorithm>
#include <set>

#include <glib.h>

#include "browser/submission_page.h"

namespace kivo {

// Only the exact texts "OK" and "NOT_LOGIN" count; any other text or a failed script is a failure.
SubmissionResult submissionResultOf(const ScriptOutcome& outcome) {
    if (const auto* settled = std::get_if<ScriptSettled>(&outcome)) {
        if (settled->text == "OK") return SubmissionResult::succeeded;
        if (settled->text == "NOT_LOGIN") return SubmissionResult::notLoggedIn;
    }
    return SubmissionResult::failed;
}

BatchSubmitEntry outcomeEntry(const ScriptOutcome& outcome) {
    BatchSubmitEntry entry;
    entry.result = submissionResultOf(outcome);
    entry.message = addressResultMessage(outcome);
    return entry;
}

BatchSubmitRun::BatchSubmitRun(ProfileStore& store, AddressSubmitter& submitter, BatchSubmitLogStore& logStore,
                               LoginMarks& marks)
    : store_(store), submitter_(submitter), logStore_(logStore), marks_(marks) {
    if (auto stored = logStore_.load()) {
        log_ = std::move(*stored);
        hasLog_ = true;
    }
}

bool BatchSubmitRun::canStart(const std::vector<Uuid>& ids, const std::string& pageOnScreen) const {
    BrowserProfile probe;
    // A default identity only tests whether the page on screen gives a submission page at all.
    return !running() && !ids.empty() && submissionPageFor(probe, pageOnScreen).has_value();
}

bool BatchSubmitRun::start(const AddressEntry& address, const std::vector<Uuid>& ids, const std::string& pageOnScreen) {
    if (!canStart(ids, pageOnScreen)) return false;
    BatchSubmitLog log;
    log.startedAt = Date::now();
    log.address = address;
    log.pageOnScreen = pageOnScreen;
    std::set<Uuid> seen;
    for (const auto& id : ids) {
        // Repeats are dropped keeping the first position: ids A, B, A give entries A, B. An id
        // missing from the store gets an empty name.
        if (!seen.insert(id).second) continue;
        const BrowserProfile* p = store_.profile(id);
        log.entries.push_back({id, p ? p->name : std::string(), std::nullopt, std::string()});
    }
    log_ = std::move(log);
    hasLog_ = true;
    state_ = State::running;
    inProgress_.reset();
    save();
    signalProgress.emit();
    next();
    return true;
}

bool BatchSubmitRun::retryUnsuccessful(const std::string& pageOnScreen) {
    if (!hasLog_ || running()) return false;
    // Copied because start replaces log_ with the new run's log.
    const AddressEntry address = log_.address;
    return start(address, log_.unsuccessful(), pageOnScreen);
}

void BatchSubmitRun::stop() {
    if (state_ != State::running) return;
    state_ = State::stopping;
    signalProgress.emit();
    // With a submission in flight its callback posts next; otherwise it is posted here.
    if (!inProgress_) tasks_.post([this] { next(); });
}

std::optional<Uuid> BatchSubmitRun::current() const {
    if (!inProgress_) return std::nullopt;
    return log_.entries[*inProgress_].identity;
}

void BatchSubmitRun::next() {
    // Returns at once while a submission is in flight, so only one job is ever with the submitter.
    if (!running() || inProgress_) return;
    const auto pending = std::find_if(log_.entries.begin(), log_.entries.end(),
                                      [](const BatchSubmitEntry& e) { return !e.result; });
    if (pending == log_.entries.end()) {
        end();
        return;
    }
    const auto index = static_cast<std::size_t>(pending - log_.entries.begin());
    if (state_ == State::stopping) {
        // Every identity still waiting is told it was not submitted, in one write.
        for (auto& e : log_.entries) {
            if (e.result) continue;
            e.result = SubmissionResult::stopped;
            e.message = kSubmissionStoppedMessage;
        }
        end();
        return;
    }
    const BrowserProfile* identity = store_.profile(pending->identity);
    if (!identity) {
        finishEntry(index, {{}, {}, SubmissionResult::identityDeleted, kIdentityDeletedMessage});
        // Posted rather than called, so a long run of deleted identities does not recurse.
        tasks_.post([this] { next(); });
        return;
    }
    SubmissionJob job{*identity, *submissionPageFor(*identity, log_.pageOnScreen), log_.address};
    inProgress_ = index;
    signalProgress.emit();
    submitter_.submit(job, [this, index, alive = tasks_.lifetime()](ScriptOutcome outcome) {
        // Expired when the run was destroyed before the submitter answered.
        if (alive.expired()) return;
        inProgress_.reset();
        // Deleted while it was being submitted: whatever the page said no longer matters.
        if (!store_.profile(log_.entries[index].identity))
            finishEntry(index, {{}, {}, SubmissionResult::identityDeleted, kIdentityDeletedMessage});
        else
            finishEntry(index, outcomeEntry(outcome));
        tasks_.post([this] { next(); });
    });
}

void BatchSubmitRun::finishEntry(std::size_t index, BatchSubmitEntry outcome) {
    auto& entry = log_.entries[index];
    entry.result = outcome.result;
    entry.message = std::move(outcome.message);
    save();  // before anything else: a kill from here on keeps this result
    // Login marks learn nothing from identities that no longer exist.
    if (entry.result != SubmissionResult::identityDeleted) marks_.noteSubmission(entry.identity, *entry.result);
    signalEntryFinished.emit(index);
    signalProgress.emit();
}

void BatchSubmitRun::end() {
    log_.ended = true;
    state_ = State::ended;
    inProgress_.reset();
    save();
    signalProgress.emit();
    signalEnded.emit();
}

void BatchSubmitRun::save() {
    if (!logStore_.save(log_)) g_warning("The batch submission log could not be written");
}

}  // namespace kivo
