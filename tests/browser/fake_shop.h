#pragma once
// A shop's mobile site on 127.0.0.1 for the page-script tests: pages that log a member
// in (cookie "mstoken"), and the member address API, which records what arrives and
// answers as the test says.
#include <map>
#include <optional>
#include <string>
#include <vector>

typedef struct _SoupServer SoupServer;
typedef struct _SoupServerMessage SoupServerMessage;

namespace kivo::test {

struct ShopRequest {
    std::string method;
    std::map<std::string, std::string> headers;  // names in lower case
    std::string body;
};

class FakeShop {
public:
    static constexpr const char* kAddressPath = "/api/member/xdwxh5/member/address/add";

    struct Answer {
        std::string contentType = "application/json";
        std::string body;
        bool dropConnection = false;
        bool never = false;  // no answer at all: the request hangs until the shop goes
    };

    FakeShop();
    ~FakeShop();

    std::string url(const std::string& pathAndQuery) const { return origin_ + pathAndQuery; }
    // Pages: "/login?token=T" sets the member cookie; any other path is an empty page,
    // "/page.html" serves `pageHtml`.
    std::string pageHtml = "<!doctype html><title>shop</title>";
    Answer answer;
    // Answers for requests carrying this login token ("auth-token"), in place of `answer`.
    std::map<std::string, Answer> answerForToken;
    const std::vector<ShopRequest>& addressRequests() const { return requests_; }
    // Every page asked for, as path and query.
    const std::vector<std::string>& pageRequests() const { return pages_; }

private:
    static void serve(SoupServer*, SoupServerMessage*, const char* path, void* query, void* self);
    SoupServer* server_ = nullptr;
    std::string origin_;
    std::vector<ShopRequest> requests_;
    std::vector<std::string> pages_;
};

}  // namespace kivo::test
