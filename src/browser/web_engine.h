#pragma once
// What every browser view of the app shares: where identities keep their data, the live
// identity's network session, and the hand-over of addresses to other apps.
#include <memory>

#include <sigc++/signal.h>

#include "browser/external_app_launcher.h"
#include "browser/identity_session.h"
#include "model/paths.h"
#include "model/uuid.h"

namespace kivo {

class WebEngine {
public:
    explicit WebEngine(AppPaths paths, std::unique_ptr<ExternalAppLauncher> launcher = std::make_unique<GioAppLauncher>());
    WebEngine(const WebEngine&) = delete;
    WebEngine& operator=(const WebEngine&) = delete;

    const AppPaths& paths() const { return paths_; }
    ExternalAppLauncher& launcher() { return *launcher_; }

    // The identity's session: the one still open for it, or a new one.
    std::shared_ptr<IdentitySession> openSession(const Uuid& id);
    // The identity's session while some view (or a pending deletion) still uses it.
    std::shared_ptr<IdentitySession> liveSession(const Uuid& id) const;

    // Views of the identity give up their web view and session (its data is going away).
    void dropViews(const Uuid& id) { dropViews_.emit(id); }
    sigc::signal<void(const Uuid&)>& signalDropViews() { return dropViews_; }

private:
    AppPaths paths_;
    std::unique_ptr<ExternalAppLauncher> launcher_;
    std::weak_ptr<IdentitySession> live_;  // at most one identity is shown at a time
    sigc::signal<void(const Uuid&)> dropViews_;
};

}  // namespace kivo
