/*
 * Holds the kept-identities count, loaded from the defaults store and clamped, together with the
 * texts that describe its memory cost. setCount writes each real change straight to the store and
 * then emits signalChanged.
 */
#include "ui/kept_identities_setting.h"

#include <cmath>

#include "browser/kept_view_order.h"
#include "model/defaults_store.h"

namespace kivo {

std::string keptIdentityCostText(int mib) { return "每个保留的身份约占 " + std::to_string(mib) + " MB 内存"; }

std::string batchCreateCaption(int kept, int mib) {
    const std::string start = "每个新身份都有独立 Cookie 与随机 UA，从当前主页出发。数量本身不占多少内存，";
    // A negative count is treated the same as zero.
    if (kept <= 0) return start + "只有打开的那个身份会真正加载网页。";
    return start + "只有打开的那个身份和后台保留的最近 " + std::to_string(kept) + " 个身份会加载网页；" +
           keptIdentityCostText(mib) + "。";
}

KeptIdentitiesSetting::KeptIdentitiesSetting(DefaultsStore& defaults) : defaults_(defaults) {
    const double stored = defaults_.number(keptkeys::count, 0.0);
    // lround on NaN or infinity is undefined, so those values fall back to 0; a stored 2.6 rounds
    // to 3 before clamping.
    count_ = std::isfinite(stored) ? KeptViewOrder::clampKept(static_cast<int>(std::lround(stored))) : 0;
}

void KeptIdentitiesSetting::setCount(int count) {
    count = KeptViewOrder::clampKept(count);
    // Duplicates after clamping are dropped: with the count at 4, setCount(9) neither stores nor
    // signals.
    if (count == count_) return;
    count_ = count;
    defaults_.setNumber(keptkeys::count, count_);
    signalChanged.emit(count_);
}

}  // namespace kivo
