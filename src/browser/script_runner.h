#pragma once
// Runs a script expression in the main frame of a page and waits for the value it
// settles to (promises included), with a time limit so that a page or a shop that never
// answers still ends in exactly one outcome.
#include <functional>
#include <string>

#include "browser/page_scripts.h"

typedef struct _WebKitWebView WebKitWebView;

namespace kivo {

// `done` runs exactly once on the main loop: with the outcome, or with
// ScriptFailed{"请求超时"} after `timeoutSeconds`, after which a late answer is dropped.
void runPageScript(WebKitWebView* view, const std::string& expression, unsigned timeoutSeconds,
                   std::function<void(ScriptOutcome)> done);

}  // namespace kivo
