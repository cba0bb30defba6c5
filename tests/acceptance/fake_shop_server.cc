// The fake shop as a process of its own, for the acceptance run that drives the installed
// app: prints its origin on the first line, then one line per call of the member address
// API ("ADDRESS " and the request as JSON), and serves until its standard input closes.
#include <glib-unix.h>
#include <libsoup/soup.h>

#include <cstdio>

#include <nlohmann/json.hpp>

#include "../browser/fake_shop.h"

namespace {

gboolean inputClosed(int, GIOCondition, gpointer loop) {
    g_main_loop_quit(static_cast<GMainLoop*>(loop));
    return G_SOURCE_REMOVE;
}

}  // namespace

int main() {
    kivo::test::FakeShop shop;
    shop.pageHtml = "<!doctype html><meta charset=utf-8><title>会员中心</title><p>已登录</p>";
    shop.answer.body = R"({"success":true})";
    std::printf("%s\n", shop.url("").c_str());
    std::fflush(stdout);

    GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
    g_unix_fd_add(0, static_cast<GIOCondition>(G_IO_HUP | G_IO_ERR | G_IO_IN), inputClosed, loop);
    std::size_t reported = 0;
    auto report = [&] {
        for (; reported < shop.addressRequests().size(); ++reported) {
            const auto& request = shop.addressRequests()[reported];
            nlohmann::json line = {{"method", request.method}, {"headers", request.headers}, {"body", request.body}};
            std::printf("ADDRESS %s\n", line.dump().c_str());
            std::fflush(stdout);
        }
    };
    using Report = decltype(report);
    g_timeout_add(
        50, [](gpointer data) -> gboolean { (*static_cast<Report*>(data))(); return G_SOURCE_CONTINUE; }, &report);
    g_main_loop_run(loop);
    report();
    g_main_loop_unref(loop);
    return 0;
}
