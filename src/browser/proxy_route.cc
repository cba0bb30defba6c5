#include "browser/proxy_route.h"

#include "browser/load_failure.h"

namespace kivo {

std::string engineProxyURI(const ProxyAddress& proxy) {
    return proxy.scheme == ProxyScheme::socks5 ? proxy.text() : proxy.withoutCredentials();
}

ProxyAuthAnswer proxyAuthAnswer(const std::optional<ProxyAddress>& proxy, bool offeredInThisLoad) {
    if (offeredInThisLoad || !proxy || !proxy->hasCredentials()) return ProxyAuthAnswer::withoutCredentials;
    return ProxyAuthAnswer::useStored;
}


std::string proxyRefusalPage(std::string_view failingURL) {
    std::string text = loadFailureNotice(failingURL, kProxyRefusedReason);
    std::string escaped;
    for (char c : text) {
        switch (c) {
        case '<': escaped += "&lt;"; break;
        case '>': escaped += "&gt;"; break;
        case '&': escaped += "&amp;"; break;
        case '"': escaped += "&quot;"; break;
        default: escaped += c;
        }
    }
    return "<!doctype html><html><head><meta charset=utf-8><title>" + escaped + "</title></head><body><p>" + escaped +
           "</p></body></html>";
}

}  // namespace kivo
