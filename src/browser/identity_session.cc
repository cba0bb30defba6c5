#include "browser/identity_session.h"

#include <filesystem>
#include <memory>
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
    session_ = webkit_network_session_new(dataDir.c_str(), cacheDir.c_str());
    // Without this WebKitGTK keeps cookies in memory only.
    const auto cookies = dataDir / "cookies.sqlite";
    webkit_cookie_manager_set_persistent_storage(webkit_network_session_get_cookie_manager(session_),
                                                 cookies.c_str(), WEBKIT_COOKIE_PERSISTENT_STORAGE_SQLITE);
}

IdentitySession::~IdentitySession() { g_object_unref(session_); }

void IdentitySession::clearWebsiteData(std::shared_ptr<IdentitySession> session, std::function<void()> done) {
    struct Pending {
        std::shared_ptr<IdentitySession> session;
        std::function<void()> done;
    };
    auto* pending = new Pending{session, std::move(done)};
    WebKitWebsiteDataManager* manager = webkit_network_session_get_website_data_manager(session->session_);
    webkit_website_data_manager_clear(
        manager, WEBKIT_WEBSITE_DATA_ALL, 0, nullptr,
        [](GObject* source, GAsyncResult* result, gpointer data) {
            std::unique_ptr<Pending> pending(static_cast<Pending*>(data));
            webkit_website_data_manager_clear_finish(WEBKIT_WEBSITE_DATA_MANAGER(source), result, nullptr);
            // Let go of the session before `done`, which may expect it gone.
            auto done = std::move(pending->done);
            pending.reset();
            if (done) done();
        },
        pending);
}

}  // namespace kivo
