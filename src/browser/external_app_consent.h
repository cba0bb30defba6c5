#pragma once
// The question asked before a page's address is handed to another app.
#include <functional>

#include "browser/external_app_rule.h"

typedef struct _GtkWidget GtkWidget;

namespace kivo {

// Shows the prompt over the window of `anchor`; `open` runs only when the user picks
// the open button.
void askToOpenExternally(GtkWidget* anchor, const ExternalAppPrompt& prompt, std::function<void()> open);

}  // namespace kivo
