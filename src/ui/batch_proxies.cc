#include "ui/batch_proxies.h"

#include <map>

#include "model/profile_store.h"
#include "model/proxy_address.h"
#include "model/text.h"

namespace kivo {

BatchProxyPlan planBatchProxies(std::string_view pasted, int count) {
    BatchProxyPlan plan;
    int lineNumber = 0;
    for (std::size_t start = 0; start <= pasted.size();) {
        auto end = pasted.find('\n', start);
        if (end == std::string_view::npos) end = pasted.size();
        const std::string line = trimWhitespaceAndNewlines(pasted.substr(start, end - start));
        ++lineNumber;
        start = end + 1;
        if (line.empty()) continue;
        auto parsed = parseProxyAddress(line);
        if (auto* refusal = std::get_if<std::string>(&parsed)) {
            plan.proxies.clear();
            plan.message = "第 " + std::to_string(lineNumber) + " 行：" + *refusal;
            return plan;
        }
        plan.proxies.push_back(std::get<ProxyAddress>(parsed).text());
    }
    const auto lines = static_cast<int>(plan.proxies.size());
    if (lines > 1 && lines != count) {
        plan.message = "代理有 " + std::to_string(lines) + " 行：只填 1 行时所有新身份共用，否则要正好 " +
                       std::to_string(count) + " 行，每个新身份一行";
        plan.proxies.clear();
    }
    return plan;
}

void assignBatchProxies(ProfileStore& store, const std::vector<BrowserProfile>& made, const BatchProxyPlan& plan) {
    if (plan.proxies.empty() || made.empty()) return;
    std::map<Uuid, std::string> proxyOf;
    for (std::size_t i = 0; i < made.size(); ++i)
        proxyOf[made[i].id] = plan.proxies.size() == 1 ? plan.proxies.front() : plan.proxies.at(i);
    store.editProfiles([&](std::vector<BrowserProfile>& list) {
        for (auto& p : list)
            if (auto it = proxyOf.find(p.id); it != proxyOf.end()) p.proxy = it->second;
    });
    store.persist();
}

}  // namespace kivo
