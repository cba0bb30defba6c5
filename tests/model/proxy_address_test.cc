#include <gtest/gtest.h>

#include "model/json_documents.h"
#include "model/proxy_address.h"

using namespace kivo;

namespace {

struct Accepted {
    std::string typed;
    ProxyScheme scheme;
    std::string host;
    int port;
    std::string user;
    std::string password;
    std::string stored;  // text()
    std::string shown;   // maskedText()
};

struct Refused {
    std::string typed;
    std::string message;
};

}  // namespace

TEST(ProxyAddress, AcceptedAddresses) {
    const std::vector<Accepted> rows = {
        {"socks5://127.0.0.1:1080", ProxyScheme::socks5, "127.0.0.1", 1080, "", "", "socks5://127.0.0.1:1080",
         "socks5://127.0.0.1:1080"},
        {"  HTTP://proxy.example:8080/ \n", ProxyScheme::http, "proxy.example", 8080, "", "",
         "http://proxy.example:8080", "http://proxy.example:8080"},
        {"http://u:p@10.0.0.1:1", ProxyScheme::http, "10.0.0.1", 1, "u", "p", "http://u:p@10.0.0.1:1",
         "http://u:••••••@10.0.0.1:1"},
        {"socks5://[::1]:65535", ProxyScheme::socks5, "[::1]", 65535, "", "", "socks5://[::1]:65535",
         "socks5://[::1]:65535"},
        // An "@" or ":" inside the password, typed plainly or encoded, reads the same and is
        // stored encoded; an empty password is allowed.
        {"socks5://客户:p@ss:w@h:9", ProxyScheme::socks5, "h", 9, "客户", "p@ss:w",
         "socks5://%E5%AE%A2%E6%88%B7:p%40ss%3Aw@h:9", "socks5://%E5%AE%A2%E6%88%B7:••••••@h:9"},
        {"http://a%3Ab:%25x@h:0080", ProxyScheme::http, "h", 80, "a:b", "%x", "http://a%3Ab:%25x@h:80",
         "http://a%3Ab:••••••@h:80"},
        {"http://user:@h:3128", ProxyScheme::http, "h", 3128, "user", "", "http://user:@h:3128",
         "http://user:••••••@h:3128"},
    };
    for (const auto& row : rows) {
        auto parsed = parseProxyAddress(row.typed);
        ASSERT_TRUE(std::holds_alternative<ProxyAddress>(parsed)) << row.typed << ": " << std::get<std::string>(parsed);
        const auto& a = std::get<ProxyAddress>(parsed);
        EXPECT_EQ(a.scheme, row.scheme) << row.typed;
        EXPECT_EQ(a.host, row.host) << row.typed;
        EXPECT_EQ(a.port, row.port) << row.typed;
        EXPECT_EQ(a.user, row.user) << row.typed;
        EXPECT_EQ(a.password, row.password) << row.typed;
        EXPECT_EQ(a.text(), row.stored) << row.typed;
        EXPECT_EQ(a.maskedText(), row.shown) << row.typed;
        EXPECT_EQ(a.withoutCredentials().find('@'), std::string::npos) << row.typed;
        // The stored form reads back as the same address.
        EXPECT_EQ(storedProxyAddress(a.text()), a) << row.typed;
    }
}

TEST(ProxyAddress, RefusedAddressesSayWhy) {
    const std::vector<Refused> rows = {
        {"", proxytext::empty},
        {"  \n", proxytext::empty},
        {"127.0.0.1:1080", proxytext::scheme},
        {"https://h:443", proxytext::scheme},
        {"socks4://h:1080", proxytext::scheme},
        {"socks://h:1080", proxytext::scheme},
        {"socks5h://h:1080", proxytext::scheme},
        {"http://h :80", proxytext::spaces},
        {"http://h:80/path", proxytext::path},
        {"http://h:80?x=1", proxytext::path},
        {"http://user@h:80", proxytext::credentials},
        {"http://:pw@h:80", proxytext::credentials},
        {"http://u:%zz@h:80", proxytext::escape},
        {"http://u:%4@h:80", proxytext::escape},
        {"socks5://" + std::string(256, 'u') + ":p@h:1080", proxytext::credentialsTooLong},
        {"http://:80", proxytext::host},
        {"http://h_ö:80", proxytext::host},
        {"http://-h:80", proxytext::host},
        {"http://[::1:80", proxytext::host},
        {"http://h", proxytext::portMissing},
        {"http://h:", proxytext::portMissing},
        {"socks5://[::1]", proxytext::portMissing},
        {"http://h:0", proxytext::portRange},
        {"http://h:65536", proxytext::portRange},
        {"http://h:99999999999", proxytext::portRange},
        {"http://h:-1", proxytext::portRange},
        {"http://h:8o", proxytext::portRange},
        {"http://h:８０", proxytext::portRange},
    };
    for (const auto& row : rows) {
        auto parsed = parseProxyAddress(row.typed);
        ASSERT_TRUE(std::holds_alternative<std::string>(parsed)) << row.typed;
        EXPECT_EQ(std::get<std::string>(parsed), row.message) << row.typed;
    }
}

// The proxy is one more optional member of a stored identity: absent or null means no proxy
// and is not written back; an address the parser refuses fails the document like a bad id.
TEST(ProxyAddress, StoredWithTheIdentity) {
    const std::string base = R"({"id":"5E1A7C3B-2F64-4D0E-9B8A-61C2D3E4F507","name":"n","userAgent":"UA",)"
                             R"("homeURL":"about:blank","tint":"#F59E0B","createdAt":1,"note":"")";
    auto without = json::decodeProfiles("[" + base + "}]");
    ASSERT_TRUE(without);
    EXPECT_FALSE(without->front().proxy);
    EXPECT_EQ(json::encode(*without)->find("proxy"), std::string::npos);
    auto null = json::decodeProfiles("[" + base + R"(,"proxy":null}])");
    ASSERT_TRUE(null);
    EXPECT_EQ(null->front(), without->front());

    BrowserProfile withProxy = without->front();
    withProxy.proxy = "socks5://u:p%40w@127.0.0.1:1080";
    const auto doc = json::encode(std::vector<BrowserProfile>{withProxy});
    ASSERT_TRUE(doc);
    EXPECT_NE(doc->find(R"("proxy":"socks5:\/\/u:p%40w@127.0.0.1:1080")"), std::string::npos) << *doc;
    auto back = json::decodeProfiles(*doc);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->front(), withProxy);
    EXPECT_NE(back->front(), without->front());

    for (const char* bad : {R"("proxy":"ftp://h:1")", R"("proxy":"http://h:0")", R"("proxy":"")", R"("proxy":7)"})
        EXPECT_FALSE(json::decodeProfiles("[" + base + "," + bad + "}]")) << bad;
}
