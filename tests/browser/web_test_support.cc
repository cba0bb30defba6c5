/*
 * Provides blocking test helpers built on the default GLib main context. waitUntil spins that
 * context with a timeout source, and evaluate and callAsync start a page script and spin until its
 * callback sets a flag. TestSite wraps a libsoup server on loopback: one catch-all handler records
 * every request and answers from a map of per-path handlers. closedPort returns a port with no
 * listener, and TemporaryHome gives a throwaway folder exported as KIVOBROWSER_HOME.
 */
#include "web_test_support.h"

#include <cstdlib>

#include <gio/gio.h>
#include <libsoup/soup.h>
#include <webkit/webkit.h>

#include "browser/script_runner.h"

namespace kivo::test {

bool waitUntil(const std::function<bool()>& done, std::chrono::seconds deadline) {
    bool expired = false;
    // The timeout only sets expired, and firing also wakes the blocking iteration below.
    guint timer = g_timeout_add_seconds(static_cast<guint>(deadline.count()),
                                        +[](gpointer flag) {
                                            *static_cast<bool*>(flag) = true;
                                            return G_SOURCE_REMOVE;
                                        },
                                        &expired);
    while (!done() && !expired) g_main_context_iteration(nullptr, TRUE);
    // A fired timer has already removed itself by returning G_SOURCE_REMOVE, so only an unfired
    // one is removed here.
    if (!expired) g_source_remove(timer);
    // Checked again, so a condition met in the last iteration still counts even if the timer fired
    // too.
    return done();
}

void drainMainLoop() {
    while (g_main_context_pending(nullptr)) g_main_context_iteration(nullptr, FALSE);
}

std::optional<std::string> evaluate(WebKitWebView* view, const std::string& script) {
    bool finished = false;
    std::optional<std::string> result;
    evaluatePageScript(view, script, [&](std::optional<std::string> text) {
        result = std::move(text);
        finished = true;
    });
    // result stays empty if the deadline passes first.
    waitUntil([&] { return finished; });
    return result;
}

std::optional<std::string> callAsync(WebKitWebView* view, const std::string& body) {
    struct State {
        bool finished = false;
        std::optional<std::string> result;
    } state;
    webkit_web_view_call_async_javascript_function(
        view, body.c_str(), -1, nullptr, nullptr, nullptr, nullptr,
        +[](GObject* source, GAsyncResult* res, gpointer data) {
            auto* s = static_cast<State*>(data);
            GError* error = nullptr;
            JSCValue* value = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(source), res, &error);
            // Only strings count: a body resolving to 42 yields nullopt, while an error yields
            // "error: " followed by its message.
            if (value && jsc_value_is_string(value)) {
                char* text = jsc_value_to_string(value);
                s->result = text;
                g_free(text);
            } else if (error) {
                s->result = std::string("error: ") + error->message;
            }
            if (value) g_object_unref(value);
            g_clear_error(&error);
            s->finished = true;
        },
        &state);
    waitUntil([&] { return state.finished; });
    return state.result;
}

TestSite::TestSite(bool https) {
    GError* error = nullptr;
    GTlsCertificate* certificate = nullptr;
    if (https) {
        // A failed load of the certificate file aborts the test.
        certificate = g_tls_certificate_new_from_file(KIVO_TEST_CERTIFICATE, &error);
        g_assert_no_error(error);
    }
    server_ = soup_server_new("tls-certificate", certificate, nullptr);
    if (certificate) g_object_unref(certificate);
    // A null path registers the handler for every path.
    soup_server_add_handler(server_, nullptr, reinterpret_cast<SoupServerCallback>(&TestSite::serve), this, nullptr);
    origin_ = listenOnLoopback(server_, https);
}

std::string listenOnLoopback(SoupServer* server, bool https) {
    GError* error = nullptr;
    GInetAddress* loopback = g_inet_address_new_loopback(G_SOCKET_FAMILY_IPV4);
    GSocketAddress* address = g_inet_socket_address_new(loopback, 0);
    soup_server_listen(server, address, https ? SOUP_SERVER_LISTEN_HTTPS : SoupServerListenOptions(0), &error);
    g_assert_no_error(error);
    g_object_unref(address);
    g_object_unref(loopback);
    GSList* uris = soup_server_get_uris(server);
    char* base = g_uri_to_string(static_cast<GUri*>(uris->data));
    std::string origin = base;
    if (!origin.empty() && origin.back() == '/') origin.pop_back();
    g_free(base);
    g_slist_free_full(uris, reinterpret_cast<GDestroyNotify>(g_uri_unref));
    return origin;
}

TestSite::~TestSite() {
    soup_server_disconnect(server_);
    g_object_unref(server_);
}

std::string TestSite::url(const std::string& pathAndQuery) const { return origin_ + pathAndQuery; }

std::vector<SiteRequest> TestSite::requestsFor(const std::string& path) const {
    std::vector<SiteRequest> found;
    for (const auto& r : requests_)
        if (r.path == path) found.push_back(r);
    return found;
}

void TestSite::serve(SoupServer*, SoupServerMessage* message, const char* path, void*, void* data) {
    auto* self = static_cast<TestSite*>(data);
    SoupMessageHeaders* in = soup_server_message_get_request_headers(message);
    GUri* uri = soup_server_message_get_uri(message);
    const char* ua = soup_message_headers_get_one(in, "User-Agent");
    const char* cookie = soup_message_headers_get_one(in, "Cookie");
    const char* language = soup_message_headers_get_one(in, "Accept-Language");
    const char* query = g_uri_get_query(uri);
    // A missing query or header becomes an empty string; every request is recorded before any
    // handler runs.
    SiteRequest request{path, query ? query : "", ua ? ua : "", cookie ? cookie : "", language ? language : ""};
    self->requests_.push_back(request);

    Response response{"<!doctype html><html><head><meta charset=utf-8></head><body></body></html>", {}};
    // Handlers match the path without its query, so "/a?x=1" uses the "/a" handler.
    if (auto it = self->handlers_.find(path); it != self->handlers_.end()) response = it->second(request);
    SoupMessageHeaders* out = soup_server_message_get_response_headers(message);
    for (const auto& [name, value] : response.headers) soup_message_headers_append(out, name.c_str(), value.c_str());
    // The status is always 200; a handler supplies only the body and extra headers.
    soup_server_message_set_status(message, 200, nullptr);
    // SOUP_MEMORY_COPY makes libsoup copy the body, which is needed because response is a local.
    soup_server_message_set_response(message, "text/html; charset=utf-8", SOUP_MEMORY_COPY, response.html.data(),
                                     response.html.size());
}

int closedPort() {
    // Bind, read the port the system gave, close: nothing listens there afterwards.
    GSocket* socket = g_socket_new(G_SOCKET_FAMILY_IPV4, G_SOCKET_TYPE_STREAM, G_SOCKET_PROTOCOL_TCP, nullptr);
    GInetAddress* loopback = g_inet_address_new_loopback(G_SOCKET_FAMILY_IPV4);
    GSocketAddress* any = g_inet_socket_address_new(loopback, 0);
    g_socket_bind(socket, any, FALSE, nullptr);
    GSocketAddress* bound = g_socket_get_local_address(socket, nullptr);
    const int port = g_inet_socket_address_get_port(G_INET_SOCKET_ADDRESS(bound));
    g_object_unref(bound);
    g_object_unref(any);
    g_object_unref(loopback);
    g_socket_close(socket, nullptr);
    g_object_unref(socket);
    return port;
}

TemporaryHome::TemporaryHome() {
    std::filesystem::path base = std::filesystem::temp_directory_path();
    // When set, KIVO_TEST_TMP replaces the system temp folder and is created if missing.
    if (const char* tmp = std::getenv("KIVO_TEST_TMP")) {
        base = tmp;
        std::filesystem::create_directories(base);
    }
    std::string pattern = (base / "kivo-home-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, which is why a writable buffer is passed.
    path_ = mkdtemp(pattern.data());
    // Overwrites any existing value, so code run later in this process sees the new folder.
    setenv("KIVOBROWSER_HOME", path_.c_str(), 1);
}

TemporaryHome::~TemporaryHome() {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(path_, ec);
}

}  // namespace kivo::test
