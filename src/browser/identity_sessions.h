#pragma once
// Every identity's network session for as long as the app runs. A browser keeps the
// cookies without an expiry (a shop's login, often) until it quits; in WebKitGTK they live
// in the session object, so each identity keeps one: made on first use, shared by every
// later web view of that identity, cleared with its data and let go when it is deleted.
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "browser/identity_session.h"
#include "model/paths.h"
#include "model/records.h"
#include "model/uuid.h"

namespace kivo {

class IdentitySessions {
public:
    explicit IdentitySessions(AppPaths paths) : paths_(std::move(paths)) {}
    IdentitySessions(const IdentitySessions&) = delete;
    IdentitySessions& operator=(const IdentitySessions&) = delete;

    // The identity's session, made now if it has none yet.
    std::shared_ptr<IdentitySession> get(const Uuid& id);
    // The identity's session for work that shows no page (a submission in a hidden web view,
    // the login check). An identity without a session gets one for this use only: once every
    // borrower has given it back, and no view took it with get() meanwhile, it is let go, so
    // such work over many identities keeps no session alive. Each borrow needs one giveBack.
    std::shared_ptr<IdentitySession> borrow(const Uuid& id);
    void giveBack(const Uuid& id);

    // The identity's session when it has one; no session is made.
    std::shared_ptr<IdentitySession> find(const Uuid& id) const;
    // The registry lets go of the identity's session; the session ends with the last view
    // (or pending deletion) still holding it.
    void release(const Uuid& id);
    // Deletes all website data of the identity, the cookies in its session's memory too, and
    // keeps the session for later views; without a session the identity's folders go.
    // `done` (may be empty) runs once, whether or not it succeeded.
    void clear(const Uuid& id, std::function<void()> done = {});
    // Every session takes the proxy its identity has now; the next request goes through it.
    void followProxies(const std::vector<BrowserProfile>& profiles);

    std::size_t size() const { return sessions_.size(); }
    const AppPaths& paths() const { return paths_; }

private:
    AppPaths paths_;
    std::map<Uuid, std::shared_ptr<IdentitySession>> sessions_;
    std::map<Uuid, int> borrowedOnly_;  // sessions made by borrow(), with their borrowers
};

}  // namespace kivo
