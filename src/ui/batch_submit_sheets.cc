#include "ui/batch_submit_sheets.h"

#include <sigc++/adaptors/track_obj.h>

#include <gtkmm/checkbutton.h>
#include <gtkmm/listboxrow.h>
#include <gtkmm/scrolledwindow.h>

#include "ui/form_parts.h"
#include "ui/widget_support.h"

namespace kivo {

namespace {

Gtk::ScrolledWindow& scrolled(Gtk::Widget& child) {
    auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
    scroller->set_child(child);
    scroller->set_vexpand(true);
    scroller->set_policy(Gtk::PolicyType::NEVER, Gtk::PolicyType::AUTOMATIC);
    return *scroller;
}

// The small mark of an identity known to be logged out, as the identity list shows it.
Gtk::Label* loggedOutMark() {
    auto* mark = Gtk::make_managed<Gtk::Label>(kLoggedOutMark);
    mark->add_css_class("error");
    mark->add_css_class("kivo-caption");
    return mark;
}

void removeAll(Gtk::ListBox& list) {
    while (Gtk::ListBoxRow* row = list.get_row_at_index(0)) list.remove(*row);
}

// Rows made here, so the list owns them and their content alike.
void appendRow(Gtk::ListBox& list, Gtk::Widget& content) {
    auto* row = Gtk::make_managed<Gtk::ListBoxRow>();
    row->set_child(content);
    list.append(*row);
}

bool sameRows(const std::vector<PickerEntry>& a, const std::vector<PickerEntry>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].kind != b[i].kind || a[i].id != b[i].id || a[i].groupID != b[i].groupID) return false;
    return true;
}

}  // namespace

// ---- Picker ------------------------------------------------------------------------------

BatchPickerSheet::BatchPickerSheet(Gtk::Window& parent, BatchSubmitModel& model)
    : SheetWindow(parent, kTitle, [&model] { model.closePicker(); }), model_(model) {
    addLeadingButton("取消", [this] { model_.closePicker(); });
    start_ = &addTrailingButton(batchStartLabel(0), [this] { model_.start(); });

    g_object_set(search_.gobj(), "placeholder-text", "搜名称 / 备注 / 分组 / 网址", nullptr);
    search_.set_margin(8);
    search_.signal_changed().connect([this] { model_.setSearch(search_.get_text()); });
    list_.set_selection_mode(Gtk::SelectionMode::NONE);
    list_.add_css_class("boxed-list");
    list_.set_margin(8);
    body().append(search_);
    setContent(scrolled(list_));

    model_.signalChanged.connect(sigc::track_obj([this] { refresh(); }, *this));
    refresh();
}

void BatchPickerSheet::refresh() {
    const std::vector<PickerEntry> entries = model_.pickerEntries();
    const std::string label = batchStartLabel(model_.chosenCount());
    start_->set_label(label);
    setAccessibleLabel(*start_, label);
    start_->set_sensitive(model_.canStart());
    if (sameRows(entries, shown_)) {
        // Only ticks and marks changed: the rows stay, so a tap's row is not rebuilt under it.
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (entries[i] == shown_[i]) continue;
            auto* row = list_.get_row_at_index(static_cast<int>(i));
            auto* box = row ? dynamic_cast<Gtk::Box*>(row->get_child()) : nullptr;
            if (auto* check = box ? dynamic_cast<Gtk::CheckButton*>(box->get_first_child()) : nullptr)
                check->set_active(entries[i].chosen);
            if (auto* mark = box ? dynamic_cast<Gtk::Label*>(box->get_last_child()) : nullptr)
                mark->set_visible(entries[i].loggedOut);
        }
        shown_ = entries;
        return;
    }
    shown_ = entries;
    removeAll(list_);
    for (const PickerEntry& e : entries) {
        auto* box = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 8);
        box->set_margin(6);
        if (e.kind == PickerEntry::Kind::groupHeader) {
            if (e.dot) box->append(*Gtk::make_managed<ColorDot>(9, *e.dot));
            auto* title = Gtk::make_managed<Gtk::Label>(e.title);
            title->add_css_class("kivo-section-header");
            title->set_hexpand(true);
            title->set_xalign(0);
            box->append(*title);
            auto* all = Gtk::make_managed<Gtk::Button>("全选");
            all->set_has_frame(false);
            setAccessibleLabel(*all, "全选 " + e.title);
            all->signal_clicked().connect([this, group = e.groupID] { model_.chooseGroup(group); });
            box->append(*all);
        } else {
            auto* check = Gtk::make_managed<Gtk::CheckButton>(e.title);
            check->set_active(e.chosen);
            check->set_hexpand(true);
            // The model decides: a toggle the model did not make is handed to it.
            check->signal_toggled().connect([this, check, id = e.id] {
                if (check->get_active() != model_.isChosen(id)) model_.toggle(id);
            });
            box->append(*check);
            if (e.dot) box->append(*Gtk::make_managed<ColorDot>(7, *e.dot));
            Gtk::Label* mark = loggedOutMark();
            mark->set_visible(e.loggedOut);
            box->append(*mark);
        }
        appendRow(list_, *box);
    }
}

// ---- Progress ------------------------------------------------------------------------------

BatchProgressSheet::BatchProgressSheet(Gtk::Window& parent, BatchSubmitModel& model)
    : SheetWindow(parent, "批量提交", [&model] { model.closeProgress(); }), model_(model) {
    auto* box = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL, 12);
    box->set_margin(24);
    progress_.add_css_class("title-3");
    current_.set_wrap(true);
    current_.add_css_class("kivo-secondary");
    stop_.set_label("停止");
    setAccessibleLabel(stop_, "停止");
    stop_.add_css_class("destructive-action");
    stop_.set_halign(Gtk::Align::CENTER);
    stop_.signal_clicked().connect([this] { model_.stop(); });
    box->append(progress_);
    box->append(current_);
    box->append(stop_);
    box->append(*makeCaption("正在提交的身份会完成或超时，之后不再开始新的身份。"));
    setContent(*box);
    model_.signalChanged.connect(sigc::track_obj([this] { refresh(); }, *this));
    refresh();
}

void BatchProgressSheet::refresh() {
    progress_.set_text(model_.progressText());
    setAccessibleLabel(progress_, model_.progressText());
    const std::string name = model_.currentName();
    current_.set_text(name.empty() ? std::string() : "当前：" + name);
    stop_.set_sensitive(model_.running() && !model_.stopping());
}

// ---- Result log ----------------------------------------------------------------------------

BatchLogSheet::BatchLogSheet(Gtk::Window& parent, BatchSubmitModel& model)
    : SheetWindow(parent, kTitle, [&model] { model.closeLog(); }), model_(model) {
    addTrailingButton("完成", [this] { model_.closeLog(); });
    list_.set_selection_mode(Gtk::SelectionMode::NONE);
    list_.add_css_class("boxed-list");
    list_.set_margin(8);
    retry_.set_label("重试未成功的");
    setAccessibleLabel(retry_, "重试未成功的");
    retry_.set_margin(8);
    retry_.signal_clicked().connect([this] { model_.retryUnsuccessful(); });
    setContent(scrolled(list_));
    body().append(retry_);
    model_.signalChanged.connect(sigc::track_obj([this] { refresh(); }, *this));
    refresh();
}

void BatchLogSheet::refresh() {
    retry_.set_sensitive(model_.canRetry());
    std::vector<LogLine> lines = model_.logLines();
    if (lines == shown_) return;
    shown_ = std::move(lines);
    removeAll(list_);
    for (const LogLine& line : shown_) {
        auto* box = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL, 2);
        box->set_margin(6);
        auto* name = Gtk::make_managed<Gtk::Label>(line.name);
        name->set_xalign(0);
        auto* message = Gtk::make_managed<Gtk::Label>(line.message);
        message->set_xalign(0);
        message->set_wrap(true);
        message->add_css_class(line.succeeded ? "success" : "kivo-secondary");
        box->append(*name);
        box->append(*message);
        setAccessibleLabel(*box, line.name + "：" + line.message);
        appendRow(list_, *box);
    }
}

}  // namespace kivo
