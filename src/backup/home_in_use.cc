#include "backup/home_in_use.h"

#include <fcntl.h>
#include <unistd.h>

namespace kivo::backup {

namespace {
// Whether another process holds any lock on the byte range of the file.
bool lockedByOther(const std::filesystem::path& file, off_t start, off_t length) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct flock probe {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    probe.l_start = start;
    probe.l_len = length;
    const bool locked = ::fcntl(fd, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
    ::close(fd);
    return locked;
}
}  // namespace

bool settingsInUse(const std::filesystem::path& defaultsFile) {
    // Every open connection to a database in WAL mode keeps a read lock on the "DMS" byte of
    // the shared-memory file (offset 128 of "<db>-shm"), the documented way SQLite tells
    // whether it is the first connection. A database without that file is not open anywhere.
    const std::filesystem::path shm = defaultsFile.string() + "-shm";
    return lockedByOther(shm, 128, 1);
}

}  // namespace kivo::backup
