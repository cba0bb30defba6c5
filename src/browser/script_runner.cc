#include "browser/script_runner.h"

#include <memory>

#include <webkit/webkit.h>

#include "browser/glib_handles.h"

namespace kivo {

namespace {

// Shared by the engine's answer and the time limit; owned by the engine's answer, which
// always comes (with a cancellation error once the limit cancelled it).
struct Run {
    std::function<void(ScriptOutcome)> done;
    GObjectHandle<GCancellable> cancellable = GObjectHandle<GCancellable>::adopt(g_cancellable_new());
    guint timeout = 0;
    bool finished = false;

    void finish(ScriptOutcome outcome) {
        if (finished) return;
        finished = true;
        auto callback = std::move(done);
        callback(std::move(outcome));
    }
};

// The text of a string value; nothing for any other value. Releases the value.
std::optional<std::string> takeString(JSCValue* value) {
    auto owned = GObjectHandle<JSCValue>::adopt(value);
    if (!jsc_value_is_string(value)) return std::nullopt;
    g_autofree char* text = jsc_value_to_string(value);
    return std::string(text);
}

ScriptOutcome outcomeOf(WebKitWebView* view, GAsyncResult* result) {
    g_autoptr(GError) error = nullptr;
    JSCValue* value = webkit_web_view_call_async_javascript_function_finish(view, result, &error);
    if (!value) {
        warnFailure("A page script failed", error);
        return ScriptFailed{error ? error->message : ""};
    }
    return ScriptSettled{takeString(value)};
}

}  // namespace

void runPageScript(WebKitWebView* view, const std::string& expression, unsigned timeoutSeconds,
                   std::function<void(ScriptOutcome)> done) {
    AsyncState<Run> state(Run{std::move(done)});
    gpointer shared = state.release();  // the engine's answer takes it back
    auto* run = static_cast<Run*>(shared);
    run->timeout = g_timeout_add_seconds(
        timeoutSeconds,
        [](gpointer data) -> gboolean {
            auto* r = static_cast<Run*>(data);
            r->timeout = 0;
            r->finish(ScriptFailed{kScriptTimeoutDescription});
            g_cancellable_cancel(r->cancellable.get());
            return G_SOURCE_REMOVE;
        },
        shared);
    // The parentheses keep a leading comment or line break from ending the return early.
    const std::string body = "return (\n" + expression + "\n);";
    webkit_web_view_call_async_javascript_function(
        view, body.c_str(), static_cast<gssize>(body.size()), nullptr, nullptr, nullptr, run->cancellable.get(),
        [](GObject* source, GAsyncResult* result, gpointer data) {
            auto r = AsyncState<Run>::take(data);
            if (r->timeout) g_source_remove(r->timeout);
            if (!r->finished) r->finish(outcomeOf(WEBKIT_WEB_VIEW(source), result));
            else {
                // Dropped: the time limit already answered (and cancelled the call).
                g_autoptr(GError) error = nullptr;
                auto late = GObjectHandle<JSCValue>::adopt(
                    webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(source), result, &error));
                warnFailure("A page script failed after its time limit", error);
            }
        },
        shared);
}

void evaluatePageScript(WebKitWebView* view, const std::string& script,
                        std::function<void(std::optional<std::string>)> done) {
    using Done = std::function<void(std::optional<std::string>)>;
    webkit_web_view_evaluate_javascript(
        view, script.c_str(), -1, nullptr, nullptr, nullptr,
        [](GObject* source, GAsyncResult* result, gpointer data) {
            auto done = AsyncState<Done>::take(data);
            std::optional<std::string> text;
            g_autoptr(GError) error = nullptr;
            if (JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, &error))
                text = takeString(value);
            warnFailure("A page script failed", error);
            (*done)(std::move(text));
        },
        AsyncState<Done>(std::move(done)).release());
}

}  // namespace kivo
