// The identity's proxy set in the real edit sheet reaches the page on screen at its next load.
#include <gtest/gtest.h>

#include "../browser/test_proxies.h"
#include "../browser/web_test_support.h"
#include "model/profile_store.h"
#include "model/proxy_address.h"
#include "ui/content_model.h"
#include "ui/content_view.h"
#include "ui/identity_edit_sheet.h"
#include "ui/identity_list_sheet.h"
#include "ui/main_window.h"
#include "window_fixture.h"
#include "window_probe.h"

namespace kivo {
namespace {

using test::TestProxy;
using test::waitUntil;

class ProxyWindowTest : public test::WindowTest {
protected:
    test::TestSite site;
};

TEST_F(ProxyWindowTest, TheEditSheetsProxyAppliesToTheNextLoadOfThePageOnScreen) {
    // The proxy exists before the window opens, so the empty log at the later check shows the
    // first load bypassed it.
    TestProxy proxy(TestProxy::Kind::http);
    probe::setHome(store, site.url("/"));
    // The first stored identity is the one edited; selecting it before openWindow makes it the
    // identity the window loads.
    const Uuid id = probe::identityIDs(store).front();
    probe::select(store, id);
    window = openWindow();
    // The saved last address turning into the home page shows the first load finished.
    ASSERT_TRUE(waitUntil([&] { return probe::lastURL(store, id) == site.url("/"); }, test::kWindowPatience));
    EXPECT_TRUE(proxy.forwarded().empty()) << "no proxy yet: straight to the site";

    model->setShowIdentities(true);
    model->editIdentity(id);
    // dynamic_cast gives null when the sheet is not open or has another type, and the ASSERT then
    // stops before it is used.
    auto* sheet = dynamic_cast<IdentityEditSheet*>(window->sheet(Sheet::identityEdit));
    ASSERT_NE(sheet, nullptr);
    ProxySection& section = sheet->proxySection();
    section.toggle().set_active(true);

    // Refused in the sheet, nothing saved.
    section.addressField().set_text("socks4://127.0.0.1:1080");
    // set_text alone submits nothing; emitting "activate" acts as pressing Enter in the field.
    g_signal_emit_by_name(section.addressField().gobj(), "activate");
    EXPECT_TRUE(section.message().get_visible());
    EXPECT_EQ(section.message().get_text().raw(), proxytext::scheme);
    EXPECT_FALSE(model->store().profile(id)->proxy);

    section.addressField().set_text(proxy.address());
    g_signal_emit_by_name(section.addressField().gobj(), "activate");
    EXPECT_FALSE(section.message().get_visible());
    EXPECT_EQ(model->store().profile(id)->proxy, proxy.address());
    // The list redraws on a later turn of the main loop.
    const auto rowSaysProxy = [&] {
        for (const auto& entry : window->identityList()->entries())
            if (entry.kind == ListEntry::Kind::row && entry.id == id) return entry.detail.ends_with(" · 代理");
        return false;
    };
    // The row's detail gains " · 代理" only after a later redraw, so this polls until then or until
    // the patience runs out.
    EXPECT_TRUE(waitUntil(rowSaysProxy, test::kWindowPatience));
    model->closeEdit();
    model->setShowIdentities(false);

    // Same view, same session: the next load goes through the proxy.
    BrowserView* view = window->content().browserView();
    ASSERT_NE(view, nullptr);
    model->bindings().command.send(nav::LoadURL{site.url("/after")});
    ASSERT_TRUE(waitUntil([&] { return probe::lastURL(store, id) == site.url("/after"); }, test::kWindowPatience));
    EXPECT_EQ(window->content().browserView(), view);
    // forwardedTo("/after") shows the request itself passed through the proxy.
    EXPECT_TRUE(proxy.forwardedTo("/after"));
}

}  // namespace
}  // namespace kivo
