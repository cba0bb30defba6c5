#pragma once
// The fixed pool of user agents new identities draw from, and the tint palette.
#include <array>
#include <string>

namespace kivo {

struct UAPool {
    static const std::array<std::string, 10> all;
    // One of `all`, drawn uniformly at random; draws are independent.
    static const std::string& random();
};

struct TintPool {
    static const std::array<std::string, 7> palette;
};

}  // namespace kivo
