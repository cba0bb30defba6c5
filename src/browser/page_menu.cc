#include "browser/page_menu.h"

namespace kivo {

std::vector<PageMenuItem> pageMenuItems(const PageMenuContext& c) {
    using enum PageMenuItem;
    if (c.inTextField) {
        std::vector<PageMenuItem> items;
        if (c.hasSelection) items = {FieldCut, FieldCopy};
        items.insert(items.end(), {FieldPaste, FieldSelectAll});
        return items;
    }
    if (c.selectionMenuActive) return {Copy, SelectAll};
    std::vector<PageMenuItem> items;
    if (c.onLink) items.push_back(CopyLink);
    if (c.hasSelection) items.insert(items.end(), {Copy, SelectAll});
    if (!items.empty()) return items;
    if (c.canGoBack) items.push_back(Back);
    if (c.canGoForward) items.push_back(Forward);
    items.push_back(Reload);
    return items;
}

const char* pageMenuLabel(PageMenuItem item) {
    switch (item) {
    case PageMenuItem::CopyLink: return "拷贝链接";
    case PageMenuItem::Copy:
    case PageMenuItem::FieldCopy: return "拷贝";
    case PageMenuItem::SelectAll:
    case PageMenuItem::FieldSelectAll: return "全选";
    case PageMenuItem::FieldCut: return "剪切";
    case PageMenuItem::FieldPaste: return "粘贴";
    case PageMenuItem::Back: return "后退";
    case PageMenuItem::Forward: return "前进";
    case PageMenuItem::Reload: return "刷新";
    }
    return "";
}

}  // namespace kivo
