#pragma once
// Running a script in the main frame of a web view's page.
#include <functional>
#include <optional>
#include <string>

typedef struct _WebKitWebView WebKitWebView;

namespace kivo {

// `done` runs once on the main loop with the string the script ends with, or nothing when
// it ends with another value or an error.
void evaluatePageScript(WebKitWebView* view, const std::string& script,
                        std::function<void(std::optional<std::string>)> done);

}  // namespace kivo
