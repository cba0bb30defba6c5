#pragma once
// How an identity's proxy reaches the engine, and how the engine's questions about it are
// answered. No web engine here, so the rules are tested as tables.
#include <optional>
#include <string>
#include <string_view>

#include "model/proxy_address.h"

namespace kivo {

// The proxy address the engine's session is given. A SOCKS5 proxy keeps its credentials in
// it: GIO's SOCKS5 client reads them from there and never asks. An HTTP proxy is given
// without them: it asks with a 407, which reaches the web view's authentication request.
std::string engineProxyURI(const ProxyAddress& proxy);

enum class ProxyAuthAnswer {
    useStored,           // answer with the identity's stored user and password
    withoutCredentials,  // go on without: the proxy's refusal (407) ends the load
};

// A proxy asks for credentials. The stored ones are offered once per page load: asked again
// in the same load, they were refused, and offering them again would loop on a wrong
// password. Counted per load, not by the engine's retry flag, which tells the session's
// history rather than this load's.
ProxyAuthAnswer proxyAuthAnswer(const std::optional<ProxyAddress>& proxy, bool offeredInThisLoad);

// Why a load that the identity's proxy refused (407) failed.
inline constexpr const char* kProxyRefusedReason = "代理服务器拒绝了用户名或密码（407）";
// The error page shown in its place: the failure notice for the address, as HTML.
std::string proxyRefusalPage(std::string_view failingURL);

}  // namespace kivo
