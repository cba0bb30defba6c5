#include "browser/identity_sessions.h"

#include "model/website_data_remover.h"

namespace kivo {

std::shared_ptr<IdentitySession> IdentitySessions::get(const Uuid& id) {
    auto& session = sessions_[id];
    if (!session) session = std::make_shared<IdentitySession>(id, paths_);
    return session;
}

std::shared_ptr<IdentitySession> IdentitySessions::find(const Uuid& id) const {
    auto it = sessions_.find(id);
    return it == sessions_.end() ? nullptr : it->second;
}

void IdentitySessions::release(const Uuid& id) { sessions_.erase(id); }

void IdentitySessions::clear(const Uuid& id, std::function<void()> done) {
    auto session = find(id);
    if (!session) {
        DirectoryDataRemover(paths_).removeData(id, std::move(done));
        return;
    }
    IdentitySession::clearWebsiteData(std::move(session), std::move(done));
}

void IdentitySessions::followProxies(const std::vector<BrowserProfile>& profiles) {
    for (const auto& profile : profiles)
        if (auto session = find(profile.id)) session->useProxy(storedProxyAddress(profile.proxy));
}

}  // namespace kivo
