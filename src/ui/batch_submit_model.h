#pragma once
// One address to many identities, on screen: the picker's choice and search, the progress
// line, the result log's lines and the login marks the identity rows show. Display-free;
// the picker, progress and log sheets draw it and forward their taps here. The run itself
// (BatchSubmitRun) and the login check live in the browser layer and are handed in.
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <sigc++/signal.h>
#include <sigc++/trackable.h>

#include "model/records.h"
#include "ui/colors.h"
#include "ui/open_sheets.h"

namespace kivo {

class BatchSubmitRun;
class LoginMarks;
class ProfileStore;

inline constexpr const char* kUnfinishedEntryMessage = "未完成（应用中途退出）";
inline constexpr const char* kWaitingEntryMessage = "等待提交";
inline constexpr const char* kLoggedOutMark = "未登录";
inline constexpr const char* kLoginCheckRunningText = "正在检查登录状态…";
inline constexpr const char* kLoginCheckNeedsPageText = "请先在页面上打开商城，再检查登录状态";

// "开始提交（N 个）"
std::string batchStartLabel(std::size_t chosen);
// "正在提交 k / N"
std::string batchProgressText(std::size_t finished, std::size_t total);
// "已检查 N 个身份，M 个未登录"
std::string loginCheckSummaryText(std::size_t checked, std::size_t loggedOut);

// One line of the picker: a group's header (with its "全选") or an identity.
struct PickerEntry {
    enum class Kind { groupHeader, row };
    Kind kind = Kind::row;
    std::string title;            // group name (or "未分组") / identity name
    std::optional<Uuid> groupID;  // header: its group, none for the ungrouped
    Uuid id;                      // row: the identity
    std::optional<Rgba> dot;      // the group colour
    bool chosen = false;          // row
    bool loggedOut = false;       // row: known to be logged out
    friend bool operator==(const PickerEntry&, const PickerEntry&) = default;
};

// One line of the result log.
struct LogLine {
    std::string name;
    std::string message;
    bool succeeded = false;
    friend bool operator==(const LogLine&, const LogLine&) = default;
};

class BatchSubmitModel : public sigc::trackable {
public:
    // Reads every identity's cookies for the page on screen and reports how many it checked
    // and how many have no login; false when no check can start.
    using LoginCheckStarter =
        std::function<bool(const std::string& pageOnScreen, std::function<void(std::size_t, std::size_t)> done)>;

    // All must outlive the model. `pageOnScreen` gives the address of the page on screen.
    BatchSubmitModel(ProfileStore& store, OpenSheets& sheets, BatchSubmitRun& run, LoginMarks& marks,
                     std::function<std::string()> pageOnScreen);
    BatchSubmitModel(const BatchSubmitModel&) = delete;
    BatchSubmitModel& operator=(const BatchSubmitModel&) = delete;

    void setLoginCheck(LoginCheckStarter check) { loginCheck_ = std::move(check); }

    bool isLoggedOut(const Uuid& id) const;

    // ---- Picker ------------------------------------------------------------
    // "提交到多个身份…" on the confirmation sheet: the picker opens for this address, with
    // nothing chosen.
    void openPicker(const AddressEntry& address);
    void closePicker();
    const std::string& search() const { return search_; }
    void setSearch(const std::string& text);
    // Groups in the identity list's order, the ungrouped last; only identities the search finds.
    std::vector<PickerEntry> pickerEntries() const;
    bool isChosen(const Uuid& id) const { return chosen_.count(id) > 0; }
    void toggle(const Uuid& id);
    // "全选" of a group: every identity of it the search shows is chosen (all of them chosen
    // already: they are unchosen).
    void chooseGroup(const std::optional<Uuid>& groupID);
    std::size_t chosenCount() const { return chosen_.size(); }
    bool canStart() const;
    // "开始提交（N 个）": the run starts; the address book and its sheets close, the
    // progress sheet opens.
    void start();

    // ---- Progress ----------------------------------------------------------
    bool running() const;
    // "停止" was tapped: the identity in progress is finishing.
    bool stopping() const;
    std::string progressText() const;
    // The name of the identity being submitted now; empty between identities.
    std::string currentName() const;
    void stop();
    void closeProgress();

    // ---- Result log ----------------------------------------------------------
    bool hasLog() const;
    std::vector<LogLine> logLines() const;
    // "上次批量提交结果" in the address book: it closes, then the log (or, while a run goes
    // on, its progress) opens.
    void openLogFromAddressBook();
    bool canRetry() const;
    // "重试未成功的": the log closes and the progress of the new run opens.
    void retryUnsuccessful();
    void closeLog();

    // ---- Login check -------------------------------------------------------
    // "检查登录状态"; the summary line follows when the check ends.
    void checkLogins();
    bool checking() const { return checking_; }
    const std::string& loginCheckSummary() const { return loginCheckSummary_; }

    // After every change of what the sheets show, the marks included.
    sigc::signal<void()> signalChanged;

private:
    void runEnded();
    std::vector<Uuid> chosenInOrder() const;

    ProfileStore& store_;
    OpenSheets& sheets_;
    BatchSubmitRun& run_;
    LoginMarks& marks_;
    std::function<std::string()> pageOnScreen_;
    LoginCheckStarter loginCheck_;

    std::optional<AddressEntry> address_;
    std::string search_;
    std::set<Uuid> chosen_;
    bool checking_ = false;
    std::string loginCheckSummary_;
    std::shared_ptr<bool> alive_;  // a login check's answer after the model is gone is dropped
};

}  // namespace kivo
