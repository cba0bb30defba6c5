#include "browser/load_failure.h"

namespace kivo {

LoadFailureOutcome loadFailureOutcome(const LoadFailure& failure) {
    LoadFailureOutcome outcome;
    // A page of the failed load is on screen already: its address stays.
    if (!failure.beforeCommit) return outcome;
    if (failure.throughProxy && failure.kind == LoadFailureKind::Failed) {
        // The error page is a load of the failed address: the address text follows it.
        outcome.engineErrorPage = true;
        outcome.notice = loadFailureNotice(failure.failingURL, failure.reason);
        return outcome;
    }
    // With nothing on screen at all, the failed address stays for another try.
    if (failure.shownURL) outcome.urlText = *failure.shownURL;
    if (failure.kind == LoadFailureKind::Failed) outcome.notice = loadFailureNotice(failure.failingURL, failure.reason);
    return outcome;
}

std::string loadFailureNotice(std::string_view failingURL, std::string_view reason) {
    std::string host = urlHost(failingURL);
    if (host.empty()) host = failingURL;
    std::string notice = "无法打开 " + host;
    if (!reason.empty()) notice += "：" + std::string(reason);
    return notice;
}

std::string urlHost(std::string_view url) {
    const auto schemeEnd = url.find("://");
    if (schemeEnd == std::string_view::npos) return "";
    std::string_view rest = url.substr(schemeEnd + 3);
    rest = rest.substr(0, rest.find_first_of("/?#"));
    if (const auto at = rest.rfind('@'); at != std::string_view::npos) rest = rest.substr(at + 1);
    if (!rest.empty() && rest.front() == '[') {  // an IPv6 literal keeps its brackets
        const auto close = rest.find(']');
        return std::string(close == std::string_view::npos ? rest : rest.substr(0, close + 1));
    }
    return std::string(rest.substr(0, rest.find(':')));
}

}  // namespace kivo
