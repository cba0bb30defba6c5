/*
 * Answers questions about a batch submission log, turns it into and out of a JSON document, and
 * keeps that document in DefaultsStore. Results travel by name through the kResultNames table, the
 * address through the address book's own encoder and decoder, and each identity as its UUID text.
 * Neither direction throws. A missing key, a wrong type, an unknown result name or a bad id makes
 * the whole log come back as nothing.
 */
#include "model/submission_log.h"

#include <nlohmann/json.hpp>

#include "model/json_documents.h"

namespace kivo {

namespace {

using Json = nlohmann::json;

// Both directions use this one table. A SubmissionResult without a row here is written as
// "failed", and its name is never read back.
constexpr std::pair<SubmissionResult, const char*> kResultNames[] = {
    {SubmissionResult::succeeded, "succeeded"},
    {SubmissionResult::notLoggedIn, "notLoggedIn"},
    {SubmissionResult::failed, "failed"},
    {SubmissionResult::stopped, "stopped"},
    {SubmissionResult::identityDeleted, "identityDeleted"},
};

const char* nameOf(SubmissionResult result) {
    for (const auto& [r, name] : kResultNames)
        if (r == result) return name;
    // Reached only for a value that has no row in the table.
    return "failed";
}

std::optional<SubmissionResult> resultNamed(const std::string& name) {
    for (const auto& [r, n] : kResultNames)
        if (name == n) return r;
    return std::nullopt;
}

}  // namespace

// An entry with no result also compares unequal to succeeded, so unfinished entries are listed
// too.
std::vector<Uuid> BatchSubmitLog::unsuccessful() const {
    std::vector<Uuid> ids;
    for (const auto& e : entries)
        if (e.result != SubmissionResult::succeeded) ids.push_back(e.identity);
    return ids;
}

std::size_t BatchSubmitLog::finishedCount() const {
    std::size_t n = 0;
    // has_value() adds 1 for each entry that has any result, whatever that result is.
    for (const auto& e : entries) n += e.result.has_value();
    return n;
}

namespace json {

std::optional<std::string> encode(const BatchSubmitLog& log) {
    // The address keeps the address book's stored form.
    auto address = encode(std::vector<AddressEntry>{log.address});
    if (!address) return std::nullopt;
    try {
        Json entries = Json::array();
        for (const auto& e : log.entries) {
            Json entry = {{"id", e.identity.toString()}, {"name", e.name}, {"message", e.message}};
            if (e.result) entry["result"] = nameOf(*e.result);
            entries.push_back(std::move(entry));
        }
        const Json doc = {{"startedAt", log.startedAt.sinceReference},
                          {"address", Json::parse(*address).at(0)},
                          {"pageOnScreen", log.pageOnScreen},
                          {"ended", log.ended},
                          {"entries", std::move(entries)}};
        return doc.dump();  // throws on text that is not UTF-8
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
}

std::optional<BatchSubmitLog> decodeBatchSubmitLog(std::string_view document) {
    // Parsing without exceptions turns malformed text into a discarded value, which the is_object
    // test then refuses.
    const Json doc = Json::parse(document.begin(), document.end(), nullptr, /*allow_exceptions=*/false);
    if (!doc.is_object()) return std::nullopt;
    try {
        BatchSubmitLog log;
        log.startedAt.sinceReference = doc.at("startedAt").get<double>();
        // The address is wrapped in a one-element array and dumped again, so the list decoder can
        // read it. The first decoded entry is kept.
        auto addresses = decodeAddresses(Json::array({doc.at("address")}).dump());
        if (!addresses) return std::nullopt;
        log.address = addresses->front();
        log.pageOnScreen = doc.at("pageOnScreen").get<std::string>();
        log.ended = doc.at("ended").get<bool>();
        for (const Json& e : doc.at("entries")) {
            BatchSubmitEntry entry;
            auto id = Uuid::parse(e.at("id").get<std::string>());
            if (!id) return std::nullopt;
            entry.identity = *id;
            entry.name = e.at("name").get<std::string>();
            entry.message = e.at("message").get<std::string>();
            // The result key is optional. A missing key leaves the entry unfinished, while a
            // present but unknown name rejects the whole log.
            if (auto it = e.find("result"); it != e.end()) {
                entry.result = resultNamed(it->get<std::string>());
                if (!entry.result) return std::nullopt;
            }
            log.entries.push_back(std::move(entry));
        }
        return log;
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
}

}  // namespace json

std::optional<BatchSubmitLog> BatchSubmitLogStore::load() const {
    const auto bytes = defaults_.data(storekeys::batchSubmitLog);
    // No stored bytes and bytes that do not decode both read as no log.
    return bytes ? json::decodeBatchSubmitLog(*bytes) : std::nullopt;
}

bool BatchSubmitLogStore::save(const BatchSubmitLog& log) {
    const auto document = json::encode(log);
    // If encoding fails, the write is skipped and false is returned.
    return document && defaults_.setData(storekeys::batchSubmitLog, document);
}

}  // namespace kivo
