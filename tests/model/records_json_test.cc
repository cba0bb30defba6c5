#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "model/json_documents.h"
#include "model/ua_pool.h"

using namespace kivo;

namespace {

// The worked example of a stored identity: used, with a last page, ungrouped, empty note.
const char* kExampleIdentity = R"({"id":"5E1A7C3B-2F64-4D0E-9B8A-61C2D3E4F507","name":"身份 3",)"
                               R"("userAgent":"UA","homeURL":"about:blank","lastURL":"https://m.shop.example/a",)"
                               R"("tint":"#F59E0B","createdAt":787654321.25,"note":"","lastUsedAt":787660000})";

std::string withMember(const std::string& object, const std::string& member) {
    return object.substr(0, object.size() - 1) + "," + member + "}";
}

std::string withoutKey(const std::string& object, const std::string& key) {
    auto j = nlohmann::ordered_json::parse(object);
    j.erase(key);
    return j.dump();
}

}  // namespace

TEST(RecordsJson, IdentityWrittenInFieldOrderWithEscapedSlashes) {
    BrowserProfile p;
    p.id = *Uuid::parse("5e1a7c3b-2f64-4d0e-9b8a-61c2d3e4f507");
    p.name = "身份 \"3\"\n";
    p.userAgent = "Mozilla/5.0";
    p.homeURL = "about:blank";
    p.tint = "#F59E0B";
    p.createdAt = Date{787654321.123456789};
    p.groupID = *Uuid::parse("00000000-0000-4000-8000-00000000abcd");
    const auto doc = json::encode(std::vector<BrowserProfile>{p});
    ASSERT_TRUE(doc);
    EXPECT_EQ(*doc,
              R"([{"id":"5E1A7C3B-2F64-4D0E-9B8A-61C2D3E4F507","name":"身份 \"3\"\n","userAgent":"Mozilla\/5.0",)"
              R"("homeURL":"about:blank","tint":"#F59E0B","createdAt":787654321.1234568,)"
              R"("groupID":"00000000-0000-4000-8000-00000000ABCD","note":""}])");
    // Full precision: the date reads back as exactly the same instant.
    auto back = json::decodeProfiles(*doc);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->front(), p);
}

TEST(RecordsJson, WorkedExampleRoundTrips) {
    auto list = json::decodeProfiles(std::string("[") + kExampleIdentity + "]");
    ASSERT_TRUE(list);
    const auto& p = list->front();
    EXPECT_EQ(p.id.toString(), "5E1A7C3B-2F64-4D0E-9B8A-61C2D3E4F507");
    EXPECT_EQ(p.createdAt.sinceReference, 787654321.25);
    EXPECT_EQ(p.lastUsedAt->sinceReference, 787660000.0);
    EXPECT_FALSE(p.groupID);
    EXPECT_EQ(json::encode(*list), std::string("[") +
                                       R"({"id":"5E1A7C3B-2F64-4D0E-9B8A-61C2D3E4F507","name":"身份 3",)"
                                       R"("userAgent":"UA","homeURL":"about:blank","lastURL":"https:\/\/m.shop.example\/a",)"
                                       R"("tint":"#F59E0B","createdAt":787654321.25,"note":"","lastUsedAt":787660000})" +
                                       "]");
}

TEST(RecordsJson, TolerantIdentityReader) {
    const std::string base = kExampleIdentity;
    auto read = [](const std::string& object) { return json::decodeProfiles("[" + object + "]"); };
    auto reference = read(base);
    ASSERT_TRUE(reference);

    // A missing or null note reads as empty and is written back as "".
    for (const auto& object : {withoutKey(base, "note"), withMember(withoutKey(base, "note"), R"("note":null)")}) {
        auto list = read(object);
        ASSERT_TRUE(list) << object;
        EXPECT_EQ(list->front(), reference->front());
        EXPECT_NE(json::encode(*list)->find(R"("note":"")"), std::string::npos);
    }
    // Null optionals read as absent and are left out when written.
    auto nulls = read(withMember(withoutKey(withoutKey(base, "lastURL"), "lastUsedAt"),
                                 R"("lastURL":null,"groupID":null,"lastUsedAt":null)"));
    ASSERT_TRUE(nulls);
    EXPECT_FALSE(nulls->front().lastURL);
    EXPECT_FALSE(nulls->front().groupID);
    EXPECT_FALSE(nulls->front().lastUsedAt);
    const auto written = *json::encode(*nulls);
    for (const char* key : {"lastURL", "groupID", "lastUsedAt", "null"})
        EXPECT_EQ(written.find(key), std::string::npos) << key;
    // Extra keys are ignored; an integer date is the same instant as its fraction form.
    EXPECT_EQ(read(withMember(base, R"("extra":[1,2])"))->front(), reference->front());
    auto intDate = read(withMember(withoutKey(base, "createdAt"), R"("createdAt":700000000)"));
    auto fracDate = read(withMember(withoutKey(base, "createdAt"), R"("createdAt":700000000.0)"));
    EXPECT_EQ(intDate->front().createdAt, fracDate->front().createdAt);
}

TEST(RecordsJson, AnyFaultyRecordFailsTheWholeDocument) {
    const std::string good = kExampleIdentity;
    const std::vector<std::string> faulty = {
        withoutKey(good, "tint"),
        withoutKey(good, "id"),
        withoutKey(good, "createdAt"),
        withMember(withoutKey(good, "name"), R"("name":null)"),
        withMember(withoutKey(good, "name"), R"("name":3)"),
        withMember(withoutKey(good, "createdAt"), R"("createdAt":"787654321")"),
        withMember(withoutKey(good, "id"), R"("id":"not-a-uuid")"),
        withMember(withoutKey(good, "id"), R"("id":"5E1A7C3B2F644D0E9B8A61C2D3E4F507")"),
        withMember(good, R"("groupID":"nope")"),
        withMember(withoutKey(good, "lastURL"), R"("lastURL":5)"),
        withMember(withoutKey(good, "note"), R"("note":false)"),
    };
    for (const auto& bad : faulty)
        EXPECT_FALSE(json::decodeProfiles("[" + good + "," + bad + "]")) << bad;
    for (const char* doc : {"", "{}", "[1]", "[null]", "[{]", "\xff\xfe", "null"})
        EXPECT_FALSE(json::decodeProfiles(doc)) << doc;
    EXPECT_TRUE(json::decodeProfiles("[]")->empty());
}

TEST(RecordsJson, OtherRecordsRequireEveryKey) {
    const std::string group = R"({"id":"5e1a7c3b-2f64-4d0e-9b8a-61c2d3e4f507","name":"常用","color":"#3B82F6"})";
    const std::string shortcut = R"({"id":"home","title":"主页","symbol":"house.fill","url":""})";
    const std::string address = R"({"id":"5E1A7C3B-2F64-4D0E-9B8A-61C2D3E4F507","contact":"","phone":"",)"
                                R"("province":"","city":"","area":"","street":"","label":""})";
    ASSERT_TRUE(json::decodeGroups("[" + group + "]"));
    ASSERT_TRUE(json::decodeShortcuts("[" + shortcut + "]"));
    ASSERT_TRUE(json::decodeAddresses("[" + address + "]"));  // all-empty texts are valid
    EXPECT_EQ(json::decodeGroups("[" + group + "]")->front().id.toString(), "5E1A7C3B-2F64-4D0E-9B8A-61C2D3E4F507");

    for (const char* key : {"id", "name", "color"})
        EXPECT_FALSE(json::decodeGroups("[" + withoutKey(group, key) + "]")) << key;
    for (const char* key : {"id", "title", "symbol", "url"})
        EXPECT_FALSE(json::decodeShortcuts("[" + withoutKey(shortcut, key) + "]")) << key;
    for (const char* key : {"id", "contact", "phone", "province", "city", "area", "street", "label"})
        EXPECT_FALSE(json::decodeAddresses("[" + withoutKey(address, key) + "]")) << key;
    EXPECT_FALSE(json::decodeShortcuts("[" + withMember(withoutKey(shortcut, "url"), R"("url":null)") + "]"));

    EXPECT_EQ(*json::encode(*json::decodeShortcuts("[" + shortcut + "]")), "[" + shortcut + "]");
    EXPECT_EQ(*json::encode(*json::decodeAddresses("[" + address + "]")), "[" + address + "]");
}

TEST(RecordsJson, EqualityIsFieldByField) {
    auto a = BrowserProfile::make(1, "about:blank", std::nullopt, "");
    auto b = a;
    EXPECT_EQ(a, b);
    b.lastUsedAt = Date{1};
    EXPECT_NE(a, b);
    b.lastUsedAt.reset();
    b.note = " ";
    EXPECT_NE(a, b);
}

TEST(RecordsJson, TextThatIsNotUtf8CannotBeEncoded) {
    AddressEntry a;
    for (const char* notUtf8 : {"\xe5\xbc", "\xED\xA0\x80", "\xC0\xA2"}) {  // cut off, a surrogate, overlong
        a.contact = notUtf8;
        EXPECT_FALSE(json::encode(std::vector<AddressEntry>{a})) << notUtf8;
    }
    a.contact = "张三\x01\u2028";
    EXPECT_EQ(json::decodeAddresses(*json::encode(std::vector<AddressEntry>{a}))->front(), a);
}
