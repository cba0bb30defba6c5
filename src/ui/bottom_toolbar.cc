/*
 * Builds the bottom bar as one horizontal box: the back button, a spacer, a capsule of fixed width
 * (shortcuts, a stack that shows either the host as a button or the address entry, reload),
 * another spacer and the identities button. Each control only forwards its event to the
 * ContentModel. refresh() pulls the model's screen state and bindings back into the widgets. The
 * constructor ties refresh to changes of the url text and of canGoBack for as long as the bar
 * lives. wasEditing_ carries the editing flag from one refresh to the next, so the bar can spot
 * the moment editing ends.
 */
#include "ui/bottom_toolbar.h"

#include <algorithm>

#include <gtkmm/eventcontrollerfocus.h>
#include <gtkmm/root.h>
#include <sigc++/adaptors/track_obj.h>

#include "ui/address_bar.h"
#include "ui/content_model.h"
#include "ui/widget_support.h"

namespace kivo {

namespace {

constexpr int kBarHeight = 44;
// Used for the start, end and bottom margins. The top margin is a smaller 6.
constexpr int kSidePadding = 30;
constexpr int kCapsuleMaxWidth = 230;
// Share of the window width given to the capsule. For a 390-wide window, 390 × 0.585 = 228.15,
// which truncates to 228. For 400 it is 234, capped at 230.
constexpr double kCapsuleWidthShare = 0.585;
// Back button opacity when there is no back history.
constexpr double kDisabledOpacity = 0.32;

// An empty box that takes spare width. One sits on each side of the capsule, so both get equal
// shares of the leftover width.
Gtk::Widget* flexibleSpacer() {
    auto* spacer = Gtk::make_managed<Gtk::Box>();
    spacer->set_hexpand(true);
    return spacer;
}

}  // namespace

// Starts from makeIconButton, then adds a frame and the kivo-round class. Centring it vertically
// keeps it 44 high instead of stretching to the bar's height.
Gtk::Button* makeRoundButton(const std::string& symbol, int size, const std::string& accessibleLabel) {
    auto* button = makeIconButton(symbol, size, accessibleLabel);
    button->set_has_frame(true);
    button->add_css_class("kivo-round");
    button->set_size_request(44, 44);
    button->set_valign(Gtk::Align::CENTER);
    return button;
}

BottomToolbar::BottomToolbar(ContentModel& model)
    : Gtk::Box(Gtk::Orientation::HORIZONTAL, 0), model_(model), capsule_(Gtk::Orientation::HORIZONTAL, 0) {
    add_css_class("kivo-toolbar");
    set_size_request(-1, kBarHeight);
    set_margin_start(kSidePadding);
    set_margin_end(kSidePadding);
    set_margin_bottom(kSidePadding);
    set_margin_top(6);

    back_ = makeRoundButton("chevron.left", 22, "后退");
    // Always sends Back. Whether it can be clicked is set only in refresh, from canGoBack.
    back_->signal_clicked().connect([this] { model_.back(); });

    auto* shortcuts = makeIconButton("line.horizontal.3", 17, "快捷入口");
    shortcuts->add_css_class("kivo-capsule-side");
    shortcuts->signal_clicked().connect([this] { model_.setShowShortcuts(true); });
    auto* reload = makeIconButton("arrow.clockwise", 16, "刷新");
    reload->add_css_class("kivo-capsule-side");
    reload->signal_clicked().connect([this] { model_.reload(); });

    hostLabel_.set_ellipsize(Pango::EllipsizeMode::END);
    // The capsule's width is set from the window's; its texts ask for no more than that.
    hostLabel_.set_max_width_chars(1);
    hostLabel_.set_single_line_mode(true);
    hostLabel_.add_css_class("kivo-host");
    hostButton_.set_child(hostLabel_);
    hostButton_.set_has_frame(false);
    hostButton_.set_hexpand(true);
    // Only switches the model into editing. The next refresh shows the entry and focuses it.
    hostButton_.signal_clicked().connect([this] { model_.beginAddressEditing(); });

    entry_.set_placeholder_text(std::string(kAddressPlaceholder));
    entry_.set_has_frame(false);
    entry_.set_alignment(0.5);
    entry_.set_hexpand(true);
    // With a width of one character, the entry asks for almost no width. The capsule's size
    // request then sets the width, not the text.
    entry_.set_width_chars(1);
    entry_.set_max_width_chars(1);
    entry_.set_input_hints(Gtk::InputHints::NO_SPELLCHECK | Gtk::InputHints::LOWERCASE);
    entry_.set_input_purpose(Gtk::InputPurpose::URL);
    setAccessibleLabel(entry_, "网址或搜索词");
    // Each keystroke is written into the urlText binding. That fires refresh, which sees the entry
    // already matches and leaves the text alone.
    entry_.signal_changed().connect([this] { model_.bindings().urlText.set(entry_.get_text()); });
    entry_.signal_activate().connect([this] { model_.submitAddress(); });
    // Losing focus without a submit keeps the field in editing mode, unfocused.
    auto focus = Gtk::EventControllerFocus::create();
    focus->signal_leave().connect([this] { model_.setAddressFocused(false); });
    entry_.add_controller(focus);

    // These child names are the ones refresh picks between.
    field_.add(hostButton_, "host");
    field_.add(entry_, "edit");
    field_.set_hexpand(true);
    // The stack's width follows the visible child, not the wider of the two.
    field_.set_hhomogeneous(false);

    capsule_.add_css_class("kivo-capsule");
    capsule_.set_overflow(Gtk::Overflow::HIDDEN);
    capsule_.set_valign(Gtk::Align::CENTER);
    // Exactly min(W × 0.585, 230) wide: the field's expansion must not reach the capsule.
    capsule_.set_hexpand(false);
    capsule_.append(*shortcuts);
    capsule_.append(field_);
    capsule_.append(*reload);

    identities_ = makeRoundButton("square.on.square", 19, "身份");
    identities_->signal_clicked().connect([this] { model_.setShowIdentities(true); });

    append(*back_);
    append(*flexibleSpacer());
    append(capsule_);
    append(*flexibleSpacer());
    append(*identities_);

    auto& b = model_.bindings();
    // The bindings outlive the bar: these end with it.
    b.urlText.signalChanged().connect(sigc::track_obj([this] { refresh(); }, *this));
    b.canGoBack.signalChanged().connect(sigc::track_obj([this] { refresh(); }, *this));
    // Starts at the width for a 390-wide window (capsule 228) until the owner passes the real
    // width.
    fitToWindowWidth(390);
    refresh();
}

void BottomToolbar::fitToWindowWidth(int windowWidth) {
    // The cast truncates toward zero. std::min then caps the result at 230.
    const int width = std::min(static_cast<int>(windowWidth * kCapsuleWidthShare), kCapsuleMaxWidth);
    capsule_.set_size_request(width, 42);
}

void BottomToolbar::refresh() {
    const auto& state = model_.state();
    const auto& b = model_.bindings();
    const bool canGoBack = b.canGoBack.get();
    back_->set_sensitive(canGoBack);
    back_->set_opacity(canGoBack ? 1.0 : kDisabledOpacity);

    hostLabel_.set_text(model_.hostText());
    setAccessibleLabel(hostButton_, model_.hostText().empty() ? std::string(kAddressPlaceholder) : model_.hostText());
    // Writes only when the texts differ. Setting the same text would reset the cursor and fire the
    // changed handler again.
    if (entry_.get_text().raw() != b.urlText.get()) entry_.set_text(b.urlText.get());

    field_.set_visible_child(state.addressEditing ? "edit" : "host");
    // Focus is grabbed only while the model wants editing and focus. Once focus leaves,
    // setAddressFocused(false) stops refresh from taking it back.
    if (state.addressEditing && state.addressFocused && !entry_.has_focus()) {
        entry_.grab_focus();
        entry_.select_region(0, -1);  // the whole address is selected when editing starts
    }
    // On the step from editing to not editing, the window's focus is cleared, so the hidden entry
    // no longer holds keyboard focus.
    if (wasEditing_ && !state.addressEditing) {
        if (auto* root = get_root()) gtk_root_set_focus(root->gobj(), nullptr);
    }
    wasEditing_ = state.addressEditing;
}

}  // namespace kivo
