#pragma once
// The main screen's own state: what every sheet shows and whether it is open. It lives as
// long as the window; only the floating button's settings are kept across launches.
#include <optional>
#include <set>
#include <string>

#include "model/records.h"

namespace kivo {

struct ScreenState {
    bool showSettings = false;
    bool showShortcuts = false;
    bool showIdentities = false;
    std::string identitySearch;
    bool showBatchCreate = false;
    bool showGroupManager = false;
    std::optional<BrowserProfile> editTarget;  // the edit sheet is open while set
    bool selectionMode = false;
    std::set<Uuid> selectedIDs;
    int batchCount = 10;
    std::string batchPrefix;
    std::optional<Uuid> batchGroupID;
    std::string batchProxies;       // pasted, one a line; empty: no proxy
    std::string batchProxyMessage;  // why the pasted proxies were refused
    bool addressEditing = false;
    bool addressFocused = false;
    bool showAddresses = false;
    bool showAddressResult = false;
    bool showPasteConfirm = false;
    std::optional<Uuid> pasteTargetID;
    bool fabEnabled = true;
    double fabX = 0.0;
    double fabY = 0.0;
    bool showPastePreview = false;
    std::string pastePreviewText;
    std::set<Uuid> collapsedGroups;
    bool showGroupMove = false;
};

}  // namespace kivo
