#pragma once
// The stored result log of the last batch submission: which identities were chosen, with
// the address and what each one's submission ended in. The run rewrites it after every
// identity, so a run cut short (a crash, a kill) still shows every identity that finished.
#include <optional>
#include <string>
#include <vector>

#include "model/date.h"
#include "model/defaults_store.h"
#include "model/records.h"

namespace kivo {

namespace storekeys {
inline constexpr const char* batchSubmitLog = "kivobrowser.batchSubmitLog.v1";
}  // namespace storekeys

// How one identity's submission ended. Only `succeeded` counts as done for a retry;
// `notLoggedIn` and `succeeded` also decide the identity's login mark.
enum class SubmissionResult {
    succeeded,        // "已添加收货地址并设为默认"
    notLoggedIn,      // the page had no login token; nothing was sent
    failed,           // the shop refused or answered oddly, the page failed, or time ran out
    stopped,          // the run was stopped before this identity's turn
    identityDeleted,  // the identity was gone when its turn came
};

struct BatchSubmitEntry {
    Uuid identity;
    std::string name;  // the identity's name when the run started, shown even once it is deleted
    std::optional<SubmissionResult> result;  // none: not finished (yet, or ever, after a kill)
    std::string message;                     // the Chinese message shown for the result
    friend bool operator==(const BatchSubmitEntry&, const BatchSubmitEntry&) = default;
};

struct BatchSubmitLog {
    Date startedAt;
    AddressEntry address;
    std::string pageOnScreen;  // the page on screen when the run started
    std::vector<BatchSubmitEntry> entries;  // the chosen identities, in the order of the run
    bool ended = false;  // finished or stopped; false in a stored log means the app died mid-run
    friend bool operator==(const BatchSubmitLog&, const BatchSubmitLog&) = default;

    // The identities whose submission did not succeed (unfinished ones included), in order.
    std::vector<Uuid> unsuccessful() const;
    std::size_t finishedCount() const;
};

// Reads and writes the log under storekeys::batchSubmitLog. Each save replaces the whole
// document and is committed before it returns.
class BatchSubmitLogStore {
public:
    explicit BatchSubmitLogStore(DefaultsStore& defaults) : defaults_(defaults) {}

    // The last run's log; none when there was no run or the document does not read.
    std::optional<BatchSubmitLog> load() const;
    // False when the write failed (the next save writes the whole log again).
    bool save(const BatchSubmitLog& log);

private:
    DefaultsStore& defaults_;
};

namespace json {
std::optional<std::string> encode(const BatchSubmitLog& log);
std::optional<BatchSubmitLog> decodeBatchSubmitLog(std::string_view document);
}  // namespace json

}  // namespace kivo
