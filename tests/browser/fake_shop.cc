/*
 * Runs a libsoup server on loopback that plays the shop. Each request to the address API path is
 * recorded (method, lower-cased headers, body) and answered with the test's Answer, or with the
 * one in answerForToken when its auth-token header matches. Every other path is recorded as path
 * plus query and gets pageHtml, and /login also sets cookies. The constructor binds the server and
 * the destructor disconnects it, which also ends requests left paused.
 */
#include "fake_shop.h"

#include <libsoup/soup.h>

#include <algorithm>

#include "web_test_support.h"

namespace kivo::test {

FakeShop::FakeShop() {
    server_ = soup_server_new(nullptr, nullptr);
    // A null path registers one handler for every path; passing this as user data lets the static
    // serve reach the instance.
    soup_server_add_handler(server_, nullptr, reinterpret_cast<SoupServerCallback>(&FakeShop::serve), this, nullptr);
    origin_ = listenOnLoopback(server_);
}

FakeShop::~FakeShop() {
    soup_server_disconnect(server_);
    g_object_unref(server_);
}

void FakeShop::serve(SoupServer*, SoupServerMessage* message, const char* path, void*, void* data) {
    auto* self = static_cast<FakeShop*>(data);
    const std::string p = path;
    if (p == kAddressPath) {
        ShopRequest request;
        request.method = soup_server_message_get_method(message);
        SoupMessageHeadersIter it;
        soup_message_headers_iter_init(&it, soup_server_message_get_request_headers(message));
        const char *name, *value;
        while (soup_message_headers_iter_next(&it, &name, &value)) {
            std::string lower = name;
            // Header names are lower-cased so the "auth-token" lookup matches whatever case the
            // client sent.
            std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
            request.headers[lower] = value;
        }
        SoupMessageBody* body = soup_server_message_get_request_body(message);
        GBytes* bytes = soup_message_body_flatten(body);
        gsize size = 0;
        const auto* raw = static_cast<const char*>(g_bytes_get_data(bytes, &size));
        // An empty body can give a null pointer with size 0, which yields an empty string.
        request.body.assign(raw ? raw : "", size);
        g_bytes_unref(bytes);
        const auto token = request.headers.find("auth-token");
        // The token is looked up before the request is moved into requests_, because token points
        // into request.headers.
        const auto special = token == request.headers.end() ? self->answerForToken.end()
                                                            : self->answerForToken.find(token->second);
        self->requests_.push_back(std::move(request));

        const Answer& a = special != self->answerForToken.end() ? special->second : self->answer;
        if (a.never) {
            // A paused message gets no reply, so the client waits until the server is
            // disconnected.
            soup_server_message_pause(message);
            return;
        }
        if (a.dropConnection) {
            // Taking over the connection and closing it sends no HTTP response at all, so the
            // client sees a network failure.
            GIOStream* stream = soup_server_message_steal_connection(message);
            g_io_stream_close(stream, nullptr, nullptr);
            g_object_unref(stream);
            return;
        }
        soup_server_message_set_status(message, 200, nullptr);
        soup_server_message_set_response(message, a.contentType.c_str(), SOUP_MEMORY_COPY, a.body.data(), a.body.size());
        return;
    }
    {
        const char* query = g_uri_get_query(soup_server_message_get_uri(message));
        // For example, "/login?token=abc" is recorded whole, while a path without a query is
        // recorded bare.
        self->pages_.push_back(p + (query ? std::string("?") + query : std::string()));
    }
    SoupMessageHeaders* out = soup_server_message_get_response_headers(message);
    if (p == "/login") {
        GUri* uri = soup_server_message_get_uri(message);
        const char* query = g_uri_get_query(uri);
        std::string q = query ? query : "";
        // "token=T" logs in with a lasting cookie, "session=T" with one that ends with the browser.
        if (q.rfind("token=", 0) == 0)
            soup_message_headers_append(out, "Set-Cookie", ("mstoken=" + q.substr(6) + "; Path=/; Max-Age=86400").c_str());
        else if (q.rfind("session=", 0) == 0)
            soup_message_headers_append(out, "Set-Cookie", ("mstoken=" + q.substr(8) + "; Path=/").c_str());
        // This cookie is added on every /login, whatever the query.
        soup_message_headers_append(out, "Set-Cookie", "X-Hades-Env-Identity=env-7; Path=/");
    }
    const std::string& html = self->pageHtml;
    soup_server_message_set_status(message, 200, nullptr);
    // Every path other than the API, /login included, gets the same pageHtml with status 200.
    soup_server_message_set_response(message, "text/html; charset=utf-8", SOUP_MEMORY_COPY, html.data(), html.size());
}

}  // namespace kivo::test
