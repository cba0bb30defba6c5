#include "browser/hidden_submitter.h"

#include <webkit/webkit.h>

#include "browser/identity_web_view.h"
#include "browser/navigation_policy.h"
#include "browser/script_runner.h"

namespace kivo {

struct HiddenSubmitter::Job {
    SubmissionJob job;
    Done done;
    std::shared_ptr<IdentitySession> session;
    std::unique_ptr<IdentityWebView> view;
    MainLoopTasks::Handle loadLimit = 0;
    bool loadFailed = false;
    bool finishing = false;  // the outcome is known; nothing else may end the job
};

HiddenSubmitter::HiddenSubmitter(WebEngine& engine, Limits limits) : engine_(engine), limits_(limits) {
    engine_.signalDropViews().connect(sigc::mem_fun(*this, &HiddenSubmitter::onDropViews));
}

HiddenSubmitter::~HiddenSubmitter() {
    if (!job_) return;
    if (job_->view) g_signal_handlers_disconnect_by_data(job_->view->get(), this);
    job_->view.reset();
    engine_.sessions().giveBack(job_->job.identity.id);
}

WebKitWebView* HiddenSubmitter::webView() const { return job_ && job_->view ? job_->view->get() : nullptr; }

void HiddenSubmitter::submit(const SubmissionJob& job, Done done) {
    if (job_) {
        g_warning("A hidden submission was asked for while another was under way");
        tasks_.post([done = std::move(done)] { done(ScriptFailed{kPageNotReadyMessage}); });
        return;
    }
    job_ = std::make_unique<Job>();
    job_->job = job;
    job_->done = std::move(done);
    job_->session = engine_.sessions().borrow(job.identity.id);
    job_->view = std::make_unique<IdentityWebView>(job_->session->networkSession(), job.identity.userAgent);
    WebKitWebView* web = job_->view->get();
    g_signal_connect(web, "load-changed", G_CALLBACK(&HiddenSubmitter::onLoadChanged), this);
    g_signal_connect(web, "load-failed", G_CALLBACK(&HiddenSubmitter::onLoadFailed), this);
    g_signal_connect(web, "decide-policy", G_CALLBACK(&HiddenSubmitter::onDecidePolicy), this);
    g_signal_connect(web, "create", G_CALLBACK(&HiddenSubmitter::onCreate), this);

    const auto request = pageRequestFor(job.pageURL);
    if (!request) {
        finish(ScriptFailed{kPageNotLoadedDescription});
        return;
    }
    auto uriRequest = GObjectHandle<WebKitURIRequest>::adopt(webkit_uri_request_new(request->url.c_str()));
    webkit_web_view_load_request(web, uriRequest.get());
    // The engine has no per-request timeout: a page that never finishes costs one limit.
    job_->loadLimit = tasks_.postAfter(limits_.load, [this] {
        job_->loadLimit = 0;
        finish(ScriptFailed{kScriptTimeoutDescription});
    });
}

void HiddenSubmitter::onLoadChanged(WebKitWebView*, int event, HiddenSubmitter* self) {
    Job* job = self->job_.get();
    if (static_cast<WebKitLoadEvent>(event) != WEBKIT_LOAD_FINISHED || job->finishing) return;
    if (job->loadFailed) return;  // the failure already ended the job
    self->tasks_.cancel(job->loadLimit);
    job->loadLimit = 0;
    // Out of the engine's signal before the script starts.
    self->tasks_.post([self] { self->runScript(); });
}

int HiddenSubmitter::onLoadFailed(WebKitWebView*, int, const char* uri, GError* error, HiddenSubmitter* self) {
    Job* job = self->job_.get();
    job->loadFailed = true;
    if (!job->finishing) {
        g_warning("Loading %s for a hidden submission failed: %s", uri ? uri : "?", error ? error->message : "?");
        self->finish(ScriptFailed{error ? error->message : kPageNotLoadedDescription});
    }
    return TRUE;  // no engine error page to submit from
}

int HiddenSubmitter::onDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, int type, HiddenSubmitter*) {
    const std::optional<NavigationRequest> request = navigationRequestOf(decision, type);
    if (!request) return FALSE;
    // The page on screen's rules, minus every follow-up: nothing hidden opens another app
    // or another page.
    if (decideNavigation(request->url, request->wantsNewWindow) == NavigationDecision::Allow)
        webkit_policy_decision_use(decision);
    else
        webkit_policy_decision_ignore(decision);
    return TRUE;
}

void* HiddenSubmitter::onCreate(WebKitWebView*, WebKitNavigationAction*, HiddenSubmitter*) { return nullptr; }

void HiddenSubmitter::runScript() {
    if (!job_ || job_->finishing || !job_->view) return;
    runPageScript(job_->view->get(), shopAddressScript(job_->job.address), static_cast<unsigned>(limits_.answer.count()),
                  [this, alive = tasks_.lifetime(), job = job_.get()](ScriptOutcome outcome) {
                      if (alive.expired() || job_.get() != job || job->finishing) return;
                      finish(std::move(outcome));
                  });
}

void HiddenSubmitter::finish(ScriptOutcome outcome) {
    if (!job_ || job_->finishing) return;
    job_->finishing = true;
    tasks_.cancel(job_->loadLimit);
    job_->loadLimit = 0;
    tasks_.post([this, outcome = std::move(outcome)]() mutable {
        auto job = std::move(job_);
        if (job->view) g_signal_handlers_disconnect_by_data(job->view->get(), this);
        job->view.reset();  // the web view and its web process end before the next job can start
        engine_.sessions().giveBack(job->job.identity.id);
        auto done = std::move(job->done);
        job.reset();
        done(std::move(outcome));
    });
}

void HiddenSubmitter::onDropViews(const Uuid& id) {
    if (!job_ || job_->job.identity.id != id) return;
    // The identity's folders go right after this: its web view must not write to them.
    if (job_->view) g_signal_handlers_disconnect_by_data(job_->view->get(), this);
    job_->view.reset();
    job_->session.reset();
    finish(ScriptFailed{"身份已删除"});
}

}  // namespace kivo
