#pragma once
// Running scripts in the main frame of a web view's page.
#include <functional>
#include <optional>
#include <string>

#include "browser/page_scripts.h"

typedef struct _WebKitWebView WebKitWebView;

namespace kivo {

// Runs a script expression and waits for the value it settles to (promises included), with
// a time limit so that a page or a shop that never answers still ends in exactly one outcome.
// `done` runs exactly once on the main loop: with the outcome, or with
// ScriptFailed{"请求超时"} after `timeoutSeconds`, after which a late answer is dropped.
void runPageScript(WebKitWebView* view, const std::string& expression, unsigned timeoutSeconds,
                   std::function<void(ScriptOutcome)> done);

// Runs a script of statements for its last value, without waiting for promises.
// `done` runs once on the main loop with the string the script ends with, or nothing when
// it ends with another value or an error.
void evaluatePageScript(WebKitWebView* view, const std::string& script,
                        std::function<void(std::optional<std::string>)> done);

}  // namespace kivo
