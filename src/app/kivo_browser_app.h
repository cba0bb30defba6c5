#pragma once
// The application: one store for the whole process, one main window showing it. A second
// launch reaches this running instance, which presents its window.
#include <memory>

#include <gtkmm/application.h>

#include "model/paths.h"
#include "ui/clipboard_text.h"

namespace kivo {

class BatchSubmitFeature;
class BrowserDataRemover;
class ContentModel;
class DefaultsStore;
class IdentityViews;
class MainWindow;
class ProfileStore;
class WebEngine;

class KivoBrowserApp : public Gtk::Application {
public:
    static constexpr const char* kApplicationID = "io.github.kivobrowser.KivoBrowser";

    static Glib::RefPtr<KivoBrowserApp> create(AppPaths paths);
    ~KivoBrowserApp() override;

    // The window once the app was activated; null before.
    MainWindow* window() const { return window_.get(); }
    ProfileStore* store() const { return store_.get(); }

protected:
    explicit KivoBrowserApp(AppPaths paths);
    void on_startup() override;
    void on_activate() override;
    void on_shutdown() override;

private:
    AppPaths paths_;
    std::unique_ptr<DefaultsStore> defaults_;
    std::unique_ptr<WebEngine> engine_;
    std::unique_ptr<BrowserDataRemover> remover_;
    std::unique_ptr<ProfileStore> store_;
    std::unique_ptr<DisplayClipboardText> clipboard_;
    std::unique_ptr<ContentModel> model_;
    std::unique_ptr<IdentityViews> firstViews_;  // until the window takes them
    std::unique_ptr<BatchSubmitFeature> batchSubmit_;
    std::unique_ptr<MainWindow> window_;
};

}  // namespace kivo
