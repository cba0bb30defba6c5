#include "backup/sha256.h"

#include <glib.h>

namespace kivo::backup {

Sha256::Sha256() : checksum_(g_checksum_new(G_CHECKSUM_SHA256)) {}
Sha256::~Sha256() { g_checksum_free(checksum_); }

void Sha256::update(const void* bytes, std::size_t size) {
    // GChecksum takes a gssize: feed very large buffers in pieces.
    const auto* p = static_cast<const guchar*>(bytes);
    while (size > 0) {
        const std::size_t n = size > (1u << 30) ? (1u << 30) : size;
        g_checksum_update(checksum_, p, static_cast<gssize>(n));
        p += n;
        size -= n;
    }
}

std::string Sha256::hex() { return g_checksum_get_string(checksum_); }

}  // namespace kivo::backup
