#pragma once
// The web view's "authenticate" signal for questions of the identity's proxy: the stored
// credentials once per attempt, never a loop and never a dialog showing them.
typedef struct _WebKitAuthenticationRequest WebKitAuthenticationRequest;

namespace kivo {

class IdentitySession;

// True when the request was the proxy's and is answered; false leaves a site's own question
// to the engine. `session` may be null (the view is going away): nothing is offered.
// `offeredInThisLoad` belongs to the view's current page load and is set once offered;
// `refused` is set when the load is given up for want of credentials that work.
bool answerProxyAuthentication(WebKitAuthenticationRequest* request, const IdentitySession* session,
                               bool& offeredInThisLoad, bool& refused);

}  // namespace kivo
