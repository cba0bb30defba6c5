#include "browser/script_runner.h"

#include <webkit/webkit.h>

namespace kivo {

namespace {

// Shared by the engine's answer and the time limit; freed by the engine's answer,
// which always comes (with a cancellation error once the limit cancelled it).
struct Run {
    std::function<void(ScriptOutcome)> done;
    GCancellable* cancellable = g_cancellable_new();
    guint timeout = 0;
    bool finished = false;

    void finish(ScriptOutcome outcome) {
        if (finished) return;
        finished = true;
        auto callback = std::move(done);
        callback(std::move(outcome));
    }
    ~Run() { g_object_unref(cancellable); }
};

ScriptOutcome outcomeOf(WebKitWebView* view, GAsyncResult* result) {
    GError* error = nullptr;
    JSCValue* value = webkit_web_view_call_async_javascript_function_finish(view, result, &error);
    if (!value) {
        ScriptFailed failed{error ? error->message : ""};
        if (error) g_error_free(error);
        return failed;
    }
    ScriptSettled settled;
    if (jsc_value_is_string(value)) {
        char* text = jsc_value_to_string(value);
        settled.text = text;
        g_free(text);
    }
    g_object_unref(value);
    return settled;
}

}  // namespace

void runPageScript(WebKitWebView* view, const std::string& expression, unsigned timeoutSeconds,
                   std::function<void(ScriptOutcome)> done) {
    auto* run = new Run{std::move(done)};
    run->timeout = g_timeout_add_seconds(
        timeoutSeconds,
        [](gpointer data) -> gboolean {
            auto* r = static_cast<Run*>(data);
            r->timeout = 0;
            r->finish(ScriptFailed{kScriptTimeoutDescription});
            g_cancellable_cancel(r->cancellable);
            return G_SOURCE_REMOVE;
        },
        run);
    // The parentheses keep a leading comment or line break from ending the return early.
    const std::string body = "return (\n" + expression + "\n);";
    webkit_web_view_call_async_javascript_function(
        view, body.c_str(), static_cast<gssize>(body.size()), nullptr, nullptr, nullptr, run->cancellable,
        [](GObject* source, GAsyncResult* result, gpointer data) {
            auto* r = static_cast<Run*>(data);
            if (r->timeout) g_source_remove(r->timeout);
            if (!r->finished) r->finish(outcomeOf(WEBKIT_WEB_VIEW(source), result));
            else if (JSCValue* late = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(source), result, nullptr))
                g_object_unref(late);  // dropped: the time limit already answered
            delete r;
        },
        run);
}

}  // namespace kivo
