#pragma once
// Which identities keep their web view, hidden, after another one is shown: the k shown
// most recently before the current one. Only the order and the evictions are decided here;
// the views themselves live elsewhere. With k = 0 nothing is ever kept.
#include <cstddef>
#include <optional>
#include <vector>

#include "model/uuid.h"

namespace kivo {

inline constexpr int kKeptIdentitiesMin = 0;
inline constexpr int kKeptIdentitiesMax = 4;

class KeptViewOrder {
public:
    struct Switch {
        bool reuse = false;          // the identity's kept view is shown again
        std::vector<Uuid> discard;   // kept identities whose views go now, oldest first
        // The identity that was on screen and now goes to the background (none with k = 0,
        // when nothing was on screen, or when it is shown again).
        std::optional<Uuid> keep;
    };

    explicit KeptViewOrder(int capacity = 0) : capacity_(clampKept(capacity)) {}

    static int clampKept(int k) { return k < kKeptIdentitiesMin ? kKeptIdentitiesMin : k > kKeptIdentitiesMax ? kKeptIdentitiesMax : k; }

    // `next` goes on screen. The identity on screen before it becomes the most recent kept
    // one (when k > 0); beyond k, the least recently shown are discarded.
    Switch show(const Uuid& next);
    // Nothing on screen any more (no identity left); the one that was there is discarded,
    // the kept ones stay.
    void showNothing() { current_.reset(); }
    // Changing k discards the oldest kept identities beyond the new k.
    std::vector<Uuid> setCapacity(int k);
    // The identity's kept view goes; true when it had one. The identity on screen is never
    // affected.
    bool discard(const Uuid& id);
    std::vector<Uuid> discardAll();

    int capacity() const { return capacity_; }
    const std::optional<Uuid>& current() const { return current_; }
    // Most recently shown first.
    const std::vector<Uuid>& kept() const { return kept_; }
    bool isKept(const Uuid& id) const;

private:
    std::vector<Uuid> trim();

    int capacity_;
    std::optional<Uuid> current_;
    std::vector<Uuid> kept_;
};

}  // namespace kivo
