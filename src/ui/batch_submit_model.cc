#include "ui/batch_submit_model.h"

#include <sigc++/adaptors/track_obj.h>

#include <algorithm>

#include "browser/batch_submit_run.h"
#include "model/login_marks.h"
#include "model/profile_store.h"
#include "ui/identity_list.h"

namespace kivo {

std::string batchStartLabel(std::size_t chosen) { return "开始提交（" + std::to_string(chosen) + " 个）"; }

std::string batchProgressText(std::size_t finished, std::size_t total) {
    return "正在提交 " + std::to_string(finished) + " / " + std::to_string(total);
}

std::string loginCheckSummaryText(std::size_t checked, std::size_t loggedOut) {
    return "已检查 " + std::to_string(checked) + " 个身份，" + std::to_string(loggedOut) + " 个未登录";
}

BatchSubmitModel::BatchSubmitModel(ProfileStore& store, OpenSheets& sheets, BatchSubmitRun& run, LoginMarks& marks,
                                   std::function<std::string()> pageOnScreen)
    : store_(store), sheets_(sheets), run_(run), marks_(marks), pageOnScreen_(std::move(pageOnScreen)),
      alive_(std::make_shared<bool>(true)) {
    run_.signalProgress.connect(sigc::track_obj([this] { signalChanged.emit(); }, *this));
    run_.signalEnded.connect(sigc::track_obj([this] { runEnded(); }, *this));
    marks_.signalChanged.connect(sigc::track_obj([this] { signalChanged.emit(); }, *this));
}

bool BatchSubmitModel::isLoggedOut(const Uuid& id) const { return marks_.isLoggedOut(id); }

// ---- Picker ----------------------------------------------------------------

void BatchSubmitModel::openPicker(const AddressEntry& address) {
    address_ = address;
    chosen_.clear();
    search_.clear();
    sheets_.open(Sheet::batchPicker);
    signalChanged.emit();
}

void BatchSubmitModel::closePicker() { sheets_.close(Sheet::batchPicker); }

void BatchSubmitModel::setSearch(const std::string& text) {
    if (text == search_) return;
    search_ = text;
    signalChanged.emit();
}

std::vector<PickerEntry> BatchSubmitModel::pickerEntries() const {
    std::vector<PickerEntry> entries;
    const ProfileRefs filtered = filteredProfiles(store_, search_);
    auto section = [&](std::string title, const std::optional<Uuid>& groupID, std::optional<Rgba> dot) {
        const ProfileRefs members = profilesIn(filtered, groupID);
        if (members.empty()) return;
        PickerEntry header;
        header.kind = PickerEntry::Kind::groupHeader;
        header.title = std::move(title);
        header.groupID = groupID;
        header.dot = dot;
        entries.push_back(header);
        for (const BrowserProfile* p : members) {
            PickerEntry row;
            row.title = p->name;
            row.groupID = groupID;
            row.id = p->id;
            row.dot = dot;
            row.chosen = chosen_.count(p->id) > 0;
            row.loggedOut = marks_.isLoggedOut(p->id);
            entries.push_back(std::move(row));
        }
    };
    for (const IdentityGroup& g : store_.groups()) section(g.name, g.id, groupColor(g.color));
    section("未分组", std::nullopt, std::nullopt);
    return entries;
}

void BatchSubmitModel::toggle(const Uuid& id) {
    if (!chosen_.erase(id)) chosen_.insert(id);
    signalChanged.emit();
}

void BatchSubmitModel::chooseGroup(const std::optional<Uuid>& groupID) {
    const ProfileRefs members = profilesIn(filteredProfiles(store_, search_), groupID);
    const bool all = std::all_of(members.begin(), members.end(),
                                 [this](const BrowserProfile* p) { return chosen_.count(p->id) > 0; });
    for (const BrowserProfile* p : members) {
        if (all)
            chosen_.erase(p->id);
        else
            chosen_.insert(p->id);
    }
    signalChanged.emit();
}

std::vector<Uuid> BatchSubmitModel::chosenInOrder() const {
    // In the list's order, identities deleted since they were chosen left out.
    std::vector<Uuid> ids;
    for (const BrowserProfile& p : store_.profiles())
        if (chosen_.count(p.id)) ids.push_back(p.id);
    return ids;
}

bool BatchSubmitModel::canStart() const {
    return address_ && run_.canStart(chosenInOrder(), pageOnScreen_());
}

void BatchSubmitModel::start() {
    if (!canStart() || !run_.start(*address_, chosenInOrder(), pageOnScreen_())) return;
    sheets_.close(Sheet::batchPicker);
    sheets_.close(Sheet::pasteConfirm);
    sheets_.closeThen(Sheet::addresses, [this] {
        // A run quick enough to have ended meanwhile shows its log at once.
        sheets_.open(run_.running() ? Sheet::batchProgress : Sheet::batchLog);
    });
    signalChanged.emit();
}

// ---- Progress ------------------------------------------------------------------

bool BatchSubmitModel::running() const { return run_.running(); }

bool BatchSubmitModel::stopping() const { return run_.state() == BatchSubmitRun::State::stopping; }

std::string BatchSubmitModel::progressText() const {
    return batchProgressText(run_.finishedCount(), run_.total());
}

std::string BatchSubmitModel::currentName() const {
    const auto id = run_.current();
    if (!id || !run_.log()) return {};
    for (const BatchSubmitEntry& e : run_.log()->entries)
        if (e.identity == *id) return e.name;
    return {};
}

void BatchSubmitModel::stop() { run_.stop(); }

void BatchSubmitModel::closeProgress() { sheets_.close(Sheet::batchProgress); }

void BatchSubmitModel::runEnded() {
    sheets_.closeThen(Sheet::batchProgress, [this] { sheets_.open(Sheet::batchLog); });
    signalChanged.emit();
}

// ---- Result log -------------------------------------------------------------------

bool BatchSubmitModel::hasLog() const { return run_.log() != nullptr; }

std::vector<LogLine> BatchSubmitModel::logLines() const {
    std::vector<LogLine> lines;
    const BatchSubmitLog* log = run_.log();
    if (!log) return lines;
    const auto current = run_.current();
    for (const BatchSubmitEntry& e : log->entries) {
        LogLine line{e.name, e.message, e.result == SubmissionResult::succeeded};
        if (!e.result) {
            if (!run_.running())
                line.message = kUnfinishedEntryMessage;  // a stored log of a run the app did not live to end
            else
                line.message = current == e.identity ? "正在提交…" : kWaitingEntryMessage;
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

void BatchSubmitModel::openLogFromAddressBook() {
    if (!hasLog()) return;
    sheets_.closeThen(Sheet::addresses, [this] { sheets_.open(run_.running() ? Sheet::batchProgress : Sheet::batchLog); });
}

bool BatchSubmitModel::canRetry() const {
    return hasLog() && !run_.running() && !run_.log()->unsuccessful().empty();
}

void BatchSubmitModel::retryUnsuccessful() {
    if (!canRetry() || !run_.retryUnsuccessful(pageOnScreen_())) return;
    sheets_.closeThen(Sheet::batchLog, [this] { sheets_.open(run_.running() ? Sheet::batchProgress : Sheet::batchLog); });
    signalChanged.emit();
}

void BatchSubmitModel::closeLog() { sheets_.close(Sheet::batchLog); }

// ---- Login check ---------------------------------------------------------------------

void BatchSubmitModel::checkLogins() {
    if (!loginCheck_ || checking_) return;
    std::weak_ptr<bool> alive = alive_;
    checking_ = loginCheck_(pageOnScreen_(), [this, alive](std::size_t checked, std::size_t loggedOut) {
        if (alive.expired()) return;
        checking_ = false;
        loginCheckSummary_ = loginCheckSummaryText(checked, loggedOut);
        signalChanged.emit();
    });
    loginCheckSummary_ = checking_ ? kLoginCheckRunningText : kLoginCheckNeedsPageText;
    signalChanged.emit();
}

}  // namespace kivo
