/*
 * Builds the settings rows for kept identities: a stepper that starts from the setting and writes
 * each change back, and a caption with the memory cost per kept identity. It also provides a
 * factory for the rendering caption line. The stepper does not listen to the setting, so a change
 * made elsewhere is not shown until the rows are built again.
 */
#include "ui/kept_identities_rows.h"

#include "browser/kept_view_order.h"
#include "browser/render_choice.h"
#include "browser/web_process_memory.h"
#include "ui/form_parts.h"
#include "ui/kept_identities_setting.h"
#include "ui/widget_support.h"

namespace kivo {

// When webProcessPssMiB has no value, kTypicalWebProcessMiB is used instead.
int keptIdentityCostMiB() { return webProcessPssMiB().value_or(kTypicalWebProcessMiB); }

KeptIdentitiesRows::KeptIdentitiesRows(KeptIdentitiesSetting& setting)
    : Gtk::Box(Gtk::Orientation::VERTICAL, 0), setting_(setting) {
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 8);
    row->set_margin_start(12);
    row->set_margin_end(12);
    row->set_margin_top(6);
    row->set_margin_bottom(6);
    auto* title = Gtk::make_managed<Gtk::Label>(kKeptIdentitiesTitle);
    title->set_hexpand(true);
    title->set_xalign(0);
    title->set_wrap(true);
    stepper_.set_range(kKeptIdentitiesMin, kKeptIdentitiesMax);
    stepper_.set_increments(1, 1);
    stepper_.set_digits(0);
    // Numeric mode rejects typed non-digits, and zero digits keep the value whole.
    stepper_.set_numeric(true);
    stepper_.set_valign(Gtk::Align::CENTER);
    stepper_.set_value(setting_.count());
    // setCount clamps the value and stores it, and does nothing if the value is unchanged.
    stepper_.signal_value_changed().connect([this] { setting_.setCount(stepper_.get_value_as_int()); });
    setAccessibleLabel(stepper_, kKeptIdentitiesTitle);
    row->append(*title);
    row->append(stepper_);
    append(*row);

    // The cost is measured once, when the rows are built; it does not follow later changes in the
    // web processes.
    cost_.set_text(keptIdentityCostText(keptIdentityCostMiB()));
    cost_.set_xalign(0);
    cost_.set_wrap(true);
    cost_.add_css_class("kivo-subtitle");
    cost_.set_margin_start(12);
    cost_.set_margin_end(12);
    cost_.set_margin_bottom(8);
    append(cost_);
}

Gtk::Label* makeRenderingLine() {
    // The label is managed, so whichever container it is appended to owns it.
    auto* line = Gtk::make_managed<Gtk::Label>(renderingLine(renderingIsSoftware()));
    line->set_xalign(0);
    line->add_css_class("kivo-secondary");
    line->set_margin_start(12);
    line->set_margin_end(12);
    line->set_margin_bottom(10);
    return line;
}

}  // namespace kivo
