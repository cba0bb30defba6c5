#pragma once
// The sheets of one address to many identities: the picker ("选择身份"), the progress
// ("正在提交 k / N") and the result log ("批量提交结果"). They draw the BatchSubmitModel
// and forward their taps to it.
#include <vector>

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/listbox.h>
#include <gtkmm/searchentry.h>

#include "browser/main_loop_tasks.h"
#include "ui/batch_submit_model.h"
#include "ui/sheet_window.h"

namespace kivo {

class BatchPickerSheet : public SheetWindow {
public:
    static constexpr const char* kTitle = "提交到多个身份";
    BatchPickerSheet(Gtk::Window& parent, BatchSubmitModel& model);

    Gtk::Button& startButton() { return *start_; }
    Gtk::SearchEntry& search() { return search_; }
    Gtk::ListBox& list() { return list_; }

private:
    void refresh();

    BatchSubmitModel& model_;
    Gtk::SearchEntry search_;
    Gtk::ListBox list_;
    Gtk::Button* start_ = nullptr;
    std::vector<PickerEntry> shown_;
};

class BatchProgressSheet : public SheetWindow {
public:
    BatchProgressSheet(Gtk::Window& parent, BatchSubmitModel& model);

    Gtk::Label& progress() { return progress_; }
    Gtk::Button& stopButton() { return stop_; }

private:
    void refresh();

    BatchSubmitModel& model_;
    Gtk::Label progress_;
    Gtk::Label current_;
    Gtk::Button stop_;
};

class BatchLogSheet : public SheetWindow {
public:
    static constexpr const char* kTitle = "批量提交结果";
    BatchLogSheet(Gtk::Window& parent, BatchSubmitModel& model);

    Gtk::Button& retryButton() { return retry_; }
    Gtk::ListBox& list() { return list_; }

private:
    void refresh();

    BatchSubmitModel& model_;
    Gtk::ListBox list_;
    Gtk::Button retry_;
    std::vector<LogLine> shown_;
};

}  // namespace kivo
