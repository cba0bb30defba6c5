/*
 * Edits one identity by its id. The name and note entries send every change to the model, the
 * group choice reports through editGroup, and the proxy section is built from the store and the
 * id. The store's change signal for profiles or groups calls refresh, which copies the stored
 * values back into the widgets.
 */
#include "ui/identity_edit_sheet.h"

#include "model/profile_store.h"
#include "ui/content_model.h"

namespace kivo {

IdentityEditSheet::IdentityEditSheet(Gtk::Window& parent, ContentModel& model, const Uuid& id)
    : SheetWindow(parent, "编辑身份", [&model] { model.closeEdit(); }), model_(model), id_(id),
      group_("所属分组", [&model, id](const std::optional<Uuid>& groupID) { model.editGroup(id, groupID); }),
      proxy_(model.store(), id) {
    addTrailingButton("完成", [this] { model_.closeEdit(); });

    Gtk::Widget* scroller = nullptr;
    Gtk::Box& form = makeForm(scroller);

    name_.set_placeholder_text("名称");
    note_.set_placeholder_text("备注（手机号/用途）");
    for (Gtk::Entry* entry : {&name_, &note_}) {
        entry->set_margin(8);
        entry->set_has_frame(false);
    }
    // refresh's set_text also fires these handlers, sending back the value that was just read from
    // the store.
    name_.signal_changed().connect([this] { model_.editName(id_, name_.get_text()); });
    note_.signal_changed().connect([this] { model_.editNote(id_, note_.get_text()); });
    auto& profile = appendSection(form, "资料");
    profile.append(name_);
    profile.append(note_);

    appendSection(form, "分组").append(group_);
    appendSection(form, "网络代理").append(proxy_);

    auto* clear = Gtk::make_managed<Gtk::Button>("清除该身份的网站数据（Cookie/缓存）");
    clear->add_css_class("destructive-action");
    clear->set_margin(8);
    clear->signal_clicked().connect([this] { model_.clearWebsiteData(id_); });
    appendSection(form, "").append(*clear);

    setContent(*scroller);
    model_.store().signalDidChange.connect(sigc::track_obj([this](StoreProperty p) {
        if (p == StoreProperty::profiles || p == StoreProperty::groups) refresh();
    }, *this));
    refresh();
}

IdentityEditSheet::~IdentityEditSheet() = default;

void IdentityEditSheet::refresh() {
    // When the identity is no longer in the store, both fields are emptied and the group choice
    // shows none.
    const BrowserProfile* stored = model_.store().profile(id_);
    // Set only when different, so typing keeps its cursor.
    const std::string name = stored ? stored->name : "";
    const std::string note = stored ? stored->note : "";
    if (name_.get_text().raw() != name) name_.set_text(name);
    if (note_.get_text().raw() != note) note_.set_text(note);
    // A groupID of none selects the first, ungrouped entry of the choice.
    group_.show(model_.store().groups(), stored ? stored->groupID : std::nullopt);
}

}  // namespace kivo
