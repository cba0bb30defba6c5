#pragma once
// Everything one address to many identities needs, built in one place for the app (and the
// window tests): the login marks, the stored log, the hidden submitter, the run, the login
// check and the screen's model, tied to the content model's sheets and bindings.
#include <memory>

#include "browser/hidden_submitter.h"

namespace kivo {

class BatchSubmitLogStore;
class BatchSubmitModel;
class BatchSubmitRun;
class ContentModel;
class DefaultsStore;
class LoginCheck;
class LoginMarks;
class ProfileStore;
class WebEngine;

class BatchSubmitFeature {
public:
    // All must outlive the feature; it must go before the content model. `limits`: how long
    // a hidden page may load and the shop take to answer.
    BatchSubmitFeature(ProfileStore& store, DefaultsStore& defaults, WebEngine& engine, ContentModel& content,
                       HiddenSubmitLimits limits = {});
    ~BatchSubmitFeature();
    BatchSubmitFeature(const BatchSubmitFeature&) = delete;
    BatchSubmitFeature& operator=(const BatchSubmitFeature&) = delete;

    BatchSubmitModel& model() { return *model_; }
    BatchSubmitRun& run() { return *run_; }
    LoginMarks& marks() { return *marks_; }
    HiddenSubmitter& submitter() { return *submitter_; }

private:
    ContentModel& content_;
    std::unique_ptr<LoginMarks> marks_;
    std::unique_ptr<BatchSubmitLogStore> logStore_;
    std::unique_ptr<HiddenSubmitter> submitter_;
    std::unique_ptr<BatchSubmitRun> run_;
    std::unique_ptr<LoginCheck> loginCheck_;
    std::unique_ptr<BatchSubmitModel> model_;
};

}  // namespace kivo
