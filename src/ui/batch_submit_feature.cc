#include "ui/batch_submit_feature.h"

#include <sigc++/adaptors/track_obj.h>

#include "browser/batch_submit_run.h"
#include "browser/login_check.h"
#include "browser/web_engine.h"
#include "model/login_marks.h"
#include "model/profile_store.h"
#include "model/submission_log.h"
#include "ui/batch_submit_model.h"
#include "ui/content_model.h"

namespace kivo {

BatchSubmitFeature::BatchSubmitFeature(ProfileStore& store, DefaultsStore& defaults, WebEngine& engine,
                                       ContentModel& content, HiddenSubmitLimits limits)
    : content_(content), marks_(std::make_unique<LoginMarks>(defaults)),
      logStore_(std::make_unique<BatchSubmitLogStore>(defaults)),
      submitter_(std::make_unique<HiddenSubmitter>(engine, limits)),
      run_(std::make_unique<BatchSubmitRun>(store, *submitter_, *logStore_, *marks_)),
      loginCheck_(std::make_unique<LoginCheck>(engine.sessions(), *marks_)),
      model_(std::make_unique<BatchSubmitModel>(store, content.sheets(), *run_, *marks_,
                                                [&content] { return content.bindings().urlText.get(); })) {
    model_->setLoginCheck([this, &store](const std::string& page, std::function<void(std::size_t, std::size_t)> done) {
        return loginCheck_->start(store.profiles(), page,
                                  [done = std::move(done)](const LoginCheck::Summary& s) { done(s.checked, s.loggedOut); });
    });
    content.setBatchSubmit(model_.get());
    // A single submission on screen tells the marks what it learned, as a batch one does.
    content.bindings().addressSubmitted.connect(
        sigc::track_obj([this](const Uuid& id, SubmissionResult result) { marks_->noteSubmission(id, result); }, *model_));
}

BatchSubmitFeature::~BatchSubmitFeature() {
    // The sheets may no longer reach the model once it is gone.
    content_.setBatchSubmit(nullptr);
}

}  // namespace kivo
