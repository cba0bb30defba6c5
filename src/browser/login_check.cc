#include "browser/login_check.h"

#include <filesystem>

#include <libsoup/soup.h>
#include <webkit/webkit.h>

#include "browser/glib_handles.h"
#include "browser/submission_page.h"

namespace kivo {

struct LoginCheck::Shared {
    LoginCheck* owner;  // null once the check is gone
    std::vector<std::pair<Uuid, std::string>> targets;  // identity, page whose cookies count
    std::size_t nextTarget = 0;
    std::size_t inFlight = 0;
    std::map<Uuid, bool> hasLogin;
    std::set<Uuid> borrowed;
    GObjectHandle<GCancellable> cancellable = GObjectHandle<GCancellable>::adopt(g_cancellable_new());
    Done done;
};

namespace {

struct Read {
    std::shared_ptr<void> shared;  // LoginCheck::Shared, kept until the answer came
    Uuid id;
    std::shared_ptr<IdentitySession> session;
};

// The engine lets go of the cookie manager only after the answer's callback has returned,
// and the manager must not outlive its session: the session is let go one turn later.
void releaseAfterThisTurn(std::shared_ptr<IdentitySession> session) {
    using Held = std::shared_ptr<IdentitySession>;
    g_idle_add_full(
        G_PRIORITY_DEFAULT_IDLE, [](gpointer) { return G_SOURCE_REMOVE; }, new Held(std::move(session)),
        [](gpointer held) { delete static_cast<Held*>(held); });
}

std::vector<CookieFacts> cookieFacts(GList* cookies) {
    std::vector<CookieFacts> facts;
    for (GList* c = cookies; c; c = c->next) {
        auto* cookie = static_cast<SoupCookie*>(c->data);
        facts.push_back({soup_cookie_get_name(cookie), soup_cookie_get_value(cookie),
                         static_cast<bool>(soup_cookie_get_http_only(cookie))});
    }
    return facts;
}

}  // namespace

LoginCheck::LoginCheck(IdentitySessions& sessions, LoginMarks& marks) : sessions_(sessions), marks_(marks) {}

LoginCheck::~LoginCheck() {
    if (!shared_) return;
    shared_->owner = nullptr;
    g_cancellable_cancel(shared_->cancellable.get());
    for (const auto& id : shared_->borrowed) sessions_.giveBack(id);
}

bool LoginCheck::start(const std::vector<BrowserProfile>& identities, const std::string& pageOnScreen, Done done) {
    if (running()) return false;
    auto shared = std::make_shared<Shared>();
    shared->owner = this;
    shared->done = std::move(done);
    std::set<Uuid> seen;
    for (const auto& identity : identities) {
        if (!seen.insert(identity.id).second) continue;
        auto page = submissionPageFor(identity, pageOnScreen);
        if (!page) return false;
        shared->targets.emplace_back(identity.id, std::move(*page));
    }
    shared_ = std::move(shared);
    readNext();
    return true;
}

void LoginCheck::readNext() {
    auto shared = shared_;
    while (shared->inFlight < kParallelReads && shared->nextTarget < shared->targets.size()) {
        const auto& [id, page] = shared->targets[shared->nextTarget++];
        // An identity that never kept a cookie and has no session this run holds no login:
        // no session is made for it (most of a batch of new identities).
        if (!sessions_.find(id) && !std::filesystem::exists(IdentitySession::cookieFile(sessions_.paths(), id))) {
            shared->hasLogin[id] = false;
            continue;
        }
        auto session = sessions_.borrow(id);
        shared->borrowed.insert(id);
        ++shared->inFlight;
        WebKitCookieManager* cookies = webkit_network_session_get_cookie_manager(session->networkSession());
        webkit_cookie_manager_get_cookies(
            cookies, page.c_str(), shared->cancellable.get(),
            [](GObject* source, GAsyncResult* result, gpointer data) {
                auto read = AsyncState<Read>::take(data);
                releaseAfterThisTurn(std::move(read->session));
                auto* shared = static_cast<Shared*>(read->shared.get());
                g_autoptr(GError) error = nullptr;
                GList* list = webkit_cookie_manager_get_cookies_finish(WEBKIT_COOKIE_MANAGER(source), result, &error);
                std::optional<bool> hasLogin;
                if (!error) hasLogin = holdsLogin(cookieFacts(list));
                g_list_free_full(list, reinterpret_cast<GDestroyNotify>(soup_cookie_free));
                if (!shared->owner) return;  // the check is gone (its reads were cancelled)
                warnFailure("Reading an identity's cookies failed", error);
                shared->owner->finished(read->id, hasLogin);
            },
            AsyncState<Read>(Read{shared, id, session}).release());
    }
    if (shared->inFlight == 0) complete();  // nothing needed a read
}

void LoginCheck::finished(const Uuid& id, std::optional<bool> hasLogin) {
    auto shared = shared_;
    --shared->inFlight;
    shared->borrowed.erase(id);
    sessions_.giveBack(id);
    if (hasLogin) shared->hasLogin[id] = *hasLogin;  // a failed read leaves the mark as it is
    readNext();
}

void LoginCheck::complete() {
    auto shared = std::move(shared_);
    marks_.applyCheck(shared->hasLogin);
    Summary summary;
    summary.checked = shared->hasLogin.size();
    for (const auto& [id_, login] : shared->hasLogin) summary.loggedOut += !login;
    if (shared->done) shared->done(summary);
}

}  // namespace kivo
