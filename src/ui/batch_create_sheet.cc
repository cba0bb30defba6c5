/*
 * Builds the batch-create sheet as a form bound to the ContentModel's batch state: a count
 * stepper, a name prefix with its preview, a group picker, a proxy list with its error line, and a
 * caption. Each control writes its value straight into the model. refresh runs on every
 * signalChanged and reads the state back into the labels and the stepper. Cancelling, by button or
 * by closing the sheet, and creating are both done by the model.
 */
#include "ui/batch_create_sheet.h"

#include "model/profile_store.h"
#include "ui/content_model.h"
#include "ui/kept_identities_rows.h"
#include "ui/widget_support.h"

namespace kivo {

BatchCreateSheet::BatchCreateSheet(Gtk::Window& parent, ContentModel& model)
    : SheetWindow(parent, "批量新建", [&model] { model.cancelBatchCreate(); }), model_(model),
      group_("分组", [&model](const std::optional<Uuid>& id) { model.setBatchGroup(id); }) {
    // The cancel button and the sheet's own close action both call cancelBatchCreate.
    addLeadingButton("取消", [this] { model_.cancelBatchCreate(); });
    addTrailingButton("创建", [this] { model_.createBatch(); });

    Gtk::Widget* scroller = nullptr;
    Gtk::Box& form = makeForm(scroller);

    auto* countRow = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 8);
    countRow->set_margin(8);
    countLabel_.set_hexpand(true);
    countLabel_.set_xalign(0);
    // The count stays within kBatchCountMin and kBatchCountMax; the page increment moves it by 10.
    stepper_.set_range(kBatchCountMin, kBatchCountMax);
    stepper_.set_increments(1, 10);
    stepper_.set_digits(0);
    stepper_.set_numeric(true);
    stepper_.set_value(model_.state().batchCount);
    // Text that is not a number keeps the last valid count (GTK would read it as 0, then 1).
    stepper_.signal_input().connect(
        [this](double& value) {
            // Returning 1 tells GTK the text was converted; batchCountFromText falls back to the
            // current count. The false connects this before GTK's default handler.
            value = batchCountFromText(stepper_.get_text().raw(), model_.state().batchCount);
            return 1;
        },
        false);
    // Each change, typed or stepped, goes to the model; refresh then syncs the label back.
    stepper_.signal_value_changed().connect([this] { model_.setBatchCount(stepper_.get_value_as_int()); });
    setAccessibleLabel(stepper_, "数量");
    countRow->append(countLabel_);
    countRow->append(stepper_);
    appendSection(form, "数量").append(*countRow);

    prefix_.set_placeholder_text("前缀（如：客户A）");
    prefix_.set_text(model_.state().batchPrefix);
    prefix_.set_margin(8);
    // Each keystroke goes to the model; the preview is redrawn by refresh from the stored prefix
    // and count.
    prefix_.signal_changed().connect([this] { model_.setBatchPrefix(prefix_.get_text()); });
    preview_.set_xalign(0);
    preview_.add_css_class("kivo-subtitle");
    preview_.set_margin(8);
    auto& naming = appendSection(form, "命名");
    naming.append(prefix_);
    naming.append(preview_);

    // The picker starts from the store's groups and the current batch group; a choice goes to
    // setBatchGroup.
    group_.show(model_.store().groups(), model_.state().batchGroupID);
    appendSection(form, "归入分组").append(group_);

    proxies_.set_wrap_mode(Gtk::WrapMode::CHAR);
    proxies_.set_size_request(-1, 72);
    proxies_.set_margin(8);
    proxies_.get_buffer()->set_text(model_.state().batchProxies);
    // The whole buffer is sent on every edit; the model's verdict comes back as batchProxyMessage
    // through refresh.
    proxies_.get_buffer()->signal_changed().connect([this] { model_.setBatchProxies(proxies_.get_buffer()->get_text()); });
    setAccessibleLabel(proxies_, "代理列表");
    proxyMessage_.set_xalign(0);
    proxyMessage_.set_wrap(true);
    proxyMessage_.set_margin(8);
    proxyMessage_.add_css_class("error");
    auto& proxies = appendSection(form, "网络代理");
    proxies.append(proxies_);
    proxies.append(proxyMessage_);
    proxies.append(*makeCaption("每行一个代理地址（socks5:// 或 http://）。只填一行时所有新身份共用；每个身份一行时行数要等于数量；不填则不用代理。"));

    // Computed once from the kept identity count and the per-identity cost, so it does not change
    // while the sheet is open.
    appendSection(form, "").append(
        *makeCaption(batchCreateCaption(model_.keptIdentities().count(), keptIdentityCostMiB())));


    setContent(*scroller);
    // track_obj disconnects the handler when this sheet is destroyed, so later model changes no
    // longer reach it.
    model_.signalChanged.connect(sigc::track_obj([this] { refresh(); }, *this));
    refresh();
}

BatchCreateSheet::~BatchCreateSheet() = default;

void BatchCreateSheet::refresh() {
    const ScreenState& s = model_.state();
    countLabel_.set_text("一次新建 " + std::to_string(s.batchCount) + " 个");
    // Compared first, so syncing from the model calls set_value only on a real difference and does
    // not bounce another setBatchCount.
    if (stepper_.get_value_as_int() != s.batchCount) stepper_.set_value(s.batchCount);
    preview_.set_text(batchPreviewText(s.batchPrefix, s.batchCount));
    proxyMessage_.set_text(s.batchProxyMessage);
    // The error line is hidden whenever the message is empty.
    proxyMessage_.set_visible(!s.batchProxyMessage.empty());
}

}  // namespace kivo
