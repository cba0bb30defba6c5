/*
 * Builds new identities, gives the page address an identity opens with, and holds the built-in
 * groups and shortcuts for the process. make draws its user agent from UAPool and its tint from
 * TintPool.
 */
#include "model/records.h"

#include "model/ua_pool.h"

namespace kivo {

BrowserProfile BrowserProfile::make(int index, const std::string& homeURL,
                                    const std::optional<Uuid>& groupID, const std::string& note) {
    BrowserProfile p;
    p.id = Uuid::random();
    p.name = "身份 " + std::to_string(index);
    p.userAgent = UAPool::random();
    p.homeURL = homeURL;
    const int n = static_cast<int>(TintPool::palette.size());
    // The double modulo keeps the slot in 0..n-1 even for an index below 1. Index 1 gives slot 0,
    // index 8 gives slot 0 again, and index 0 gives ((-1 % 7) + 7) % 7 = 6.
    p.tint = TintPool::palette[static_cast<std::size_t>(((index - 1) % n + n) % n)];
    p.createdAt = Date::now();
    p.groupID = groupID;
    p.note = note;
    return p;
}

const std::string& BrowserProfile::launchURL() const {
    if (lastURL && !lastURL->empty() && *lastURL != kBlankPage) return *lastURL;
    return homeURL;
}

const std::vector<IdentityGroup>& IdentityGroup::defaults() {
    // This is a function-local static, built on the first call, so every later call returns the
    // same ids until the process ends.
    static const std::vector<IdentityGroup> groups = {
        {Uuid::random(), "常用", "#3B82F6"},
        {Uuid::random(), "工作", "#10B981"},
        {Uuid::random(), "客户", "#F59E0B"},
        {Uuid::random(), "备用", "#8B5CF6"},
    };
    return groups;
}

const std::vector<WebShortcut>& WebShortcut::defaults() {
    static const std::vector<WebShortcut> shortcuts = {
        {"home", "主页", "house.fill", ""},
        {"cart", "购物车", "cart.fill", ""},
        {"address", "收货地址", "map.pin.fill", ""},
        {"mine", "我的", "person.crop.circle.fill", ""},
    };
    return shortcuts;
}

}  // namespace kivo
