#pragma once
// What a failed page load leaves on screen. A load that fails before any of it was shown
// leaves the old page in the view: the address capsule goes back to that page, and unless
// the load was merely stopped or turned away on purpose, a short notice says what failed.
// An identity with a proxy of its own gets the engine's error page instead of the old page,
// so a route that is down is never mistaken for a page that is still there.
#include <optional>
#include <string>
#include <string_view>

namespace kivo {

enum class LoadFailureKind {
    Stopped,      // cancelled: stopped, or replaced by another load
    TurnedAway,   // refused by a navigation decision (another app's link, a download)
    Failed,       // anything else: no connection, no such host, a bad certificate...
};

struct LoadFailure {
    bool beforeCommit = true;             // nothing of the failed load was shown
    std::string failingURL;
    std::optional<std::string> shownURL;  // the page on screen, when there is one
    LoadFailureKind kind = LoadFailureKind::Failed;
    std::string reason;                   // the engine's error message
    bool throughProxy = false;            // the identity has a proxy of its own
};

struct LoadFailureOutcome {
    std::optional<std::string> urlText;  // what the address text goes back to
    std::optional<std::string> notice;   // the in-app notice to show
    bool engineErrorPage = false;        // let the engine show its error page for the address
    friend bool operator==(const LoadFailureOutcome&, const LoadFailureOutcome&) = default;
};

LoadFailureOutcome loadFailureOutcome(const LoadFailure& failure);

// "无法打开 <host>：<reason>"; the whole address stands in for a missing host.
std::string loadFailureNotice(std::string_view failingURL, std::string_view reason);

// The host of an absolute URL ("shop.example" of "https://u@shop.example:8443/x"); empty
// when it has none.
std::string urlHost(std::string_view url);

}  // namespace kivo
