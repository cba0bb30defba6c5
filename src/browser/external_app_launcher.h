#pragma once
// Handing an address to the app that handles its scheme.
#include <string>

namespace kivo {

class ExternalAppLauncher {
public:
    virtual ~ExternalAppLauncher() = default;
    // Whether some installed app handles the (lower-case) scheme.
    virtual bool canOpen(const std::string& scheme) = 0;
    virtual void open(const std::string& url) = 0;
};

// GIO's default handler for the scheme; the URL is passed as one argument, never to a shell.
class GioAppLauncher : public ExternalAppLauncher {
public:
    bool canOpen(const std::string& scheme) override;
    void open(const std::string& url) override;
};

}  // namespace kivo
