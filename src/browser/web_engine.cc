#include "browser/web_engine.h"

#include <vector>

#include <webkit/webkit.h>

#include "browser/preferred_languages.h"

namespace kivo {

namespace {

// One list for every session: WebKitGTK keeps it on the shared web context.
void offerLanguages(const std::vector<std::string>& languages) {
    std::vector<const char*> list;
    for (const auto& language : languages) list.push_back(language.c_str());
    list.push_back(nullptr);
    webkit_web_context_set_preferred_languages(webkit_web_context_get_default(), list.data());
}

}  // namespace

WebEngine::WebEngine(AppPaths paths, std::unique_ptr<ExternalAppLauncher> launcher)
    : paths_(std::move(paths)), launcher_(std::move(launcher)), sessions_(paths_) {
    offerLanguages(preferredLanguages(localeFromEnvironment()));
}

}  // namespace kivo
