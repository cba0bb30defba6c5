#include "browser/page_script.h"

#include <memory>

#include <webkit/webkit.h>

namespace kivo {

void evaluatePageScript(WebKitWebView* view, const std::string& script,
                        std::function<void(std::optional<std::string>)> done) {
    using Done = std::function<void(std::optional<std::string>)>;
    webkit_web_view_evaluate_javascript(
        view, script.c_str(), -1, nullptr, nullptr, nullptr,
        [](GObject* source, GAsyncResult* result, gpointer data) {
            std::unique_ptr<Done> done(static_cast<Done*>(data));
            std::optional<std::string> text;
            if (JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, nullptr)) {
                if (jsc_value_is_string(value)) {
                    char* s = jsc_value_to_string(value);
                    text = s;
                    g_free(s);
                }
                g_object_unref(value);
            }
            (*done)(std::move(text));
        },
        new Done(std::move(done)));
}

}  // namespace kivo
