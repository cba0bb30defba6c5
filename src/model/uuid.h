#pragma once
// 128-bit identifiers in the standard 8-4-4-4-12 text form.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kivo {

class Uuid {
public:
    Uuid() = default;  // the nil UUID
    explicit Uuid(const std::array<std::uint8_t, 16>& bytes) : bytes_(bytes) {}

    // A fresh random (version 4) UUID.
    static Uuid random();
    // Parses the 36-character standard form; hex digits in either case.
    static std::optional<Uuid> parse(std::string_view text);

    // Standard form with upper-case hex digits.
    std::string toString() const;
    const std::array<std::uint8_t, 16>& bytes() const { return bytes_; }

    friend bool operator==(const Uuid&, const Uuid&) = default;
    friend auto operator<=>(const Uuid&, const Uuid&) = default;

private:
    std::array<std::uint8_t, 16> bytes_{};
};

struct UuidHash {
    std::size_t operator()(const Uuid& u) const noexcept;
};

}  // namespace kivo
