#pragma once
// The two scripts the app runs inside an identity's page, and how their outcomes become
// the one Chinese message the screen shows; also how any embedded script gets its values.
// Pure text rules; running them is script_runner's job.
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "browser/page_request.h"
#include "model/records.h"

namespace kivo {

// How a page script ended: an error of the engine (or our time limit), or the value it
// settled to (none when that value is not a string).
struct ScriptFailed {
    std::string description;
};
struct ScriptSettled {
    std::optional<std::string> text;
};
using ScriptOutcome = std::variant<ScriptFailed, ScriptSettled>;

inline constexpr const char* kPageNotReadyMessage = "页面未就绪";
inline constexpr const char* kScriptTimeoutDescription = "请求超时";
// Both scripts get as long as a page request before they count as failed.
inline constexpr unsigned kPageScriptTimeoutSeconds = PageRequest::kTimeout.count();

// The twelve-member JSON object the shop's address API takes; "{}" if it cannot be made.
std::string shopAddressPayload(const AddressEntry& entry);
// The submission script for the address: an async function expression, invoked at once.
std::string shopAddressScript(const AddressEntry& entry);
std::string addressResultMessage(const ScriptOutcome& outcome);

// The text as the source of a double-quoted script string literal.
std::string jsStringLiteral(std::string_view text);
// An embedded script with its marker comment replaced by `source`.
std::string scriptWith(std::string_view script, std::string_view marker, std::string_view source);
// The script that puts the text into the page's smart-fill address input.
std::string pasteIntoPageScript(std::string_view text);
std::string pasteResultMessage(const ScriptOutcome& outcome);

}  // namespace kivo
