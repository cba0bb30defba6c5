#pragma once
// Checks every identity's login at once, without opening any page: reads each identity's
// cookies for the shop page through the engine's cookie manager on that identity's own
// session, and marks the identities without a usable "mstoken" cookie as logged out
// (clearing the mark of those with one). Identities without a session get one only for the
// read (IdentitySessions::borrow), so the check keeps no session alive.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "browser/identity_sessions.h"
#include "model/login_marks.h"
#include "model/records.h"

namespace kivo {

class LoginCheck {
public:
    struct Summary {
        std::size_t checked = 0;
        std::size_t loggedOut = 0;
    };
    using Done = std::function<void(const Summary&)>;

    // Both must outlive the check.
    LoginCheck(IdentitySessions& sessions, LoginMarks& marks);
    ~LoginCheck();  // a check in progress ends without touching the marks
    LoginCheck(const LoginCheck&) = delete;
    LoginCheck& operator=(const LoginCheck&) = delete;

    // Starts checking the identities against the page each would submit from for the page
    // on screen (submissionPageFor). False, and nothing happens, while a check runs or when
    // the page on screen is no shop page. The marks change in one write when all are read;
    // then `done` runs once.
    bool start(const std::vector<BrowserProfile>& identities, const std::string& pageOnScreen, Done done);
    bool running() const { return shared_ != nullptr; }

    // How many cookie reads are in flight at most: enough to keep the network process busy
    // without holding a session for every identity at once.
    static constexpr std::size_t kParallelReads = 16;

private:
    struct Shared;
    void readNext();
    void finished(const Uuid& id, std::optional<bool> hasLogin);
    void complete();

    IdentitySessions& sessions_;
    LoginMarks& marks_;
    std::shared_ptr<Shared> shared_;
};

}  // namespace kivo
