/*
 * Runs an HTTP or SOCKS5 proxy on a loopback port, using GIO's asynchronous socket calls on the
 * default main context. Each accepted client gets a shared Connection that is held by every
 * pending read, write, connect or splice step, so it stays alive while any of them is in flight.
 * Control flows from read to advance, then to advanceHttp or advanceSocks. Each of these either
 * asks for more bytes or starts a chain of send and connectUpstream steps, with each step naming
 * the next by function pointer, and the chain ends in relay or close. Every step also carries the
 * shared alive flag, which the destructor clears before cancelling, so callbacks that finish
 * afterwards return without using the proxy.
 */
#include "test_proxies.h"

#include <gio/gio.h>

#include "browser/glib_handles.h"

namespace kivo::test {

namespace {

// Compares only the first prefix.size() characters, ASCII case-insensitively, so
// "proxy-authorization: x" matches "Proxy-Authorization:"; a text shorter than the prefix never
// matches.
bool startsWithIgnoringCase(const std::string& text, const std::string& prefix) {
    return text.size() >= prefix.size() && g_ascii_strncasecmp(text.c_str(), prefix.c_str(), prefix.size()) == 0;
}

// Builds the exact value a client must send: user "u" and password "p" give "u:p" and so "Basic
// dTpw". advanceHttp compares the offered value to it byte for byte.
std::string basicCredentials(const std::string& user, const std::string& password) {
    const std::string pair = user + ":" + password;
    gchar* encoded = g_base64_encode(reinterpret_cast<const guchar*>(pair.data()), pair.size());
    std::string value = std::string("Basic ") + encoded;
    g_free(encoded);
    return value;
}

}  // namespace

// Per-client state shared by every pending step. stage steers only advanceSocks and becomes
// relaying once splicing starts; HTTP connections stay in httpHead.
struct TestProxy::Connection {
    enum class Stage { httpHead, socksGreeting, socksAuth, socksRequest, relaying };
    Stage stage = Stage::httpHead;
    GObjectHandle<GSocketConnection> client;
    GObjectHandle<GSocketConnection> upstream;
    std::string buffer;    // read from the client and not used yet
    std::string outgoing;  // the write in flight
    std::string forUpstream;  // sent upstream before relaying starts
    // Receives each read. It stays valid until the read finishes because the read's step holds a
    // reference to this Connection.
    char chunk[4096];
};

namespace {

// What one asynchronous step carries to its callback.
template <class Ref, class Proxy>
struct Step {
    Proxy* proxy;
    // A copy of the proxy's alive_, checked in each callback before proxy is dereferenced.
    std::shared_ptr<bool> alive;
    // Keeps the Connection and its buffers alive until the callback runs.
    Ref connection;
    // The continuation used by send and connectUpstream; read and relay leave it null.
    void (*then)(Proxy*, Ref) = nullptr;
};

}  // namespace

TestProxy::TestProxy(Kind kind, std::optional<Credentials> required) : kind_(kind), required_(std::move(required)) {
    GSocketService* service = g_socket_service_new();
    service_ = service;
    cancellable_ = g_cancellable_new();
    GInetAddress* loopback = g_inet_address_new_loopback(G_SOCKET_FAMILY_IPV4);
    GSocketAddress* address = g_inet_socket_address_new(loopback, 0);
    GSocketAddress* effective = nullptr;
    g_autoptr(GError) error = nullptr;
    g_socket_listener_add_address(G_SOCKET_LISTENER(service), address, G_SOCKET_TYPE_STREAM, G_SOCKET_PROTOCOL_TCP,
                                  nullptr, &effective, &error);
    g_assert_no_error(error);
    port_ = g_inet_socket_address_get_port(G_INET_SOCKET_ADDRESS(effective));
    g_object_unref(effective);
    g_object_unref(address);
    g_object_unref(loopback);
    g_signal_connect(service, "incoming", G_CALLBACK(&TestProxy::onIncoming), this);
    g_socket_service_start(service);
}

TestProxy::~TestProxy() {
    *alive_ = false;
    // alive_ is cleared first because cancellation completes pending calls later, from the main
    // loop, and their callbacks must see the flag as false.
    g_cancellable_cancel(G_CANCELLABLE(cancellable_));
    // Stops new connections from reaching onIncoming with a dangling this.
    g_signal_handlers_disconnect_by_data(service_, this);
    g_socket_service_stop(G_SOCKET_SERVICE(service_));
    g_socket_listener_close(G_SOCKET_LISTENER(service_));
    g_object_unref(service_);
    g_object_unref(cancellable_);
}

std::string TestProxy::address(const std::optional<Credentials>& credentials) const {
    std::string text = kind_ == Kind::http ? "http://" : "socks5://";
    if (credentials) text += credentials->user + ":" + credentials->password + "@";
    return text + "127.0.0.1:" + std::to_string(port_);
}

bool TestProxy::forwardedTo(const std::string& part) const {
    for (const auto& r : forwarded_)
        if (r.target.find(part) != std::string::npos) return true;
    return false;
}

// The extra reference lets the Connection outlive the signal emission; returning TRUE tells the
// service the connection is handled.
int TestProxy::onIncoming(void*, void* connection, void*, TestProxy* self) {
    auto c = std::make_shared<Connection>();
    c->client = GObjectHandle<GSocketConnection>::adopt(G_SOCKET_CONNECTION(g_object_ref(connection)));
    c->stage = self->kind_ == Kind::http ? Connection::Stage::httpHead : Connection::Stage::socksGreeting;
    self->read(std::move(c));
    return TRUE;
}

void TestProxy::read(ConnectionRef c) {
    GInputStream* in = g_io_stream_get_input_stream(G_IO_STREAM(c->client.get()));
    // Taken before c is moved into the step, which leaves c empty.
    char* chunk = c->chunk;
    AsyncState<Step<ConnectionRef, TestProxy>> step({this, alive_, std::move(c)});
    g_input_stream_read_async(
        in, chunk, sizeof(Connection::chunk), G_PRIORITY_DEFAULT, G_CANCELLABLE(cancellable_),
        [](GObject* source, GAsyncResult* result, gpointer data) {
            auto s = AsyncState<Step<ConnectionRef, TestProxy>>::take(data);
            g_autoptr(GError) error = nullptr;
            const gssize n = g_input_stream_read_finish(G_INPUT_STREAM(source), result, &error);
            if (!*s->alive) return;
            // Zero means the client hung up, and a negative value means an error or a
            // cancellation; either way the connection is closed.
            if (n <= 0) return s->proxy->close(s->connection);
            s->connection->buffer.append(s->connection->chunk, static_cast<std::size_t>(n));
            s->proxy->advance(s->connection);
        },
        step.release());
}

void TestProxy::advance(ConnectionRef c) {
    // Parsers return true only when the buffer holds too little. Otherwise they have already
    // started a send, a connect or a close that carries the connection on.
    const bool wantsMore = kind_ == Kind::http ? advanceHttp(c) : advanceSocks(c);
    if (wantsMore) read(std::move(c));
}

// One request per client connection: its head, then either a tunnel or the one forwarded
// request (with "Connection: close", so the client does not send a second one).
bool TestProxy::advanceHttp(ConnectionRef c) {
    const auto headEnd = c->buffer.find("\r\n\r\n");
    if (headEnd == std::string::npos) return true;
    // Keeping the final CRLF lets the line loop below find an end for every line.
    const std::string head = c->buffer.substr(0, headEnd + 2);
    const std::string leftover = c->buffer.substr(headEnd + 4);
    c->buffer = leftover;  // the next request on this connection, if any

    std::vector<std::string> lines;
    for (std::size_t start = 0; start < head.size();) {
        const auto end = head.find("\r\n", start);
        lines.push_back(head.substr(start, end - start));
        start = end + 2;
    }
    // For the request line "CONNECT a.test:443 HTTP/1.1", method becomes "CONNECT" and target
    // becomes "a.test:443".
    const std::string& requestLine = lines.front();
    const auto firstSpace = requestLine.find(' ');
    const auto secondSpace = requestLine.find(' ', firstSpace + 1);
    ProxiedRequest request;
    request.method = requestLine.substr(0, firstSpace);
    request.target = requestLine.substr(firstSpace + 1, secondSpace - firstSpace - 1);

    std::string offered;
    std::string kept;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        // The credential header is removed so it never goes upstream. Its value keeps everything
        // after the colon, with leading spaces stripped.
        if (startsWithIgnoringCase(line, "Proxy-Authorization:")) {
            offered = line.substr(line.find(':') + 1);
            offered.erase(0, offered.find_first_not_of(' '));
            continue;
        }
        // Hop-by-hop headers are dropped; the forwarded request gets its own "Connection: close".
        if (startsWithIgnoringCase(line, "Proxy-Connection:") || startsWithIgnoringCase(line, "Connection:") ||
            startsWithIgnoringCase(line, "Keep-Alive:"))
            continue;
        kept += line + "\r\n";
    }
    // Counted whether or not the value matches, so a test can tell a refused offer from no offer
    // at all.
    request.withCredentials = !offered.empty();
    if (request.withCredentials) ++credentialOffers_;
    // Any mismatch refuses the request, including a missing header, different case in "Basic" or
    // trailing spaces. Without required_, every request passes.
    if (required_ && offered != basicCredentials(required_->user, required_->password)) {
        ++refusals_;
        refuseHttp(c);
        return false;
    }
    // Recorded only after the credential check, as forwarded() promises.
    forwarded_.push_back(request);
    c->buffer.clear();

    if (request.method == "CONNECT") {
        // Bytes the client sent after the CONNECT head go upstream once the tunnel reply is
        // written.
        c->forUpstream = leftover;
        // The 200 reply reaches the client only after the target has connected; a failed connect
        // closes the client instead.
        connectUpstream(c, request.target, [](TestProxy* self, ConnectionRef c) {
            self->send(c, true, "HTTP/1.1 200 Connection established\r\n\r\n", [](TestProxy* self, ConnectionRef c) {
                self->send(c, false, c->forUpstream, [](TestProxy* self, ConnectionRef c) { self->relay(c); });
            });
        });
        return false;
    }
    // "http://host:port/path" to the origin form on a connection of its own.
    std::string target = request.target;
    // A plain request must use an absolute http address; anything else, such as a bare path,
    // closes the connection.
    if (!startsWithIgnoringCase(target, "http://")) {
        close(c);
        return false;
    }
    target.erase(0, 7);
    const auto slash = target.find('/');
    std::string hostAndPort = target.substr(0, slash);
    const std::string path = slash == std::string::npos ? "/" : target.substr(slash);
    if (hostAndPort.find(':') == std::string::npos) hostAndPort += ":80";
    // The client's kept lines follow the rebuilt request line, and any leftover body bytes come
    // after the head.
    c->forUpstream = request.method + " " + path + " HTTP/1.1\r\n" + kept + "Connection: close\r\n\r\n" + leftover;
    connectUpstream(c, hostAndPort, [](TestProxy* self, ConnectionRef c) {
        self->send(c, false, c->forUpstream, [](TestProxy* self, ConnectionRef c) { self->relay(c); });
    });
    return false;
}

// The connection stays open for the request with credentials, as common proxies keep it.
void TestProxy::refuseHttp(ConnectionRef c) {
    // Content-Length takes body.size(), so it counts the UTF-8 body in bytes, not characters.
    const std::string body = "<!doctype html><meta charset=utf-8><title>407</title>代理拒绝了用户名或密码";
    // After the 407 is written, advance parses whatever is left in the buffer, or reads again when
    // the buffer is empty, so the client can retry on the same connection.
    send(c, true,
         "HTTP/1.1 407 Proxy Authentication Required\r\nProxy-Authenticate: Basic realm=\"kivo-test\"\r\n"
         "Content-Type: text/html; charset=utf-8\r\nContent-Length: " +
             std::to_string(body.size()) + "\r\n\r\n" + body,
         [](TestProxy* self, ConnectionRef c) { self->advance(c); });
}

// RFC 1928 with the user and password method of RFC 1929; CONNECT only.
bool TestProxy::advanceSocks(ConnectionRef c) {
    using Stage = Connection::Stage;
    const std::string& b = c->buffer;
    // Reads bytes as unsigned, so length bytes above 127 do not turn negative.
    const auto byte = [&b](std::size_t i) { return static_cast<unsigned char>(b[i]); };
    switch (c->stage) {
    case Stage::socksGreeting: {
        // A greeting is two bytes plus as many method bytes as byte 1 says. For example, 05 02 00
        // 02 needs four bytes and offers methods 00 and 02.
        if (b.size() < 2 || b.size() < 2u + byte(1)) return true;
        const std::string methods = b.substr(2, byte(1));
        c->buffer.erase(0, 2u + byte(1));
        if (!required_) {
            c->stage = Stage::socksRequest;
            send(c, true, std::string("\x05\x00", 2), [](TestProxy* self, ConnectionRef c) { self->advance(c); });
        } else if (methods.find('\x02') != std::string::npos) {
            c->stage = Stage::socksAuth;
            send(c, true, std::string("\x05\x02", 2), [](TestProxy* self, ConnectionRef c) { self->advance(c); });
        } else {
            ++refusals_;
            send(c, true, std::string("\x05\xff", 2), [](TestProxy* self, ConnectionRef c) { self->close(c); });
        }
        return false;
    }
    case Stage::socksAuth: {
        if (b.size() < 2) return true;
        // Layout: a version byte, the user length, the user, the password length, then the
        // password. For 01 03 "bob" 02 "pw", userLength is 3, the password length sits at index 5,
        // and the message is eight bytes in all.
        const std::size_t userLength = byte(1);
        if (b.size() < 3 + userLength) return true;
        const std::size_t passwordLength = byte(2 + userLength);
        if (b.size() < 3 + userLength + passwordLength) return true;
        const std::string user = b.substr(2, userLength);
        const std::string password = b.substr(3 + userLength, passwordLength);
        c->buffer.erase(0, 3 + userLength + passwordLength);
        // Every complete user and password message is counted, whether accepted or not.
        ++credentialOffers_;
        // required_ is set here, because this stage is reached only when it was.
        if (user != required_->user || password != required_->password) {
            ++refusals_;
            send(c, true, std::string("\x01\x01", 2), [](TestProxy* self, ConnectionRef c) { self->close(c); });
            return false;
        }
        c->stage = Stage::socksRequest;
        send(c, true, std::string("\x01\x00", 2), [](TestProxy* self, ConnectionRef c) { self->advance(c); });
        return false;
    }
    case Stage::socksRequest: {
        // Five bytes are enough to read the address type and, for a name, its length.
        if (b.size() < 5) return true;
        std::string host;
        std::size_t end = 0;
        if (byte(3) == 1) {  // IPv4
            end = 4 + 4 + 2;
            if (b.size() < end) return true;
            host = std::to_string(byte(4)) + "." + std::to_string(byte(5)) + "." + std::to_string(byte(6)) + "." +
                   std::to_string(byte(7));
        } else if (byte(3) == 3) {  // a name
            // Four header bytes, a length byte, the name and two port bytes: "a.test" gives 5 + 6
            // + 2 = 13.
            end = 5 + byte(4) + 2;
            if (b.size() < end) return true;
            host = b.substr(5, byte(4));
        } else {
            close(c);
            return false;
        }
        // The port sits big-endian in the last two bytes: 1F 90 gives 31 * 256 + 144 = 8080.
        const int port = byte(end - 2) * 256 + byte(end - 1);
        c->forUpstream = b.substr(end);
        c->buffer.clear();
        // This stage is reached with required_ set only after a successful auth, so
        // withCredentials reflects an accepted offer.
        forwarded_.push_back({"CONNECT", host + ":" + std::to_string(port), required_.has_value()});
        connectUpstream(c, host + ":" + std::to_string(port), [](TestProxy* self, ConnectionRef c) {
            self->send(c, true, std::string("\x05\x00\x00\x01\x00\x00\x00\x00\x00\x00", 10),
                       [](TestProxy* self, ConnectionRef c) {
                           self->send(c, false, c->forUpstream, [](TestProxy* self, ConnectionRef c) { self->relay(c); });
                       });
        });
        return false;
    }
    default:
        return false;
    }
}

void TestProxy::send(ConnectionRef c, bool toClient, std::string bytes, void (*then)(TestProxy*, ConnectionRef)) {
    // With nothing to write, such as an empty forUpstream, control goes straight to the
    // continuation.
    if (bytes.empty()) return then(this, std::move(c));
    GSocketConnection* to = toClient ? c->client.get() : c->upstream.get();
    // outgoing lives in the Connection, which the step keeps alive, so data stays valid until the
    // write completes.
    c->outgoing = std::move(bytes);
    const char* data = c->outgoing.data();
    const std::size_t size = c->outgoing.size();
    AsyncState<Step<ConnectionRef, TestProxy>> step({this, alive_, std::move(c), then});
    g_output_stream_write_all_async(
        g_io_stream_get_output_stream(G_IO_STREAM(to)), data, size, G_PRIORITY_DEFAULT, G_CANCELLABLE(cancellable_),
        [](GObject* source, GAsyncResult* result, gpointer data) {
            auto s = AsyncState<Step<ConnectionRef, TestProxy>>::take(data);
            g_autoptr(GError) error = nullptr;
            // Writes until every byte is out or an error occurs; a failure closes the connection.
            const bool written = g_output_stream_write_all_finish(G_OUTPUT_STREAM(source), result, nullptr, &error);
            if (!*s->alive) return;
            if (!written) return s->proxy->close(s->connection);
            s->then(s->proxy, s->connection);
        },
        step.release());
}

// hostAndPort must include a port, since the default port passed is 0.
void TestProxy::connectUpstream(ConnectionRef c, const std::string& hostAndPort, void (*then)(TestProxy*, ConnectionRef)) {
    GSocketClient* client = g_socket_client_new();
    g_socket_client_set_enable_proxy(client, FALSE);  // the proxy itself goes straight to the site
    AsyncState<Step<ConnectionRef, TestProxy>> step({this, alive_, std::move(c), then});
    g_socket_client_connect_to_host_async(
        client, hostAndPort.c_str(), 0, G_CANCELLABLE(cancellable_),
        [](GObject* source, GAsyncResult* result, gpointer data) {
            auto s = AsyncState<Step<ConnectionRef, TestProxy>>::take(data);
            g_autoptr(GError) error = nullptr;
            GSocketConnection* upstream = g_socket_client_connect_to_host_finish(G_SOCKET_CLIENT(source), result, &error);
            if (!*s->alive) {
                // The proxy is gone, so no Connection adopts the new socket and it is released
                // here.
                if (upstream) g_object_unref(upstream);
                return;
            }
            // A failed connect closes the client, but the target stays in forwarded_ because it
            // was recorded earlier.
            if (!upstream) return s->proxy->close(s->connection);
            s->connection->upstream = GObjectHandle<GSocketConnection>::adopt(upstream);
            s->then(s->proxy, s->connection);
        },
        step.release());
    g_object_unref(client);
}

void TestProxy::relay(ConnectionRef c) {
    c->stage = Connection::Stage::relaying;
    GIOStream* client = G_IO_STREAM(c->client.get());
    GIOStream* upstream = G_IO_STREAM(c->upstream.get());
    AsyncState<Step<ConnectionRef, TestProxy>> step({this, alive_, std::move(c)});
    // Copies both directions until one side ends, then closes both streams.
    g_io_stream_splice_async(
        client, upstream,
        GIOStreamSpliceFlags(G_IO_STREAM_SPLICE_CLOSE_STREAM1 | G_IO_STREAM_SPLICE_CLOSE_STREAM2), G_PRIORITY_DEFAULT,
        G_CANCELLABLE(cancellable_),
        [](GObject*, GAsyncResult* result, gpointer data) {
            auto s = AsyncState<Step<ConnectionRef, TestProxy>>::take(data);
            g_autoptr(GError) error = nullptr;
            g_io_stream_splice_finish(result, &error);  // a side that hangs up ends it: no fault here
        },
        step.release());
}

void TestProxy::close(ConnectionRef c) {
    // Errors are ignored. The Connection itself is freed when the last step holding it finishes.
    g_io_stream_close(G_IO_STREAM(c->client.get()), nullptr, nullptr);
    if (c->upstream) g_io_stream_close(G_IO_STREAM(c->upstream.get()), nullptr, nullptr);
}

}  // namespace kivo::test
