/*
 * Keeps the set of open sheets and the callbacks waiting for a sheet's window to leave the screen.
 * open and close signal only when something actually changes. closeThen queues its callback under
 * the sheet, and left runs that sheet's callbacks.
 */
#include "ui/open_sheets.h"

#include <utility>
#include <vector>

namespace kivo {

void OpenSheets::open(Sheet sheet) {
    // insert reports false when the sheet is already open.
    if (!open_.insert(sheet).second) return;
    signalChanged.emit();
}

void OpenSheets::close(Sheet sheet) {
    if (!open_.erase(sheet)) return;
    signalChanged.emit();
}

void OpenSheets::closeThen(Sheet leaving, std::function<void()> next) {
    // A sheet that is not open has no window to wait for.
    if (!isOpen(leaving)) {
        next();
        return;
    }
    // The callback is queued before close emits its signal, so it is found even if left is
    // reported during that signal.
    waiting_.emplace(leaving, std::move(next));
    close(leaving);
}

void OpenSheets::left(Sheet sheet) {
    // Taken out first: what runs may open and close sheets again.
    std::vector<std::function<void()>> due;
    auto [first, last] = waiting_.equal_range(sheet);
    // Several callbacks can wait on the same sheet; the multimap keeps them in the order they were
    // added.
    for (auto it = first; it != last; ++it) due.push_back(std::move(it->second));
    waiting_.erase(first, last);
    for (auto& next : due) next();
}

}  // namespace kivo
