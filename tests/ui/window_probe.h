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
void setUserAgent(const StoreHandle& store, const Uuid& id, const std::string& userAgent);
// Deletes the identity as the list's delete does.
void remove(const StoreHandle& store, const Uuid& id);
void setLastURL(const StoreHandle& store, const Uuid& id, const std::string& url);

// Waits until the window (or popover) is mapped and has drawn two frames; false on the deadline.
bool waitForFrames(Gtk::Widget& window);
// Renders the window with its own renderer into <artifacts>/<name> as PNG.
void saveScreenshot(Gtk::Window& window, const std::string& name);

// The highest contrast ratio (1 to 21, as for readable text) between any pixel of `part` and
// the colour most of `part` has, as `native` (a window or popover) draws it now.
double contrastWithin(Gtk::Widget& native, Gtk::Widget& part);
// How many pixels of `part` have a clear hue (not grey, black or white) as `native` draws it.
int colouredPixels(Gtk::Widget& native, Gtk::Widget& part);

// Runs the action a shortcut controller of `widget` binds to `accelerator` (as GTK parses
// it), as a key press would; false when none binds it.
bool activateShortcut(Gtk::Widget& widget, const std::string& accelerator);

// Message dialogs on screen, and answering each with its close response.
int visibleDialogCount();
// The message of each message dialog on screen.
std::vector<std::string> visibleDialogBodies();
void answerDialogs();

}  // namespace kivo::probe
