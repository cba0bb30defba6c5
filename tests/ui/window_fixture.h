#pragma once
// The real window on a temporary store with a real web engine, as the app builds it: the
// common set-up of the window tests. The display's clipboard is the model's clipboard.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "../browser/web_test_support.h"
#include "browser/browser_data_remover.h"
#include "browser/web_engine.h"
#include "model/defaults_store.h"
#include "model/paths.h"
#include "ui/clipboard_text.h"
#include "ui/content_model.h"
#include "ui/main_window.h"
#include "window_probe.h"

namespace kivo::test {

// Generous: the machine may be busy with other web processes.
inline constexpr std::chrono::seconds kWindowPatience{45};

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        paths = AppPaths::fromEnvironment();
        defaults = std::make_unique<DefaultsStore>(paths.defaultsFile);
        engine = std::make_unique<WebEngine>(paths);
        remover = std::make_unique<BrowserDataRemover>(*engine);
        store = probe::makeStore(*defaults, *remover);
        model = std::make_unique<ContentModel>(*store, *defaults, *remover);
        model->setClipboard(clipboard);
    }
    void TearDown() override {
        window.reset();
        drainMainLoop();
        model.reset();
        store.reset();
        remover.reset();
        engine.reset();
        defaults.reset();
    }

    // The main window, shown and drawn.
    std::unique_ptr<MainWindow> openWindow() {
        auto w = std::make_unique<MainWindow>(*model, *engine);
        w->present();
        EXPECT_TRUE(probe::waitForFrames(*w));
        return w;
    }

    TemporaryHome home;  // first: the paths below read it
    AppPaths paths;
    std::unique_ptr<DefaultsStore> defaults;
    std::unique_ptr<WebEngine> engine;
    std::unique_ptr<BrowserDataRemover> remover;
    probe::StoreHandle store;
    DisplayClipboardText clipboard;
    std::unique_ptr<ContentModel> model;
    std::unique_ptr<MainWindow> window;
};

}  // namespace kivo::test
