#pragma once
// Deleting an identity's website data, also while its page is on screen: the live session's
// data is cleared first, then its views let go of it, then its folders are deleted.
#include "browser/web_engine.h"
#include "model/website_data_remover.h"

namespace kivo {

class BrowserDataRemover : public WebsiteDataRemover {
public:
    // `engine` must outlive every deletion started here.
    explicit BrowserDataRemover(WebEngine& engine) : engine_(engine) {}
    void removeData(const Uuid& id, std::function<void()> done = {}) override;
    // The live session is cleared in place and its view kept; otherwise the folders go.
    void clearData(const Uuid& id, std::function<void()> done = {}) override;

private:
    WebEngine& engine_;
};

}  // namespace kivo
