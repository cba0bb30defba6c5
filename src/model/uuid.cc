/*
 * Makes, reads and prints 128-bit identifiers, and hashes them for unordered containers. random()
 * fills sixteen bytes from one process-wide 64-bit engine and stamps the version and variant bits.
 * parse and toString map the same bytes to and from the 8-4-4-4-12 text, so toString output parses
 * back to an equal Uuid.
 */
#include "model/uuid.h"

#include <cstring>
#include <random>

namespace kivo {

namespace {
// -1 marks any character that is not a hex digit, and parse treats it as a refusal.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::mt19937_64& generator() {
    // Seeded once from the system's non-deterministic source.
    static std::mt19937_64 gen = [] {
        std::random_device rd;
        // Eight 32-bit draws from random_device seed the 64-bit engine, rather than a single
        // value.
        std::seed_seq seq{rd(), rd(), rd(), rd(), rd(), rd(), rd(), rd()};
        return std::mt19937_64(seq);
    }();
    return gen;
}
}  // namespace

Uuid Uuid::random() {
    std::array<std::uint8_t, 16> b{};
    std::uint64_t hi = generator()();
    std::uint64_t lo = generator()();
    // memcpy copies in the host's byte order; the bits are random either way.
    std::memcpy(b.data(), &hi, 8);
    std::memcpy(b.data() + 8, &lo, 8);
    b[6] = static_cast<std::uint8_t>((b[6] & 0x0F) | 0x40);  // version 4
    b[8] = static_cast<std::uint8_t>((b[8] & 0x3F) | 0x80);  // RFC 4122 variant
    return Uuid(b);
}

std::optional<Uuid> Uuid::parse(std::string_view text) {
    if (text.size() != 36) return std::nullopt;
    std::array<std::uint8_t, 16> b{};
    std::size_t byte = 0;
    for (std::size_t i = 0; i < 36;) {
        // Positions 8, 13, 18 and 23 hold the four dashes. Every other step reads a two-digit
        // pair, so exactly 16 bytes are written and i + 1 never passes 35.
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (text[i] != '-') return std::nullopt;
            ++i;
            continue;
        }
        int h = hexValue(text[i]);
        int l = hexValue(text[i + 1]);
        if (h < 0 || l < 0) return std::nullopt;
        b[byte++] = static_cast<std::uint8_t>(h * 16 + l);
        i += 2;
    }
    return Uuid(b);
}

std::string Uuid::toString() const {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(36);
    for (std::size_t i = 0; i < 16; ++i) {
        // Dashes go before bytes 4, 6, 8 and 10, giving groups of 4, 2, 2, 2 and 6 bytes, which is
        // 8-4-4-4-12 digits.
        if (i == 4 || i == 6 || i == 8 || i == 10) out.push_back('-');
        out.push_back(digits[bytes_[i] >> 4]);
        out.push_back(digits[bytes_[i] & 0x0F]);
    }
    return out;
}

std::size_t UuidHash::operator()(const Uuid& u) const noexcept {
    std::uint64_t a = 0, b = 0;
    std::memcpy(&a, u.bytes().data(), 8);
    std::memcpy(&b, u.bytes().data() + 8, 8);
    // The second half is multiplied by a large odd constant before the xor, so two equal halves do
    // not cancel to zero.
    return static_cast<std::size_t>(a ^ (b * 0x9E3779B97F4A7C15ULL));
}

}  // namespace kivo
