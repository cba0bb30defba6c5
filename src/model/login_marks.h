#pragma once
// Which identities are known to be logged out of the shop: the last submission (single or
// batch) answered that the page had no login, or the login check found no login cookie.
// A later success, or a check that finds the cookie, clears the mark. Kept in a document of
// its own because it outlives any one batch log: a new run replaces the log, not the marks.
#include <map>
#include <set>
#include <sigc++/signal.h>

#include "model/defaults_store.h"
#include "model/submission_log.h"
#include "model/uuid.h"

namespace kivo {

namespace storekeys {
inline constexpr const char* loggedOut = "kivobrowser.loggedOut.v1";
}  // namespace storekeys

class LoginMarks {
public:
    // Loads the stored marks; a missing or damaged document means no marks.
    explicit LoginMarks(DefaultsStore& defaults);
    LoginMarks(const LoginMarks&) = delete;
    LoginMarks& operator=(const LoginMarks&) = delete;

    bool isLoggedOut(const Uuid& id) const { return loggedOut_.count(id) > 0; }
    const std::set<Uuid>& loggedOut() const { return loggedOut_; }

    // A submission ended: `notLoggedIn` marks the identity, `succeeded` clears its mark, any
    // other result leaves it.
    void noteSubmission(const Uuid& id, SubmissionResult result);
    // The login check's findings, true for a login cookie: one write for all of them.
    void applyCheck(const std::map<Uuid, bool>& hasLogin);

    // After each change of the marks (already written).
    sigc::signal<void()> signalChanged;

private:
    void replace(std::set<Uuid> marks);

    DefaultsStore& defaults_;
    std::set<Uuid> loggedOut_;
};

namespace json {
std::optional<std::string> encode(const std::set<Uuid>& ids);
std::optional<std::set<Uuid>> decodeUuidSet(std::string_view document);
}  // namespace json

}  // namespace kivo
