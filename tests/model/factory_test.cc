/*
 * Checks the record factory and small value types: BrowserProfile::make names and tints an
 * identity from its index and copies the given home, group and note; launchURL picks the last page
 * unless it is blank; the user-agent pool draws each entry about equally; and Uuid parsing accepts
 * either case but only the exact hyphenated form.
 */
#include <gtest/gtest.h>

#include <map>

#include "model/records.h"
#include "model/ua_pool.h"

using namespace kivo;

TEST(Factory, NameAndTintFollowTheIndex) {
    const std::vector<std::pair<int, const char*>> cases = {
        {1, "#3B82F6"}, {2, "#10B981"}, {7, "#EC4899"}, {8, "#3B82F6"}, {14, "#EC4899"}, {15, "#3B82F6"}};
    const auto group = Uuid::random();
    for (const auto& [index, tint] : cases) {
        const auto p = BrowserProfile::make(index, "https://home.example/", group, "n");
        EXPECT_EQ(p.name, "身份 " + std::to_string(index));
        EXPECT_EQ(p.tint, tint) << index;
        EXPECT_EQ(p.homeURL, "https://home.example/");
        EXPECT_EQ(p.groupID, group);
        EXPECT_EQ(p.note, "n");
        EXPECT_FALSE(p.lastURL);
        EXPECT_FALSE(p.lastUsedAt);
        EXPECT_NE(std::find(UAPool::all.begin(), UAPool::all.end(), p.userAgent), UAPool::all.end());
    }
    const auto before = Date::now();
    const auto a = BrowserProfile::make(3, "", std::nullopt, "");
    const auto b = BrowserProfile::make(3, "", std::nullopt, "");
    // The same index twice still gives different ids, so the id does not come from the index.
    EXPECT_NE(a.id, b.id);
    EXPECT_GE(a.createdAt, before);
    EXPECT_LE(a.createdAt, Date::now());
}

TEST(Factory, LaunchURLPrefersARealLastPage) {
    auto p = BrowserProfile::make(1, "https://home.example/", std::nullopt, "");
    EXPECT_EQ(p.launchURL(), "https://home.example/");
    for (const char* blank : {"", "about:blank"}) {
        p.lastURL = blank;
        EXPECT_EQ(p.launchURL(), "https://home.example/");
    }
    // launchURL does no URL check: any lastURL other than "" or about:blank wins, even over a
    // changed home.
    p.lastURL = "not a url";
    p.homeURL = "https://changed.example/";
    EXPECT_EQ(p.launchURL(), "not a url");
}

TEST(Factory, UserAgentsAreDrawnUniformly) {
    std::map<std::string, int> counts;
    const int draws = 20000;
    for (int i = 0; i < draws; ++i) ++counts[UAPool::random()];
    ASSERT_EQ(counts.size(), UAPool::all.size());
    for (const auto& [ua, n] : counts) {
        // With ten entries each expects 2000 of the 20000 draws; the bounds allow 1700 to 2300.
        EXPECT_GT(n, draws / 10 * 0.85) << ua;
        EXPECT_LT(n, draws / 10 * 1.15) << ua;
    }
}

TEST(Uuid, ParsesEitherCaseAndWritesUpperCase) {
    auto u = Uuid::parse("5e1a7c3b-2f64-4d0e-9b8a-61c2d3e4f507");
    ASSERT_TRUE(u);
    EXPECT_EQ(u->toString(), "5E1A7C3B-2F64-4D0E-9B8A-61C2D3E4F507");
    EXPECT_EQ(Uuid::parse(u->toString()), u);
    // Rejected: empty, one digit short, one digit too many, a plus for a hyphen, a non-hex letter,
    // and braces.
    for (const char* bad : {"", "5e1a7c3b-2f64-4d0e-9b8a-61c2d3e4f50", "5e1a7c3b-2f64-4d0e-9b8a-61c2d3e4f5077",
                            "5e1a7c3b+2f64-4d0e-9b8a-61c2d3e4f507", "ge1a7c3b-2f64-4d0e-9b8a-61c2d3e4f507",
                            "{5e1a7c3b-2f64-4d0e-9b8a-61c2d3e4f50}"})
        EXPECT_FALSE(Uuid::parse(bad)) << bad;
    EXPECT_NE(Uuid::random(), Uuid::random());
}
