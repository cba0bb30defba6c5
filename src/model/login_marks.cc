/*
 * Keeps the set of identities marked as logged out, loaded once from the defaults store and
 * written back whole as a JSON array of UUID strings. noteSubmission and applyCheck each build a
 * changed copy and hand it to replace, which writes and signals only when the set really differs.
 */
#include "model/login_marks.h"

#include <nlohmann/json.hpp>

namespace kivo {

namespace json {

// The array follows the set's order, so the ids come out sorted.
std::optional<std::string> encode(const std::set<Uuid>& ids) {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& id : ids) list.push_back(id.toString());
    return list.dump();
}

// One non-string element or unparsable UUID rejects the whole document; duplicate ids collapse
// into one.
std::optional<std::set<Uuid>> decodeUuidSet(std::string_view document) {
    const auto doc = nlohmann::json::parse(document.begin(), document.end(), nullptr, /*allow_exceptions=*/false);
    if (!doc.is_array()) return std::nullopt;
    std::set<Uuid> ids;
    for (const auto& element : doc) {
        if (!element.is_string()) return std::nullopt;
        auto id = Uuid::parse(element.get<std::string>());
        if (!id) return std::nullopt;
        ids.insert(*id);
    }
    return ids;
}

}  // namespace json

LoginMarks::LoginMarks(DefaultsStore& defaults) : defaults_(defaults) {
    if (auto bytes = defaults_.data(storekeys::loggedOut))
        if (auto ids = json::decodeUuidSet(*bytes)) loggedOut_ = std::move(*ids);
}

void LoginMarks::noteSubmission(const Uuid& id, SubmissionResult result) {
    auto marks = loggedOut_;
    if (result == SubmissionResult::notLoggedIn) marks.insert(id);
    else if (result == SubmissionResult::succeeded) marks.erase(id);
    replace(std::move(marks));
}

void LoginMarks::applyCheck(const std::map<Uuid, bool>& hasLogin) {
    auto marks = loggedOut_;
    for (const auto& [id, loggedIn] : hasLogin) {
        if (loggedIn) marks.erase(id);
        else marks.insert(id);
    }
    replace(std::move(marks));
}

void LoginMarks::replace(std::set<Uuid> marks) {
    // An unchanged set causes no write and no signal.
    if (marks == loggedOut_) return;
    loggedOut_ = std::move(marks);
    // A failed write keeps the marks in memory; the next change writes them all again.
    defaults_.setData(storekeys::loggedOut, json::encode(loggedOut_));
    signalChanged.emit();
}

}  // namespace kivo
