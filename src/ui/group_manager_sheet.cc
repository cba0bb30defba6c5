/*
 * Shows one editable row per stored group and keeps the rows in step with the store. Each row's
 * name entry, colour picker and delete button call straight into ContentModel. The store's change
 * signal for groups calls refresh, which removes rows of vanished groups, appends rows for new
 * ones and pushes the current values into every row. Rows live across refreshes in rows_, keyed by
 * group id.
 */
#include "ui/group_manager_sheet.h"

#include <gtkmm/entry.h>

#include "model/profile_store.h"
#include "ui/content_model.h"
#include "ui/form_parts.h"
#include "ui/group_color_picker.h"
#include "ui/widget_support.h"

namespace kivo {

class GroupManagerSheet::GroupRow : public Gtk::Box {
public:
    GroupRow(ContentModel& model, const Uuid& id)
        : Gtk::Box(Gtk::Orientation::HORIZONTAL, 10), dot_(14, kSystemBlue),
          color_([&model, id](const std::string& hex) { model.recolorGroup(id, hex); }) {
        set_margin(6);
        name_.set_placeholder_text("分组名");
        name_.set_hexpand(true);
        name_.signal_changed().connect([&model, this, id] {
            // updating_ is set while show writes the entry, so filling in the stored name is not
            // sent back as a rename.
            if (!updating_) model.renameGroup(id, name_.get_text());
        });
        auto* remove = makeIconButton("trash", 16, "删除分组");
        remove->add_css_class("error");
        remove->signal_clicked().connect([&model, id] { model.removeGroup(id); });
        append(dot_);
        append(name_);
        append(color_);
        append(*remove);
    }

    void show(const IdentityGroup& group) {
        updating_ = true;
        const Rgba color = groupColor(group.color);
        dot_.setColor(color);
        // Writing the text only when it differs keeps the cursor of a name being typed, whose
        // rename has already reached the store.
        if (name_.get_text().raw() != group.name) name_.set_text(group.name);
        color_.show(group.color);
        updating_ = false;
    }

    GroupColorPicker& colorPicker() { return color_; }

private:
    ColorDot dot_;
    Gtk::Entry name_;
    GroupColorPicker color_;
    bool updating_ = false;
};

GroupManagerSheet::GroupManagerSheet(Gtk::Window& parent, ContentModel& model)
    : SheetWindow(parent, "管理分组", [&model] { model.closeGroupManager(); }), model_(model) {
    addTrailingButton("完成", [this] { model_.closeGroupManager(); });
    Gtk::Widget* scroller = nullptr;
    Gtk::Box& form = makeForm(scroller);
    // An empty header gives a section with no title; the group rows go into this first list.
    list_ = &appendSection(form, "");

    auto* add = Gtk::make_managed<Gtk::Button>();
    setSymbolAndText(*add, "plus.circle.fill", "新增分组", 18);
    add->set_has_frame(false);
    add->set_margin(4);
    add->signal_clicked().connect([this] { model_.addGroup(); });
    appendSection(form, "").append(*add);
    appendSection(form, "").append(*makeCaption("删除分组不会删除里面的身份，它们会回到「未分组」。"));

    setContent(*scroller);
    // track_obj ties the connection to the sheet's lifetime, so the store stops calling refresh
    // once the sheet is destroyed. Only group changes trigger it.
    model_.store().signalDidChange.connect(sigc::track_obj([this](StoreProperty p) {
        if (p == StoreProperty::groups) refresh();
    }, *this));
    refresh();
}

GroupManagerSheet::~GroupManagerSheet() = default;

GroupColorPicker* GroupManagerSheet::colorPicker(const Uuid& groupID) const {
    auto it = rows_.find(groupID);
    return it == rows_.end() ? nullptr : &it->second->colorPicker();
}

void GroupManagerSheet::refresh() {
    const auto& groups = model_.store().groups();
    std::vector<Uuid> order;
    for (const auto& g : groups) order.push_back(g.id);
    // Rows of groups that are gone leave; new groups get a row at the end.
    for (auto it = rows_.begin(); it != rows_.end();) {
        if (std::find(order.begin(), order.end(), it->first) == order.end()) {
            // A GTK 4 ListBox wraps each appended child in its own row widget, so that parent is
            // what gets removed from the list.
            list_->remove(*it->second->get_parent());
            it = rows_.erase(it);
        } else {
            ++it;
        }
    }
    for (const auto& g : groups) {
        auto it = rows_.find(g.id);
        if (it == rows_.end()) {
            auto* row = Gtk::make_managed<GroupRow>(model_, g.id);
            list_->append(*row);
            it = rows_.emplace(g.id, row).first;
        }
        // show runs for every group, new or kept, so renames and recolours coming from the store
        // reach existing rows too.
        it->second->show(g);
    }
}

}  // namespace kivo
