#pragma once
// Two small proxies of the tests' own on 127.0.0.1, run on the test's main loop like the
// test sites: an HTTP proxy (CONNECT tunnels and plain requests with absolute addresses)
// and a SOCKS5 proxy, each optionally asking for a user and password. They record what
// they were asked for, so a test sees which requests took which route.
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kivo::test {

struct ProxiedRequest {
    std::string method;  // "GET", "CONNECT", ... for HTTP; "CONNECT" for SOCKS5
    std::string target;  // the absolute address of a plain request, else "host:port"
    bool withCredentials = false;  // the request offered a user and password
};

class TestProxy {
public:
    enum class Kind { http, socks5 };
    struct Credentials {
        std::string user;
        std::string password;
    };

    explicit TestProxy(Kind kind, std::optional<Credentials> required = std::nullopt);
    ~TestProxy();
    TestProxy(const TestProxy&) = delete;
    TestProxy& operator=(const TestProxy&) = delete;

    int port() const { return port_; }
    // "http://127.0.0.1:<port>" or "socks5://…", with "user:password@" when given.
    std::string address(const std::optional<Credentials>& credentials = std::nullopt) const;

    // Requests that passed the proxy's credential check and were forwarded.
    const std::vector<ProxiedRequest>& forwarded() const { return forwarded_; }
    // Whether some forwarded request went to a target containing `part`.
    bool forwardedTo(const std::string& part) const;
    // Every offer of credentials, accepted or refused.
    int credentialOffers() const { return credentialOffers_; }
    // Requests and handshakes turned away for missing or wrong credentials.
    int refusals() const { return refusals_; }

private:
    struct Connection;
    using ConnectionRef = std::shared_ptr<Connection>;

    static int onIncoming(void* service, void* connection, void* source, TestProxy* self);
    void read(ConnectionRef c);
    void advance(ConnectionRef c);
    bool advanceHttp(ConnectionRef c);
    bool advanceSocks(ConnectionRef c);
    void refuseHttp(ConnectionRef c);
    void send(ConnectionRef c, bool toClient, std::string bytes, void (*then)(TestProxy*, ConnectionRef));
    void connectUpstream(ConnectionRef c, const std::string& hostAndPort, void (*then)(TestProxy*, ConnectionRef));
    void relay(ConnectionRef c);
    void close(ConnectionRef c);

    Kind kind_;
    std::optional<Credentials> required_;
    void* service_ = nullptr;      // GSocketService
    void* cancellable_ = nullptr;  // GCancellable: ends every pending call with the proxy
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    int port_ = 0;
    std::vector<ProxiedRequest> forwarded_;
    int credentialOffers_ = 0;
    int refusals_ = 0;
};

}  // namespace kivo::test
