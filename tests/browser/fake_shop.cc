#include "fake_shop.h"

#include <libsoup/soup.h>

#include <algorithm>

namespace kivo::test {

FakeShop::FakeShop() {
    server_ = soup_server_new(nullptr, nullptr);
    soup_server_add_handler(server_, nullptr, reinterpret_cast<SoupServerCallback>(&FakeShop::serve), this, nullptr);
    GError* error = nullptr;
    GInetAddress* loopback = g_inet_address_new_loopback(G_SOCKET_FAMILY_IPV4);
    GSocketAddress* address = g_inet_socket_address_new(loopback, 0);
    soup_server_listen(server_, address, SoupServerListenOptions(0), &error);
    g_assert_no_error(error);
    g_object_unref(address);
    g_object_unref(loopback);
    GSList* uris = soup_server_get_uris(server_);
    char* base = g_uri_to_string(static_cast<GUri*>(uris->data));
    origin_ = base;
    if (!origin_.empty() && origin_.back() == '/') origin_.pop_back();
    g_free(base);
    g_slist_free_full(uris, reinterpret_cast<GDestroyNotify>(g_uri_unref));
}

FakeShop::~FakeShop() {
    for (SoupServerMessage* m : waiting_) {
        soup_server_message_set_status(m, 503, nullptr);
        soup_server_message_unpause(m);
    }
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
            std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
            request.headers[lower] = value;
        }
        SoupMessageBody* body = soup_server_message_get_request_body(message);
        GBytes* bytes = soup_message_body_flatten(body);
        gsize size = 0;
        const auto* raw = static_cast<const char*>(g_bytes_get_data(bytes, &size));
        request.body.assign(raw ? raw : "", size);
        g_bytes_unref(bytes);
        self->requests_.push_back(std::move(request));

        const Answer& a = self->answer;
        if (a.dropConnection) {
            GIOStream* stream = soup_server_message_steal_connection(message);
            g_io_stream_close(stream, nullptr, nullptr);
            g_object_unref(stream);
            return;
        }
        if (a.never) {
            soup_server_message_pause(message);
            self->waiting_.push_back(message);
            return;
        }
        soup_server_message_set_status(message, 200, nullptr);
        soup_server_message_set_response(message, a.contentType.c_str(), SOUP_MEMORY_COPY, a.body.data(), a.body.size());
        return;
    }
    SoupMessageHeaders* out = soup_server_message_get_response_headers(message);
    if (p == "/login") {
        GUri* uri = soup_server_message_get_uri(message);
        const char* query = g_uri_get_query(uri);
        std::string q = query ? query : "";
        if (q.rfind("token=", 0) == 0)
            soup_message_headers_append(out, "Set-Cookie", ("mstoken=" + q.substr(6) + "; Path=/; Max-Age=86400").c_str());
        soup_message_headers_append(out, "Set-Cookie", "X-Hades-Env-Identity=env-7; Path=/");
    }
    const std::string& html = self->pageHtml;
    soup_server_message_set_status(message, 200, nullptr);
    soup_server_message_set_response(message, "text/html; charset=utf-8", SOUP_MEMORY_COPY, html.data(), html.size());
}

}  // namespace kivo::test
