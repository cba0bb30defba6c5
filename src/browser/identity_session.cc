#include "browser/identity_session.h"

#include <filesystem>
#include <system_error>

#include <webkit/webkit.h>

namespace kivo {

IdentitySession::IdentitySession(const Uuid& id, const AppPaths& paths) : id_(id) {
    const auto dataDir = paths.dataDir(id);
    const auto cacheDir = paths.cacheDir(id);
    // The web processes' sandbox only admits folders that exist when they start.
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    std::filesystem::create_directories(cacheDir, ec);
    session_ = GObjectHandle<WebKitNetworkSession>::adopt(webkit_network_session_new(dataDir.c_str(), cacheDir.c_str()));
    // Without this WebKitGTK keeps cookies in memory only.
    const auto cookies = cookieFile(paths, id);
    webkit_cookie_manager_set_persistent_storage(webkit_network_session_get_cookie_manager(session_.get()),
                                                 cookies.c_str(), WEBKIT_COOKIE_PERSISTENT_STORAGE_SQLITE);
}

void IdentitySession::clearWebsiteData(std::shared_ptr<IdentitySession> session, std::function<void()> done) {
    struct Pending {
        std::shared_ptr<IdentitySession> session;
        std::function<void()> done;
    };
    WebKitWebsiteDataManager* manager = webkit_network_session_get_website_data_manager(session->networkSession());
    AsyncState<Pending> pending(Pending{std::move(session), std::move(done)});
    webkit_website_data_manager_clear(
        manager, WEBKIT_WEBSITE_DATA_ALL, 0, nullptr,
        [](GObject* source, GAsyncResult* result, gpointer data) {
            auto pending = AsyncState<Pending>::take(data);
            g_autoptr(GError) error = nullptr;
            if (!webkit_website_data_manager_clear_finish(WEBKIT_WEBSITE_DATA_MANAGER(source), result, &error))
                g_warning("Clearing the website data of identity %s failed: %s",
                          pending->session->id().toString().c_str(), error ? error->message : "?");
            // Let go of the session before `done`, which may expect it gone.
            auto finished = std::move(pending->done);
            pending.reset();
            if (finished) finished();
        },
        pending.release());
}

}  // namespace kivo
