#pragma once
// Submits an address for one identity from a web view that is never shown: the identity's
// own session and user agent (built as the on-screen view is), the page loaded, the same
// submission script as on screen, the outcome reported, and the web view destroyed before
// the outcome is. So at most one hidden web view exists, and the page on screen is left
// alone.
#include <chrono>
#include <memory>

#include <sigc++/trackable.h>

#include "browser/address_submitter.h"
#include "browser/main_loop_tasks.h"
#include "browser/page_request.h"
#include "browser/web_engine.h"

typedef struct _WebKitWebView WebKitWebView;
typedef struct _WebKitPolicyDecision WebKitPolicyDecision;
typedef struct _WebKitNavigationAction WebKitNavigationAction;
typedef struct _GError GError;

namespace kivo {

inline constexpr const char* kPageNotLoadedDescription = "页面没有打开";

// How long the page may take to load, and then the shop to answer the script; a shop that
// never answers costs one of them. The app uses the 60 s of a page request for both, as on
// screen.
struct HiddenSubmitLimits {
    std::chrono::seconds load = PageRequest::kTimeout;
    std::chrono::seconds answer = std::chrono::seconds(kPageScriptTimeoutSeconds);
};

class HiddenSubmitter : public AddressSubmitter, public sigc::trackable {
public:
    using Limits = HiddenSubmitLimits;
    explicit HiddenSubmitter(WebEngine& engine, Limits limits = {});
    ~HiddenSubmitter() override;  // a job in progress ends without an outcome

    // Outcomes: the script's, ScriptFailed{"请求超时"} when the load or the script ran out
    // of time, ScriptFailed{the engine's reason} when the page failed to load, and
    // ScriptFailed{"身份已删除"} when the identity's data is removed meanwhile.
    void submit(const SubmissionJob& job, Done done) override;

    bool busy() const { return job_ != nullptr; }
    // The hidden web view of the job in progress; null between jobs.
    WebKitWebView* webView() const;

private:
    struct Job;
    static void onLoadChanged(WebKitWebView*, int event, HiddenSubmitter* self);
    static int onLoadFailed(WebKitWebView*, int event, const char* uri, GError*, HiddenSubmitter* self);
    static int onDecidePolicy(WebKitWebView*, WebKitPolicyDecision*, int type, HiddenSubmitter* self);
    static void* onCreate(WebKitWebView*, WebKitNavigationAction*, HiddenSubmitter* self);
    void runScript();
    // Ends the job on a later turn: the web view goes, then `done` runs.
    void finish(ScriptOutcome outcome);
    void onDropViews(const Uuid& id);

    WebEngine& engine_;
    Limits limits_;
    std::unique_ptr<Job> job_;
    MainLoopTasks tasks_;
};

}  // namespace kivo
