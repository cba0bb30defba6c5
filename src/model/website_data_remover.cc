#include "model/website_data_remover.h"

#include <system_error>

namespace kivo {

void DirectoryDataRemover::removeData(const Uuid& id, std::function<void()> done) {
    std::error_code ec;  // a failure to delete is not reported
    std::filesystem::remove_all(paths_.identityDataRoot(id), ec);
    std::filesystem::remove_all(paths_.identityCacheRoot(id), ec);
    if (done) done();
}

}  // namespace kivo
