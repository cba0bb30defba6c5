#include "browser/web_engine.h"

namespace kivo {

WebEngine::WebEngine(AppPaths paths, std::unique_ptr<ExternalAppLauncher> launcher)
    : paths_(std::move(paths)), launcher_(std::move(launcher)) {}

std::shared_ptr<IdentitySession> WebEngine::openSession(const Uuid& id) {
    if (auto session = liveSession(id)) return session;
    auto session = std::make_shared<IdentitySession>(id, paths_);
    live_ = session;
    return session;
}

std::shared_ptr<IdentitySession> WebEngine::liveSession(const Uuid& id) const {
    auto session = live_.lock();
    return session && session->id() == id ? session : nullptr;
}

}  // namespace kivo
