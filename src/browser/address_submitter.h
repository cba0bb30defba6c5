#pragma once
// Submitting an address to the shop for one identity away from the screen: the batch run
// hands its identities, one at a time, to a submitter. The app's submitter opens the page
// in a web view that is never shown (hidden_submitter.h); tests drive the run with their own.
#include <functional>
#include <string>

#include "browser/page_scripts.h"
#include "model/records.h"

namespace kivo {

struct SubmissionJob {
    BrowserProfile identity;  // its id chooses the session, its user agent goes with every request
    std::string pageURL;      // the page to submit from (submissionPageFor)
    AddressEntry address;
};

class AddressSubmitter {
public:
    using Done = std::function<void(ScriptOutcome)>;
    virtual ~AddressSubmitter() = default;
    // Submits one address. `done` runs exactly once, on a later turn of the main loop, with
    // the submission script's outcome (or ScriptFailed when the page could not be used or
    // time ran out), unless the submitter is destroyed first. One job at a time: the caller
    // waits for `done` before the next submit.
    virtual void submit(const SubmissionJob& job, Done done) = 0;
};

}  // namespace kivo
