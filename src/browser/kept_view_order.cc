/*
 * Tracks the identity on screen and a most-recent-first list of kept ones, capped at the capacity;
 * show pushes the previous one to the front, and trim cuts from the back, so discards come oldest
 * first.
 */
#include "browser/kept_view_order.h"

#include <algorithm>

namespace kivo {

bool KeptViewOrder::isKept(const Uuid& id) const { return std::find(kept_.begin(), kept_.end(), id) != kept_.end(); }

KeptViewOrder::Switch KeptViewOrder::show(const Uuid& next) {
    Switch result;
    if (current_ == next) return result;
    // Next leaves the kept list before it goes on screen, so it is never both current and kept.
    result.reuse = discard(next);
    if (current_ && capacity_ > 0) {
        kept_.insert(kept_.begin(), *current_);
        result.keep = current_;
    }
    current_ = next;
    result.discard = trim();
    return result;
}

std::vector<Uuid> KeptViewOrder::setCapacity(int k) {
    capacity_ = clampKept(k);
    return trim();
}

bool KeptViewOrder::discard(const Uuid& id) {
    auto it = std::find(kept_.begin(), kept_.end(), id);
    if (it == kept_.end()) return false;
    kept_.erase(it);
    return true;
}

std::vector<Uuid> KeptViewOrder::discardAll() {
    std::vector<Uuid> all(kept_.rbegin(), kept_.rend());
    kept_.clear();
    return all;
}

std::vector<Uuid> KeptViewOrder::trim() {
    std::vector<Uuid> gone;
    while (kept_.size() > static_cast<std::size_t>(capacity_)) {
        gone.push_back(kept_.back());
        kept_.pop_back();
    }
    return gone;
}

}  // namespace kivo
