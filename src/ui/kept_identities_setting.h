#pragma once
// "在后台保留最近的身份": how many identities shown before the current one keep their page
// alive in the background (0 to 4, default 0), kept in the defaults store, and the texts
// that say what each one costs.
#include <string>

#include <sigc++/signal.h>

namespace kivo {

class DefaultsStore;

namespace keptkeys {
inline constexpr const char* count = "kivobrowser.keptIdentities";
}  // namespace keptkeys

inline constexpr const char* kKeptIdentitiesTitle = "在后台保留最近的身份";

// "每个保留的身份约占 N MB 内存"
std::string keptIdentityCostText(int mib);
// The batch sheet's caption: with nothing kept, only the identity on screen loads pages;
// with k kept, those k do too, and what each costs.
std::string batchCreateCaption(int kept, int mib);

class KeptIdentitiesSetting {
public:
    // `defaults` must outlive the setting.
    explicit KeptIdentitiesSetting(DefaultsStore& defaults);
    KeptIdentitiesSetting(const KeptIdentitiesSetting&) = delete;
    KeptIdentitiesSetting& operator=(const KeptIdentitiesSetting&) = delete;

    int count() const { return count_; }
    // Kept within 0 to 4 and stored at once; watchers hear real changes only.
    void setCount(int count);
    sigc::signal<void(int)> signalChanged;

private:
    DefaultsStore& defaults_;
    int count_ = 0;
};

}  // namespace kivo
