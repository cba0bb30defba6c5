#pragma once
// Deleting an identity's website data, also while its page is on screen: its session's data
// is cleared first, then its views and the session registry let go of the session, then its
// folders are deleted.
#include "browser/web_engine.h"
#include "model/website_data_remover.h"

namespace kivo {

class BrowserDataRemover : public WebsiteDataRemover {
public:
    // `engine` must outlive every deletion started here.
    explicit BrowserDataRemover(WebEngine& engine) : engine_(engine) {}
    void removeData(const Uuid& id, std::function<void()> done = {}) override;
    // The identity's session is cleared in place and kept, with any view on it; an identity
    // without a session has its folders deleted.
    void clearData(const Uuid& id, std::function<void()> done = {}) override;

private:
    WebEngine& engine_;
};

}  // namespace kivo
