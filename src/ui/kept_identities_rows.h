#pragma once
// The settings rows of "在后台保留最近的身份": a 0-to-4 stepper and what each kept identity
// costs, measured on the web processes running now; and the rendering line shown under the
// version ("渲染：软件" / "渲染：GPU").
#include <gtkmm/box.h>
#include <gtkmm/label.h>
#include <gtkmm/spinbutton.h>

namespace kivo {

class KeptIdentitiesSetting;

// Megabytes one kept identity costs: the running web processes' average, or the typical
// figure while none runs.
int keptIdentityCostMiB();

class KeptIdentitiesRows : public Gtk::Box {
public:
    // `setting` must outlive the rows.
    explicit KeptIdentitiesRows(KeptIdentitiesSetting& setting);

    Gtk::SpinButton& stepper() { return stepper_; }
    Gtk::Label& cost() { return cost_; }

private:
    KeptIdentitiesSetting& setting_;
    Gtk::SpinButton stepper_;
    Gtk::Label cost_;
};

// The rendering line, a padded caption-style row.
Gtk::Label* makeRenderingLine();

}  // namespace kivo
