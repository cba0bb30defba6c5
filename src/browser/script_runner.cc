#include "browser/script_runner.h"

#include <memory>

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

// The text of a string value; nothing for any other value. Releases the value.
std::optional<std::string> takeString(JSCValue* value) {
    std::optional<std::string> text;
    if (jsc_value_is_string(value)) {
        char* s = jsc_value_to_string(value);
        text = s;
        g_free(s);
    }
    g_object_unref(value);
    return text;
}

ScriptOutcome outcomeOf(WebKitWebView* view, GAsyncResult* result) {
    GError* error = nullptr;
    JSCValue* value = webkit_web_view_call_async_javascript_function_finish(view, result, &error);
    if (!value) {
        ScriptFailed failed{error ? error->message : ""};
        if (error) g_error_free(error);
        return failed;
    }
    return ScriptSettled{takeString(value)};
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

void evaluatePageScript(WebKitWebView* view, const std::string& script,
                        std::function<void(std::optional<std::string>)> done) {
    using Done = std::function<void(std::optional<std::string>)>;
    webkit_web_view_evaluate_javascript(
        view, script.c_str(), -1, nullptr, nullptr, nullptr,
        [](GObject* source, GAsyncResult* result, gpointer data) {
            std::unique_ptr<Done> done(static_cast<Done*>(data));
            std::optional<std::string> text;
            if (JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, nullptr))
                text = takeString(value);
            (*done)(std::move(text));
        },
        new Done(std::move(done)));
}

}  // namespace kivo
