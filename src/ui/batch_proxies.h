#pragma once
// Proxies for a batch of new identities, pasted one a line: none leaves them without, one
// line gives every new identity the same proxy, as many lines as identities give one each.
#include <string>
#include <string_view>
#include <vector>

#include "model/records.h"

namespace kivo {

class ProfileStore;

struct BatchProxyPlan {
    std::vector<std::string> proxies;  // the stored forms, in line order
    std::string message;               // why the list was refused; empty when it was not
};

// Blank lines and white space around each line are ignored. A bad line is named with its
// number ("第 3 行：…"); any other count of lines than 0, 1 or `count` is refused.
BatchProxyPlan planBatchProxies(std::string_view pasted, int count);

// Gives the new identities their planned proxies in one change of the store.
void assignBatchProxies(ProfileStore& store, const std::vector<BrowserProfile>& made, const BatchProxyPlan& plan);

}  // namespace kivo
