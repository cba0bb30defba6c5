#pragma once
// The identity list's entries as a GListModel for a recycling GtkListView. Items are made
// only for the rows on screen; a new content is handed over as one change of the span that
// differs, so rows that stay keep their widgets and the scroll position holds.
#include <vector>

#include <gio/gio.h>

#include "browser/glib_handles.h"

#include "ui/identity_list.h"

namespace kivo {

class FlatListModel {
public:
    FlatListModel();
    FlatListModel(const FlatListModel&) = delete;
    FlatListModel& operator=(const FlatListModel&) = delete;

    GListModel* model() const;
    const std::vector<ListEntry>& entries() const;
    void replace(std::vector<ListEntry> entries);

    // The entry an item of this model carries.
    static const ListEntry& entryOf(gpointer item);

private:
    GObjectHandle<GObject> object_;
};

}  // namespace kivo
