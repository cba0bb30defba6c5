// The shortcuts and settings sheets' actions: opening a shortcut, the address fields of the
// shortcuts and of the shared home page, "用当前页", the sheet's navigation buttons and a new
// user agent for the current identity.
#include <algorithm>

#include "browser/page_request.h"
#include "model/profile_store.h"
#include "model/text.h"
#include "model/ua_pool.h"
#include "ui/content_model.h"

namespace kivo {

namespace {

// The "home" shortcut stands for the home address every identity shares.
bool isHomeShortcut(const WebShortcut& shortcut) { return shortcut.id == kHomeShortcutID; }

// The address bar's page, trimmed; none when it is empty or the blank page.
std::optional<std::string> currentPage(const std::string& urlText) {
    std::string trimmed = trimWhitespaceAndNewlines(urlText);
    if (trimmed.empty() || trimmed == kBlankPage) return std::nullopt;
    return trimmed;
}

}  // namespace

void ContentModel::openShortcut(const WebShortcut& shortcut) {
    const std::string address = isHomeShortcut(shortcut) ? store_.homeURL() : shortcut.url;
    setShowShortcuts(false);
    if (address.empty() || address == kBlankPage) return;
    const std::string text = withDefaultScheme(trimWhitespaceAndNewlines(address));
    auto url = parseAbsoluteURL(text);
    if (!url) return;
    bindings_.urlText.set(text);
    bindings_.command.send(NavCommand{nav::LoadURL{*url}});
}

TextBinding ContentModel::bindingForShortcutURL(const WebShortcut& shortcut) {
    if (isHomeShortcut(shortcut)) return homeBinding();
    // Found by id on every access: the list may have changed since the sheet was drawn.
    return TextBinding{
        [this, shortcut] {
            for (const auto& s : store_.shortcuts())
                if (s.id == shortcut.id) return s.url;
            return shortcut.url;
        },
        [this, id = shortcut.id](const std::string& url) {
            const auto& list = store_.shortcuts();
            auto it = std::find_if(list.begin(), list.end(), [&](const WebShortcut& s) { return s.id == id; });
            if (it == list.end()) return;
            const auto index = static_cast<std::size_t>(it - list.begin());
            store_.editShortcuts([&](std::vector<WebShortcut>& shortcuts) { shortcuts[index].url = url; });
        }};
}

TextBinding ContentModel::homeBinding() {
    return TextBinding{[this] { return store_.homeURL(); },
                       [this](const std::string& url) { store_.setHomeURL(url); }};
}

void ContentModel::useCurrentPage(const WebShortcut& shortcut) {
    if (auto page = currentPage(bindings_.urlText.get())) bindingForShortcutURL(shortcut).set(*page);
}

void ContentModel::useCurrentPageAsHome() {
    if (auto page = currentPage(bindings_.urlText.get())) store_.setHomeURL(*page);
}

void ContentModel::shortcutsBack() {
    setShowShortcuts(false);
    bindings_.command.send(NavCommand{nav::Back{}});
}

void ContentModel::shortcutsForward() {
    // The button is disabled without forward history.
    if (!bindings_.canGoForward.get()) return;
    setShowShortcuts(false);
    bindings_.command.send(NavCommand{nav::Forward{}});
}

void ContentModel::shortcutsClear() {
    setShowShortcuts(false);
    bindings_.command.send(NavCommand{nav::Clear{}});
}

void ContentModel::openAddressesFromShortcuts() {
    sheets_.close(Sheet::shortcuts);
    sheets_.open(Sheet::addresses);
}

void ContentModel::openSettingsFromShortcuts() {
    sheets_.close(Sheet::shortcuts);
    sheets_.open(Sheet::settings);
}

void ContentModel::drawRandomUserAgent() {
    const BrowserProfile* shown = selectedProfile();
    if (!shown) return;
    BrowserProfile record = *shown;
    record.userAgent = UAPool::random();
    store_.update(record);
}

}  // namespace kivo
