// The identity list over 10,000 identities: what one search keystroke costs (filtering, the
// sections and the hand-over to the list view) and how long the list takes to open and draw
// its first frame.
#include <benchmark/benchmark.h>

#include <adwaita.h>
#include <gtkmm/init.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "model/defaults_store.h"
#include "model/profile_store.h"
#include "ui/content_model.h"
#include "ui/flat_list_model.h"
#include "ui/identity_list.h"
#include "ui/identity_list_sheet.h"
#include "ui/sheet_host.h"
#include "ui/widget_support.h"

namespace kivo {
namespace {

constexpr int kIdentities = 10'000;

class NoRemover : public WebsiteDataRemover {
public:
    void removeData(const Uuid&, std::function<void()> done) override {
        if (done) done();
    }
};

// A store in a temporary folder with 10,000 identities spread over the groups and
// ungrouped, a third of them used, with notes and remembered pages.
struct Fixture {
    Fixture() {
        std::string pattern = (std::filesystem::temp_directory_path() / "kivo-bench-XXXXXX").string();
        dir = mkdtemp(pattern.data());
        defaults = std::make_unique<DefaultsStore>(dir / "defaults.sqlite3");
        store = std::make_unique<ProfileStore>(*defaults, remover);
        std::vector<BrowserProfile> list;
        const auto& groups = store->groups();
        for (int i = 1; i <= kIdentities; ++i) {
            std::optional<Uuid> group;
            if (i % 5 != 0) group = groups[static_cast<std::size_t>(i) % groups.size()].id;
            auto p = BrowserProfile::make(i, "about:blank", group, i % 2 ? "客户备注 " + std::to_string(i) : "");
            if (i % 3 == 0) {
                p.lastUsedAt = Date{static_cast<double>(i)};
                p.lastURL = "https://shop" + std::to_string(i % 50) + ".example.com/item/" + std::to_string(i);
            }
            list.push_back(std::move(p));
        }
        store->setProfiles(std::move(list));
        store->persist();
        model = std::make_unique<ContentModel>(*store, *defaults, remover);
    }
    ~Fixture() {
        model.reset();
        store.reset();
        defaults.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::filesystem::path dir;
    NoRemover remover;
    std::unique_ptr<DefaultsStore> defaults;
    std::unique_ptr<ProfileStore> store;
    std::unique_ptr<ContentModel> model;
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

// One keystroke in the search field: filter, build the sections, hand them to the list model.
void BM_SearchKeystroke(benchmark::State& state) {
    auto& f = fixture();
    FlatListModel entries;
    ScreenState screen;
    entries.replace(buildIdentityList(*f.store, screen));
    const char* typed[] = {"客", "客户", "shop1", "身份 99"};
    std::size_t i = 0;
    for (auto _ : state) {
        screen.identitySearch = typed[i++ % std::size(typed)];
        entries.replace(buildIdentityList(*f.store, screen));
        benchmark::DoNotOptimize(entries.entries().size());
    }
}
BENCHMARK(BM_SearchKeystroke)->Unit(benchmark::kMillisecond);

void BM_FilteredProfiles(benchmark::State& state) {
    auto& f = fixture();
    for (auto _ : state) benchmark::DoNotOptimize(filteredProfiles(*f.store, "客户").size());
}
BENCHMARK(BM_FilteredProfiles)->Unit(benchmark::kMillisecond);

// Presents a new sheet and waits until its window has painted its first frame.
template <class MakeSheet>
void timeToFirstFrame(benchmark::State& state, MakeSheet&& make) {
    Gtk::Window parent;
    parent.set_default_size(390, 844);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        std::unique_ptr<Gtk::Window> sheet = make(parent);
        bool painted = false;
        GdkFrameClock* clock = nullptr;
        gulong handler = 0;
        sheet->signal_realize().connect([&] {
            clock = gtk_widget_get_frame_clock(GTK_WIDGET(sheet->gobj()));
            handler = g_signal_connect(clock, "after-paint", G_CALLBACK(+[](GdkFrameClock*, bool* flag) { *flag = true; }),
                                       &painted);
        });
        sheet->present();
        while (!painted) g_main_context_iteration(nullptr, TRUE);
        const auto elapsed = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(std::chrono::duration<double>(elapsed).count());
        g_signal_handler_disconnect(clock, handler);
        sheet.reset();
        while (g_main_context_pending(nullptr)) g_main_context_iteration(nullptr, FALSE);
    }
}

// Opening the identity list over 10,000 identities.
void BM_OpenListToFirstFrame(benchmark::State& state) {
    auto& f = fixture();
    timeToFirstFrame(state, [&](Gtk::Window& parent) { return std::make_unique<IdentityListSheet>(parent, *f.model); });
}
BENCHMARK(BM_OpenListToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// Opening the identity list again: the window keeps its list hidden between openings (and
// builds it once after start), so an opening is a refresh, a map and a frame.
void BM_ReopenListToFirstFrame(benchmark::State& state) {
    auto& f = fixture();
    Gtk::Window parent;
    parent.set_default_size(390, 844);
    IdentityListSheet sheet(parent, *f.model);
    gtk_widget_realize(GTK_WIDGET(sheet.gobj()));
    bool painted = false;
    g_signal_connect(gtk_widget_get_frame_clock(GTK_WIDGET(sheet.gobj())), "after-paint",
                     G_CALLBACK(+[](GdkFrameClock*, bool* flag) { *flag = true; }), &painted);
    for (auto _ : state) {
        painted = false;
        const auto start = std::chrono::steady_clock::now();
        sheet.reopen();
        sheet.present();
        while (!painted) g_main_context_iteration(nullptr, TRUE);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        sheet.set_visible(false);
        while (g_main_context_pending(nullptr)) g_main_context_iteration(nullptr, FALSE);
    }
}
BENCHMARK(BM_ReopenListToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// Opening the list as the app does: the model opens the sheet, the sheet host shows the
// window it prepared after start, the window draws its first frame.
void BM_OpenListThroughSheetHost(benchmark::State& state) {
    auto& f = fixture();
    Gtk::Window main;
    main.set_default_size(390, 844);
    SheetHost host(main, *f.model);
    host.prepare(Sheet::identities);
    for (auto _ : state) {
        bool painted = false;
        const auto start = std::chrono::steady_clock::now();
        f.model->setShowIdentities(true);
        SheetWindow* list = host.window(Sheet::identities);
        const gulong handler =
            g_signal_connect(gtk_widget_get_frame_clock(GTK_WIDGET(list->gobj())), "after-paint",
                             G_CALLBACK(+[](GdkFrameClock*, bool* flag) { *flag = true; }), &painted);
        while (!painted) g_main_context_iteration(nullptr, TRUE);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        g_signal_handler_disconnect(gtk_widget_get_frame_clock(GTK_WIDGET(list->gobj())), handler);
        f.model->setShowIdentities(false);
        while (g_main_context_pending(nullptr)) g_main_context_iteration(nullptr, FALSE);
    }
}
BENCHMARK(BM_OpenListThroughSheetHost)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// The same sheet window with an empty body: what any new window costs on this display.
void BM_OpenEmptySheetToFirstFrame(benchmark::State& state) {
    timeToFirstFrame(state, [](Gtk::Window& parent) { return std::make_unique<SheetWindow>(parent, "空", [] {}); });
}
BENCHMARK(BM_OpenEmptySheetToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
}  // namespace kivo

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    const bool display = gtk_init_check();
    if (display) {
        adw_init();
        Gtk::init_gtkmm_internals();
        kivo::installAppStyles();
    } else {
        // Without a display only the keystroke measures run.
        benchmark::SetBenchmarkFilter("BM_SearchKeystroke|BM_FilteredProfiles");
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
