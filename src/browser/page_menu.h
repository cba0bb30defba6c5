#pragma once
// The page's context menu (right button, or a long press on touch): a few Chinese items in
// place of the engine's own, chosen by what is under the pointer.
#include <vector>

namespace kivo {

enum class PageMenuItem {
    CopyLink,        // 拷贝链接: the link's address to the clipboard
    Copy,            // 拷贝: the trimmed selection, as the selection menu does
    SelectAll,       // 全选: the whole page, as the selection menu does
    FieldCut,        // 剪切, 拷贝, 粘贴, 全选 inside a text field: the engine's own editing
    FieldCopy,
    FieldPaste,
    FieldSelectAll,
    Back,            // 后退
    Forward,         // 前进
    Reload,          // 刷新
};

struct PageMenuContext {
    bool onLink = false;
    bool hasSelection = false;
    bool inTextField = false;
    bool canGoBack = false;
    bool canGoForward = false;
    bool selectionMenuActive = false;  // the selection menu's turn is not over yet
};

// Inside a text field its editing items; else the link's and the selection's items, or,
// over neither, the history items that can act and 刷新. While the selection menu's turn
// lasts, only 拷贝 and 全选.
std::vector<PageMenuItem> pageMenuItems(const PageMenuContext& context);

const char* pageMenuLabel(PageMenuItem item);

}  // namespace kivo
