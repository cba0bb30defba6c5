#pragma once
// What the window test needs of the store and of GTK, kept in a file of its own: the store's
// header and the browser view's header cannot share a translation unit (both name kBlankPage).
#include <memory>
#include <string>
#include <vector>

#include <gtkmm/widget.h>
#include <gtkmm/window.h>

#include "model/uuid.h"

namespace kivo {
class DefaultsStore;
class ProfileStore;
class WebsiteDataRemover;
}  // namespace kivo

namespace kivo::probe {

struct StoreDeleter {
    void operator()(ProfileStore* store) const;
};
using StoreHandle = std::unique_ptr<ProfileStore, StoreDeleter>;

StoreHandle makeStore(DefaultsStore& defaults, WebsiteDataRemover& remover);
void setHome(const StoreHandle& store, const std::string& url);
void addIdentities(const StoreHandle& store, int count);
std::vector<Uuid> identityIDs(const StoreHandle& store);
void select(const StoreHandle& store, const Uuid& id);
Uuid selected(const StoreHandle& store);
std::string lastURL(const StoreHandle& store, const Uuid& id);
bool wasTouched(const StoreHandle& store, const Uuid& id);

// Waits until the window is mapped and has drawn two frames; false on the deadline.
bool waitForFrames(Gtk::Window& window);
// Renders the window with its own renderer into <artifacts>/<name> as PNG.
void saveScreenshot(Gtk::Window& window, const std::string& name);

// Message dialogs on screen, and answering each with its close response.
int visibleDialogCount();
// The message of each message dialog on screen.
std::vector<std::string> visibleDialogBodies();
void answerDialogs();

}  // namespace kivo::probe
