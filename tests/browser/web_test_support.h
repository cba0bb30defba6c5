#pragma once
// Helpers for tests with real web views: a local web site on 127.0.0.1 served from the
// test's own main loop, waiting on that loop with a deadline, and page scripts.
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

typedef struct _SoupServer SoupServer;
typedef struct _SoupServerMessage SoupServerMessage;
typedef struct _WebKitWebView WebKitWebView;

namespace kivo::test {

// Runs the main loop until `done` holds or the deadline passes; false on the deadline.
bool waitUntil(const std::function<bool()>& done, std::chrono::seconds deadline = std::chrono::seconds(20));

// Runs everything the main loop has ready now, without waiting.
void drainMainLoop();

// The string a page script ends with, waiting for it; nothing on other values and errors.
std::optional<std::string> evaluate(WebKitWebView* view, const std::string& script);
// Runs an async function body (`return await ...`) in the page and waits for its string.
std::optional<std::string> callAsync(WebKitWebView* view, const std::string& body);

struct SiteRequest {
    std::string path;
    std::string query;
    std::string userAgent;
    std::string cookie;
    std::string acceptLanguage;
};

class TestSite {
public:
    struct Response {
        std::string html;
        std::vector<std::pair<std::string, std::string>> headers;
    };
    using Handler = std::function<Response(const SiteRequest&)>;

    // Plain http, or https with a self-signed certificate for 127.0.0.1.
    explicit TestSite(bool https = false);
    ~TestSite();

    // Pages not routed answer with a small empty page.
    void route(const std::string& path, Handler handler) { handlers_[path] = std::move(handler); }
    std::string url(const std::string& pathAndQuery) const;
    const std::vector<SiteRequest>& requests() const { return requests_; }
    std::vector<SiteRequest> requestsFor(const std::string& path) const;

private:
    static void serve(SoupServer*, SoupServerMessage*, const char* path, void* query, void* self);

    SoupServer* server_ = nullptr;
    std::string origin_;
    std::map<std::string, Handler> handlers_;
    std::vector<SiteRequest> requests_;
};

// Starts the server on a free port of 127.0.0.1; returns its origin, e.g. "http://127.0.0.1:4711".
std::string listenOnLoopback(SoupServer* server, bool https = false);

// A port on 127.0.0.1 where nothing listens.
int closedPort();

// A fresh folder for KIVOBROWSER_HOME, removed at the end.
class TemporaryHome {
public:
    TemporaryHome();
    ~TemporaryHome();
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace kivo::test
