#pragma once
// What every browser view of the app shares: where identities keep their data, each
// identity's network session for the app's lifetime, and the hand-over of addresses to
// other apps.
#include <memory>
#include <optional>

#include <sigc++/signal.h>

#include "browser/external_app_launcher.h"
#include "browser/identity_sessions.h"
#include "model/paths.h"
#include "model/uuid.h"

namespace kivo {

class WebEngine {
public:
    // Also sets the languages pages are offered in, from this process's locale.
    explicit WebEngine(AppPaths paths, std::unique_ptr<ExternalAppLauncher> launcher = std::make_unique<GioAppLauncher>());
    WebEngine(const WebEngine&) = delete;
    WebEngine& operator=(const WebEngine&) = delete;

    const AppPaths& paths() const { return paths_; }
    ExternalAppLauncher& launcher() { return *launcher_; }
    IdentitySessions& sessions() { return sessions_; }

    // Views of the identity give up their web view and session (its data is going away).
    void dropViews(const Uuid& id) { dropViews_.emit(id); }
    sigc::signal<void(const Uuid&)>& signalDropViews() { return dropViews_; }

    // Views kept in the background for the identity (or for every identity) go; the next
    // showing builds them anew with the identity's current settings. For whatever changes
    // what a built view uses: its data, user agent or network route.
    void discardKeptViews(const Uuid& id) { discardKept_.emit(id); }
    void discardAllKeptViews() { discardKept_.emit(std::nullopt); }
    sigc::signal<void(const std::optional<Uuid>&)>& signalDiscardKept() { return discardKept_; }

private:
    AppPaths paths_;
    std::unique_ptr<ExternalAppLauncher> launcher_;
    IdentitySessions sessions_;
    sigc::signal<void(const Uuid&)> dropViews_;
    sigc::signal<void(const std::optional<Uuid>&)> discardKept_;
};

}  // namespace kivo
