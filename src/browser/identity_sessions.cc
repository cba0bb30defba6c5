#include "browser/identity_sessions.h"

#include "model/website_data_remover.h"

namespace kivo {

std::shared_ptr<IdentitySession> IdentitySessions::get(const Uuid& id) {
    borrowedOnly_.erase(id);  // a view keeps it for the app's lifetime from now on
    auto& session = sessions_[id];
    if (!session) session = std::make_shared<IdentitySession>(id, paths_);
    return session;
}

std::shared_ptr<IdentitySession> IdentitySessions::find(const Uuid& id) const {
    auto it = sessions_.find(id);
    return it == sessions_.end() ? nullptr : it->second;
}

std::shared_ptr<IdentitySession> IdentitySessions::borrow(const Uuid& id) {
    if (auto session = find(id)) {
        if (auto it = borrowedOnly_.find(id); it != borrowedOnly_.end()) ++it->second;
        return session;
    }
    borrowedOnly_[id] = 1;
    return sessions_[id] = std::make_shared<IdentitySession>(id, paths_);
}

void IdentitySessions::giveBack(const Uuid& id) {
    auto it = borrowedOnly_.find(id);
    if (it == borrowedOnly_.end() || --it->second > 0) return;
    borrowedOnly_.erase(it);
    sessions_.erase(id);
}

void IdentitySessions::release(const Uuid& id) {
    sessions_.erase(id);
    borrowedOnly_.erase(id);
}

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
