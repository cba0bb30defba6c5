#pragma once
// SHA-256 of a stream of bytes, by GLib's GChecksum.
#include <cstddef>
#include <string>

typedef struct _GChecksum GChecksum;

namespace kivo::backup {

class Sha256 {
public:
    Sha256();
    ~Sha256();
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;

    void update(const void* bytes, std::size_t size);
    // Lower-case hex of everything so far; no more updates after it.
    std::string hex();

private:
    GChecksum* checksum_;
};

}  // namespace kivo::backup
