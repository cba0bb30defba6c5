#pragma once
// Deleting one identity's website data, requested fire-and-forget by the store.
#include <functional>

#include "model/paths.h"
#include "model/uuid.h"

namespace kivo {

class WebsiteDataRemover {
public:
    virtual ~WebsiteDataRemover() = default;
    // Starts deleting all website data of the identity; `done` (may be empty) runs
    // once when finished, whether or not it succeeded.
    virtual void removeData(const Uuid& id, std::function<void()> done = {}) = 0;
    // Starts clearing the website data of an identity that stays in use: a page of it on
    // screen keeps showing. Without a page on screen this is the same as removing the data.
    virtual void clearData(const Uuid& id, std::function<void()> done = {}) { removeData(id, std::move(done)); }
};

// Deletes the identity's data and cache folders on disk, synchronously.
class DirectoryDataRemover : public WebsiteDataRemover {
public:
    explicit DirectoryDataRemover(AppPaths paths) : paths_(std::move(paths)) {}
    void removeData(const Uuid& id, std::function<void()> done = {}) override;

private:
    AppPaths paths_;
};

}  // namespace kivo
