#pragma once
// Which sheets are open, without any window: the models open and close sheets here, the
// sheet host (src/ui/sheet_host.h) makes the windows follow. "Close this, then do that"
// waits for the leaving sheet's window to be gone, which the host reports.
#include <functional>
#include <map>
#include <set>

#include <sigc++/signal.h>

namespace kivo {

// Every sheet of the app. A new sheet is a value here, a row in the host's table and a model.
enum class Sheet {
    identities,
    batchCreate,
    groupManager,
    groupMove,
    identityEdit,
    addresses,
    pasteConfirm,
    shortcuts,
    settings,
    pastePreview,
    keyboardShortcuts,
    batchPicker,    // one address to many identities: the picker, over the confirmation
    batchProgress,
    batchLog,
};

class OpenSheets {
public:
    OpenSheets() = default;
    OpenSheets(const OpenSheets&) = delete;
    OpenSheets& operator=(const OpenSheets&) = delete;

    bool isOpen(Sheet sheet) const { return open_.count(sheet) > 0; }
    // Both do nothing (and tell no one) when the sheet already is so.
    void open(Sheet sheet);
    void close(Sheet sheet);
    void setOpen(Sheet sheet, bool open) { open ? this->open(sheet) : close(sheet); }

    // Closes `leaving` and runs `next` once its window has left the screen; at once when the
    // sheet is not open.
    void closeThen(Sheet leaving, std::function<void()> next);
    // The sheet's window has left the screen (or never came): what waited for it runs now.
    void left(Sheet sheet);

    // Any sheet opened or closed.
    sigc::signal<void()> signalChanged;

private:
    std::set<Sheet> open_;
    std::multimap<Sheet, std::function<void()>> waiting_;
};

}  // namespace kivo
