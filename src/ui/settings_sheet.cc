/*
 * Builds the "设置" sheet as a scrolling form of sections and keeps its editable fields in step with
 * the model in both directions. Edits to the switch and the home field go straight to the model.
 * refresh copies the model's values back whenever the store reports a change to the home address,
 * the identity list or the selection, and whenever the screen model changes. The updating_ flag
 * marks refresh's own writes, so the change handlers don't send them back as user edits.
 */
#include "ui/settings_sheet.h"

#include <gtkmm/button.h>
#include <gtkmm/listbox.h>

#include "model/profile_store.h"
#include "ui/content_model.h"
#include "ui/form_parts.h"
#include "ui/kept_identities_rows.h"
#include "ui/version_text.h"

namespace kivo {

namespace {

// A padded row: the label at the leading end, `trailing` (if any) at the trailing end.
Gtk::Box* makeRow(Gtk::Widget& leading, Gtk::Widget* trailing = nullptr) {
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 8);
    row->set_margin_start(12);
    row->set_margin_end(12);
    row->set_margin_top(10);
    row->set_margin_bottom(10);
    // The leading widget takes the spare width, which pushes the trailing widget to the row's end.
    leading.set_hexpand(true);
    leading.set_halign(Gtk::Align::START);
    row->append(leading);
    if (trailing) {
        trailing->set_valign(Gtk::Align::CENTER);
        row->append(*trailing);
    }
    return row;
}

}  // namespace

SettingsSheet::SettingsSheet(Gtk::Window& parent, ContentModel& model)
    : SheetWindow(parent, "设置", [&model] { model.setShowSettings(false); }), model_(model),
      userAgentSection_(Gtk::Orientation::VERTICAL, 0) {
    addTrailingButton("完成", [this] { model_.setShowSettings(false); });
    Gtk::Widget* scroller = nullptr;
    // makeForm hands back the form to fill and, through `scroller`, the widget that becomes the
    // sheet's content at the end.
    Gtk::Box& form = makeForm(scroller);

    auto* versionName = Gtk::make_managed<Gtk::Label>("版本");
    versionName->add_css_class("kivo-secondary");
    version_.set_text(versionText());
    version_.add_css_class("monospace");
    version_.set_selectable(true);
    auto& about = appendSection(form, "KivoBrowser");
    about.append(*makeRow(*versionName, &version_));
    about.append(*makeRenderingLine());

    appendSection(form, "切换身份").append(*Gtk::make_managed<KeptIdentitiesRows>(model_.keptIdentities()));

    auto& fab = appendSection(form, "悬浮快捷粘贴按钮");
    fabSwitch_.property_active().signal_changed().connect([this] {
        // Ignored while refresh sets the switch, so only the user's toggles reach the model.
        if (!updating_) model_.setFabEnabled(fabSwitch_.get_active());
    });
    fab.append(*makeRow(*Gtk::make_managed<Gtk::Label>("显示按钮"), &fabSwitch_));
    fab.append(*makeRowButton("恢复按钮到右下角", [this] { model_.resetFabPosition(); }));
    fab.append(*makeRowButton("查看剪贴板内容", [this] { model_.openClipboardPreviewFromSettings(); }));
    fab.append(*makeCaption("按住按钮拖动即可放到任意位置；点一下会先显示剪贴板内容，确认后再粘贴到页面输入框。"));

    auto& home = appendSection(form, "主页（所有身份共用，改一次全部生效）");
    home_.set_placeholder_text("https://");
    home_.set_input_purpose(Gtk::InputPurpose::URL);
    home_.set_input_hints(Gtk::InputHints::NO_SPELLCHECK | Gtk::InputHints::NO_EMOJI);
    home_.set_has_frame(false);
    home_.set_margin(8);
    // Every keystroke is stored: the home address of all identities changes with it.
    home_.signal_changed().connect([this] {
        if (!updating_) model_.homeBinding().set(home_.get_text());
    });
    home.append(home_);
    home.append(*makeRowButton("把当前页面设为主页", [this] { model_.useCurrentPageAsHome(); }));
    home.append(*makeCaption("想让每个新身份直接打开商品页，就把商品页网址填在这里，然后新建身份即可。"));

    // The box is placed in the form before it is filled: appendSection below adds the section into
    // this box, not into the form.
    form.append(userAgentSection_);
    auto& userAgent = appendSection(userAgentSection_, "当前身份的 UA");
    userAgent_.set_xalign(0);
    userAgent_.set_wrap(true);
    userAgent_.set_wrap_mode(Pango::WrapMode::WORD_CHAR);
    userAgent_.set_selectable(true);
    userAgent_.add_css_class("kivo-subtitle");
    userAgent_.set_margin(10);
    userAgent.append(userAgent_);
    userAgent.append(*makeRowButton("换一个随机 UA", [this] { model_.drawRandomUserAgent(); }));

    backup_ = std::make_unique<BackupSection>(form, *this, model_);

    appendSection(form, "说明")
        .append(*makeCaption("每个身份有自己独立的网站数据，Cookie、localStorage、IndexedDB "
                             "互不共享。关闭 App 后会记住当前身份和它停留的页面，下次打开自动恢复。"
                             "点微信支付等需要其他 App 打开的链接时，会先询问你是否打开。"));

    setContent(*scroller);
    // Only these three store changes affect what refresh shows. track_obj drops both handlers when
    // the sheet is destroyed.
    model_.store().signalDidChange.connect(sigc::track_obj([this](StoreProperty p) {
        if (p == StoreProperty::homeURL || p == StoreProperty::profiles || p == StoreProperty::selectedID) refresh();
    }, *this));
    model_.signalChanged.connect(sigc::track_obj([this] { refresh(); }, *this));
    refresh();
}

SettingsSheet::~SettingsSheet() = default;

void SettingsSheet::refresh() {
    // Every write below is made with the flag set, so the switch and home handlers ignore them.
    // Because home_ is set only when it differs, typing, which stores each keystroke, comes back
    // equal and the caret is left alone.
    updating_ = true;
    if (fabSwitch_.get_active() != model_.state().fabEnabled) fabSwitch_.set_active(model_.state().fabEnabled);
    const std::string homeURL = model_.homeBinding().get();
    if (home_.get_text().raw() != homeURL) home_.set_text(homeURL);
    const BrowserProfile* current = model_.selectedProfile();
    // With no selected identity the whole section hides, and the label keeps its last text.
    userAgentSection_.set_visible(current != nullptr);
    if (current && userAgent_.get_text().raw() != current->userAgent) userAgent_.set_text(current->userAgent);
    updating_ = false;
}

}  // namespace kivo
