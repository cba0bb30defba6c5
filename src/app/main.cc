// Application entry: one store for the whole process, one window showing it.
#include <gtkmm.h>

#include <memory>

#include "model/defaults_store.h"
#include "model/paths.h"
#include "model/profile_store.h"
#include "model/website_data_remover.h"

namespace {

class StoreWindow : public Gtk::ApplicationWindow {
public:
    explicit StoreWindow(kivo::ProfileStore& store) : store_(store) {
        set_title("KivoBrowser");
        set_default_size(390, 844);
        list_.set_selection_mode(Gtk::SelectionMode::NONE);
        scroller_.set_child(list_);
        set_child(scroller_);
        refresh();
        store_.signalDidChange.connect([this](kivo::StoreProperty p) {
            if (p == kivo::StoreProperty::profiles) refresh();
        });
    }

private:
    void refresh() {
        while (auto* row = list_.get_row_at_index(0)) list_.remove(*row);
        for (const auto& p : store_.profiles()) {
            auto* label = Gtk::make_managed<Gtk::Label>(p.name);
            label->set_xalign(0);
            label->set_margin(12);
            list_.append(*label);
        }
    }

    kivo::ProfileStore& store_;
    Gtk::ScrolledWindow scroller_;
    Gtk::ListBox list_;
};

}  // namespace

int main(int argc, char* argv[]) {
    const auto paths = kivo::AppPaths::fromEnvironment();
    auto app = Gtk::Application::create("io.github.kivobrowser.KivoBrowser");
    std::unique_ptr<kivo::DefaultsStore> defaults;
    std::unique_ptr<kivo::DirectoryDataRemover> remover;
    std::unique_ptr<kivo::ProfileStore> store;
    app->signal_activate().connect([&] {
        if (!store) {
            defaults = std::make_unique<kivo::DefaultsStore>(paths.defaultsFile);
            remover = std::make_unique<kivo::DirectoryDataRemover>(paths);
            store = std::make_unique<kivo::ProfileStore>(*defaults, *remover);
        }
        if (auto* window = app->get_active_window()) {
            window->present();
            return;
        }
        auto* window = new StoreWindow(*store);
        app->add_window(*window);
        window->signal_hide().connect([window] { delete window; });
        window->present();
    });
    return app->run(argc, argv);
}
