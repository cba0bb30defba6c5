// The address field's rules: navigate() and the capsule's host text.
#include <gtest/gtest.h>

#include "ui/address_bar.h"

namespace kivo {
namespace {

struct NavigateCase {
    const char* typed;
    bool sends;
    const char* loads;      // the loadURL address when sent
    const char* fieldText;  // the new field text; nullptr leaves it as typed
};

TEST(Navigate, TurnsTypedTextIntoALoadOrNothing) {
    const NavigateCase cases[] = {
        {"", false, nullptr, nullptr},
        {"   \n\t", false, nullptr, nullptr},
        {"about:blank", true, "about:blank", nullptr},
        {"  about:blank  ", true, "about:blank", nullptr},
        {"About:blank", false, nullptr, nullptr},  // not the blank page: https://About:blank has no valid port
        {"example.com", true, "https://example.com", "https://example.com"},
        {" example.com/shop?id=7 ", true, "https://example.com/shop?id=7", "https://example.com/shop?id=7"},
        {"http://example.com/a", true, "http://example.com/a", "http://example.com/a"},
        {"ftp://files.example.com/x", true, "ftp://files.example.com/x", "ftp://files.example.com/x"},
        {"localhost", true, "https://localhost", "https://localhost"},
        {"localhost:8080/x", true, "https://localhost:8080/x", "https://localhost:8080/x"},
        {"127.0.0.1:8000", true, "https://127.0.0.1:8000", "https://127.0.0.1:8000"},
        // Words to search for: no dot, colon or "localhost" before the first "/", or any space.
        {"手机", true, "https://www.bing.com/search?q=%E6%89%8B%E6%9C%BA",
         "https://www.bing.com/search?q=%E6%89%8B%E6%9C%BA"},
        {"iphone case", true, "https://www.bing.com/search?q=iphone%20case",
         "https://www.bing.com/search?q=iphone%20case"},
        {"price of a.b", true, "https://www.bing.com/search?q=price%20of%20a.b",
         "https://www.bing.com/search?q=price%20of%20a.b"},
        {"a&b=c+d#e", true, "https://www.bing.com/search?q=a%26b%3Dc%2Bd%23e",
         "https://www.bing.com/search?q=a%26b%3Dc%2Bd%23e"},
        {"news/today", true, "https://www.bing.com/search?q=news%2Ftoday",
         "https://www.bing.com/search?q=news%2Ftoday"},
        {"example.com/a b", true, "https://www.bing.com/search?q=example.com%2Fa%20b",
         "https://www.bing.com/search?q=example.com%2Fa%20b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const auto result = navigateResult(c.typed);
        ASSERT_EQ(result.has_value(), c.sends);
        if (!c.sends) continue;
        EXPECT_EQ(result->command, NavCommand{nav::LoadURL{c.loads}});
        if (c.fieldText)
            EXPECT_EQ(result->urlText, std::optional<std::string>(c.fieldText));
        else
            EXPECT_FALSE(result->urlText);
    }
}

TEST(HostText, ShowsTheHostOrTheTextOrAPrompt) {
    const std::pair<const char*, const char*> cases[] = {
        {"", "搜索或输入网址"},
        {"  \n", "搜索或输入网址"},
        {"https://m.example.com/item?id=3", "m.example.com"},
        {" http://localhost:8080/ ", "localhost"},
        {"about:blank", "about:blank"},
        {"example.com/path", "example.com/path"},
        {"手机", "手机"},
    };
    for (const auto& [text, shown] : cases) EXPECT_EQ(hostText(text), shown) << text;
}

}  // namespace
}  // namespace kivo
