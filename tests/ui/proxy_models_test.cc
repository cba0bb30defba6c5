// The proxy's screen logic: the edit sheet's section and the batch's pasted list, on a real store.
#include <gtest/gtest.h>

#include "model/json_documents.h"
#include "model/proxy_address.h"
#include "screen_fixture.h"
#include "ui/batch_proxies.h"
#include "ui/identity_list.h"
#include "ui/proxy_edit_model.h"

namespace kivo {
namespace {

using test::ScreenTest;

class ProxyModelsTest : public ScreenTest {
protected:
    // What a restart would read back.
    std::vector<BrowserProfile> stored() {
        store->persist();
        auto text = defaults->data(storekeys::profiles);
        return text ? json::decodeProfiles(*text).value_or(std::vector<BrowserProfile>{}) : std::vector<BrowserProfile>{};
    }
};

TEST_F(ProxyModelsTest, TheSwitchAndTheAddressStoreOnlyWhatParses) {
    const Uuid id = useProfiles({"甲"}).front();
    ProxyEditModel section(*store, id);
    EXPECT_FALSE(section.enabled());
    EXPECT_EQ(section.text(), "");

    section.setEnabled(true);  // nothing typed yet: nothing stored, nothing refused
    EXPECT_FALSE(store->profile(id)->proxy);
    EXPECT_EQ(section.message(), "");

    // Refused: the message says why and the record keeps what it had.
    for (const char* bad : {"socks4://h:1080", "http://h:70000", "h:8080", "http://h"}) {
        section.setText(bad);
        EXPECT_FALSE(section.apply()) << bad;
        EXPECT_EQ(section.message(), std::get<std::string>(parseProxyAddress(bad))) << bad;
        EXPECT_FALSE(store->profile(id)->proxy) << bad;
    }
    section.setText("socks5://127.0.0.1:7");
    EXPECT_EQ(section.message(), "") << "typing clears the message";

    section.setText(" HTTP://kivo:s3cret@127.0.0.1:3128 ");
    EXPECT_TRUE(section.apply());
    EXPECT_EQ(store->profile(id)->proxy, "http://kivo:s3cret@127.0.0.1:3128");
    EXPECT_EQ(section.text(), "http://kivo:••••••@127.0.0.1:3128") << "the password is never shown";
    EXPECT_EQ(stored().front().proxy, "http://kivo:s3cret@127.0.0.1:3128");
    const std::string subtitle = rowSubtitle(*store->profile(id));
    EXPECT_TRUE(subtitle.ends_with(" UA · 代理")) << subtitle;  // that there is one, nothing of it
    EXPECT_EQ(subtitle.find("127.0.0.1"), std::string::npos);

    // Reopened, the sheet shows the masked address; applying it as shown keeps the password,
    // a new port or host keeps it too, a new user or password replaces it.
    ProxyEditModel reopened(*store, id);
    EXPECT_TRUE(reopened.enabled());
    EXPECT_EQ(reopened.text(), "http://kivo:••••••@127.0.0.1:3128");
    EXPECT_TRUE(reopened.apply());
    EXPECT_EQ(store->profile(id)->proxy, "http://kivo:s3cret@127.0.0.1:3128");
    reopened.setText("http://kivo:••••••@10.0.0.2:8080");
    EXPECT_TRUE(reopened.apply());
    EXPECT_EQ(store->profile(id)->proxy, "http://kivo:s3cret@10.0.0.2:8080");
    reopened.setText("http://other:••••••@10.0.0.2:8080");
    EXPECT_TRUE(reopened.apply());
    EXPECT_EQ(store->profile(id)->proxy, "http://other:%E2%80%A2%E2%80%A2%E2%80%A2%E2%80%A2%E2%80%A2%E2%80%A2@10.0.0.2:8080");

    // Off: no proxy from now on; the field keeps its text for switching back on.
    reopened.setEnabled(false);
    EXPECT_FALSE(store->profile(id)->proxy);
    EXPECT_FALSE(stored().front().proxy);
    EXPECT_TRUE(rowSubtitle(*store->profile(id)).ends_with(" UA"));
    reopened.setText("socks5://127.0.0.1:1080");
    reopened.setEnabled(true);
    EXPECT_EQ(store->profile(id)->proxy, "socks5://127.0.0.1:1080");

    // Other edits of the record keep the proxy, and an identity deleted meanwhile gets none.
    model->editName(id, "乙");
    EXPECT_EQ(store->profile(id)->proxy, "socks5://127.0.0.1:1080");
    useProfiles({"丙"});
    reopened.setText("socks5://127.0.0.1:1081");
    EXPECT_TRUE(reopened.apply());
    EXPECT_FALSE(store->profile(store->profiles().front().id)->proxy);
}

TEST(BatchProxies, PastedListsGiveOneProxyForAllOrOneEach) {
    struct Row { std::string pasted; int count; std::vector<std::string> proxies; std::string message; };
    const Row rows[] = {
        {"", 5, {}, ""},
        {" \n\n ", 5, {}, ""},
        {"socks5://127.0.0.1:1080", 5, {"socks5://127.0.0.1:1080"}, ""},
        {"\nhttp://a:b@h1:1\r\n  http://h2:2  \n\n", 2, {"http://a:b@h1:1", "http://h2:2"}, ""},
        {"http://h1:1\nhttp://h2:2", 3, {}, "代理有 2 行：只填 1 行时所有新身份共用，否则要正好 3 行，每个新身份一行"},
        {"http://h1:1\n\nftp://h2:2", 2, {}, std::string("第 3 行：") + proxytext::scheme},
        {"http://h1:0", 1, {}, std::string("第 1 行：") + proxytext::portRange},
    };
    for (const auto& r : rows) {
        const BatchProxyPlan plan = planBatchProxies(r.pasted, r.count);
        EXPECT_EQ(plan.proxies, r.proxies) << r.pasted;
        EXPECT_EQ(plan.message, r.message) << r.pasted;
    }
}

TEST_F(ProxyModelsTest, BatchCreationGivesTheNewIdentitiesTheirProxies) {
    useProfiles({"老"});
    model->setBatchCount(3);
    model->openBatchCreate();

    model->setBatchProxies("socks5://127.0.0.1:1\nsocks5://127.0.0.1:2");  // two lines for three
    model->createBatch();
    EXPECT_EQ(store->profiles().size(), 1u) << "nothing is created";
    EXPECT_TRUE(model->sheets().isOpen(Sheet::batchCreate));
    EXPECT_FALSE(model->state().batchProxyMessage.empty());

    model->setBatchProxies("socks5://127.0.0.1:1\nsocks5://127.0.0.1:2\nhttp://u:p@127.0.0.1:3");
    EXPECT_TRUE(model->state().batchProxyMessage.empty());
    model->createBatch();
    ASSERT_EQ(store->profiles().size(), 4u);
    EXPECT_FALSE(store->profiles()[0].proxy);
    EXPECT_EQ(store->profiles()[1].proxy, "socks5://127.0.0.1:1");
    EXPECT_EQ(store->profiles()[2].proxy, "socks5://127.0.0.1:2");
    EXPECT_EQ(store->profiles()[3].proxy, "http://u:p@127.0.0.1:3");
    EXPECT_EQ(stored()[3].proxy, "http://u:p@127.0.0.1:3");
    EXPECT_EQ(store->selectedID(), store->profiles()[1].id);

    model->openBatchCreate();
    model->setBatchCount(2);
    model->setBatchProxies("http://127.0.0.1:9");
    model->createBatch();
    ASSERT_EQ(store->profiles().size(), 6u);
    EXPECT_EQ(store->profiles()[4].proxy, "http://127.0.0.1:9");
    EXPECT_EQ(store->profiles()[5].proxy, "http://127.0.0.1:9");
}

}  // namespace
}  // namespace kivo
