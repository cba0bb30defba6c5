#pragma once
// An identity's own network route: "socks5://host:port" or "http://host:port", optionally
// with "user:password@". The parser is the one gate every typed or stored address passes;
// what it refuses comes back as a Chinese message for the screen.
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace kivo {

enum class ProxyScheme { socks5, http };

struct ProxyAddress {
    ProxyScheme scheme = ProxyScheme::http;
    std::string host;  // a name, an IPv4 address or a bracketed IPv6 address
    int port = 0;      // 1 to 65535
    std::string user;  // decoded; empty when the proxy takes no credentials
    std::string password;

    bool hasCredentials() const { return !user.empty(); }

    // The address with the credentials percent-encoded: the form stored with the identity.
    std::string text() const;
    // The same with the password replaced by kProxyPasswordMask: the form shown on screen.
    std::string maskedText() const;
    // Scheme, host and port only: what may appear in a log line.
    std::string withoutCredentials() const;

    friend bool operator==(const ProxyAddress&, const ProxyAddress&) = default;
};

// Stands for the stored password wherever an address is shown.
inline constexpr const char* kProxyPasswordMask = "••••••";

namespace proxytext {
inline constexpr const char* empty = "请填写代理地址";
inline constexpr const char* scheme = "只支持 socks5:// 或 http:// 开头的代理地址";
inline constexpr const char* spaces = "代理地址里不能有空格";
inline constexpr const char* path = "代理地址只写到端口为止，后面不能再有路径";
inline constexpr const char* credentials = "用户名和密码请写成 用户名:密码@";
inline constexpr const char* escape = "用户名或密码里的 % 编码不对";
inline constexpr const char* credentialsTooLong = "SOCKS5 的用户名和密码各不能超过 255 字节";
inline constexpr const char* host = "代理地址缺少主机名，或主机名里有不能用的字符";
inline constexpr const char* portMissing = "代理地址要写上端口，如 socks5://127.0.0.1:1080";
inline constexpr const char* portRange = "端口要是 1–65535 之间的数字";
}  // namespace proxytext

// The address, or the message that says why it was refused. White space around it is
// ignored; the scheme is case-insensitive.
std::variant<ProxyAddress, std::string> parseProxyAddress(std::string_view text);

// The stored address read back; nothing when it no longer parses.
std::optional<ProxyAddress> storedProxyAddress(const std::optional<std::string>& stored);

}  // namespace kivo
