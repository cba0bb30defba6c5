#pragma once
// The one window: the main screen, the sheets it presents while their flags are set, and
// the result alert.
#include <memory>

#include <gtkmm/applicationwindow.h>

#include "browser/main_loop_tasks.h"
#include "ui/sheet_window.h"

namespace kivo {

class ContentModel;
class ContentView;
class IdentityListSheet;
class IdentityViews;
class WebEngine;

class MainWindow : public Gtk::ApplicationWindow {
public:
    static constexpr int kDefaultWidth = 390;
    static constexpr int kDefaultHeight = 844;
    static constexpr int kMinimumWidth = 360;

    // Both must outlive the window. `views`: see ContentView.
    MainWindow(ContentModel& model, WebEngine& engine, std::unique_ptr<IdentityViews> views = nullptr);
    ~MainWindow() override;

    ContentView& content() { return *content_; }
    // The identity list while it is open.
    IdentityListSheet* identityList() const;
    SheetWindow* sheet(const char* name) const;
    // "键盘快捷键" while it is open.
    SheetWindow* keyboardShortcuts() const { return keyboardShortcuts_.get(); }

private:
    struct Sheets;
    // Opens and closes the sheets and the alert to match the screen state.
    void sync();
    void syncAlert();
    void bindKeys();
    void showKeyboardShortcuts();
    void closeLater(std::unique_ptr<SheetWindow> leaving);

    ContentModel& model_;
    std::unique_ptr<ContentView> content_;
    std::unique_ptr<Sheets> sheets_;
    GtkWidget* alert_ = nullptr;
    std::unique_ptr<SheetWindow> keyboardShortcuts_;
    MainLoopTasks tasks_;
    sigc::connection stateChanged_;
};

}  // namespace kivo
