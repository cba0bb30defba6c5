#pragma once
// The main screen's own state: what every sheet shows (which sheets are open is in
// OpenSheets). It lives as long as the window; only the floating button's settings are kept
// across launches.
#include <optional>
#include <set>
#include <string>

#include "model/records.h"

namespace kivo {

struct ScreenState {
    std::string identitySearch;
    std::optional<BrowserProfile> editTarget;  // the identity the edit sheet shows
    bool selectionMode = false;
    std::set<Uuid> selectedIDs;
    int batchCount = 10;
    std::string batchPrefix;
    std::optional<Uuid> batchGroupID;
    std::string batchProxies;       // pasted, one a line; empty: no proxy
    std::string batchProxyMessage;  // why the pasted proxies were refused
    bool addressEditing = false;
    bool addressFocused = false;
    bool showAddressResult = false;
    std::string resultMessage;  // what the result alert says
    std::optional<Uuid> pasteTargetID;
    bool fabEnabled = true;
    double fabX = 0.0;
    double fabY = 0.0;
    std::string pastePreviewText;
    std::set<Uuid> collapsedGroups;
};

}  // namespace kivo
