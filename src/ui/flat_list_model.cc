/*
 * Implements a GListModel whose GObject owns a heap vector of ListEntry. get_item makes a new item
 * object holding a heap copy of one entry, freed when that item is finalized. FlatListModel wraps
 * the object, exposes the vector read-only, and in replace compares old and new contents by common
 * prefix and suffix. It then reports a single items-changed for the span in between.
 */
#include "ui/flat_list_model.h"

#include <algorithm>

namespace {

// One entry, copied when the list view asks for the item.
struct KivoListItem {
    // The parent instance comes first so the struct can be cast to and from GObject.
    GObject parent_instance;
    kivo::ListEntry* entry;
};
struct KivoListItemClass {
    GObjectClass parent_class;
};

G_DEFINE_TYPE(KivoListItem, kivo_list_item, G_TYPE_OBJECT)

void kivo_list_item_finalize(GObject* object) {
    // entry starts as null in init, and deleting null does nothing.
    delete reinterpret_cast<KivoListItem*>(object)->entry;
    G_OBJECT_CLASS(kivo_list_item_parent_class)->finalize(object);
}
void kivo_list_item_class_init(KivoListItemClass* klass) { G_OBJECT_CLASS(klass)->finalize = kivo_list_item_finalize; }
void kivo_list_item_init(KivoListItem* self) { self->entry = nullptr; }

struct KivoFlatListModel {
    GObject parent_instance;
    std::vector<kivo::ListEntry>* entries;
};
struct KivoFlatListModelClass {
    GObjectClass parent_class;
};

GType flatItemType(GListModel*) { return kivo_list_item_get_type(); }
guint flatItemCount(GListModel* model) {
    return static_cast<guint>(reinterpret_cast<KivoFlatListModel*>(model)->entries->size());
}
// A position past the end yields null. Otherwise the caller receives the new object's only
// reference.
gpointer flatItem(GListModel* model, guint position) {
    auto& entries = *reinterpret_cast<KivoFlatListModel*>(model)->entries;
    if (position >= entries.size()) return nullptr;
    auto* item = static_cast<KivoListItem*>(g_object_new(kivo_list_item_get_type(), nullptr));
    item->entry = new kivo::ListEntry(entries[position]);
    return item;
}
void kivo_flat_list_model_iface_init(GListModelInterface* iface) {
    iface->get_item_type = flatItemType;
    iface->get_n_items = flatItemCount;
    iface->get_item = flatItem;
}

G_DEFINE_TYPE_WITH_CODE(KivoFlatListModel, kivo_flat_list_model, G_TYPE_OBJECT,
                        G_IMPLEMENT_INTERFACE(G_TYPE_LIST_MODEL, kivo_flat_list_model_iface_init))

void kivo_flat_list_model_finalize(GObject* object) {
    delete reinterpret_cast<KivoFlatListModel*>(object)->entries;
    G_OBJECT_CLASS(kivo_flat_list_model_parent_class)->finalize(object);
}
void kivo_flat_list_model_class_init(KivoFlatListModelClass* klass) {
    G_OBJECT_CLASS(klass)->finalize = kivo_flat_list_model_finalize;
}
// The vector exists from instance init until finalize, so entries is never null while the object
// lives.
void kivo_flat_list_model_init(KivoFlatListModel* self) { self->entries = new std::vector<kivo::ListEntry>(); }

}  // namespace

namespace kivo {

// adopt takes over the reference g_object_new returns, without adding another.
FlatListModel::FlatListModel()
    : object_(GObjectHandle<GObject>::adopt(G_OBJECT(g_object_new(kivo_flat_list_model_get_type(), nullptr)))) {}

GListModel* FlatListModel::model() const { return G_LIST_MODEL(object_.get()); }

const std::vector<ListEntry>& FlatListModel::entries() const {
    return *reinterpret_cast<KivoFlatListModel*>(object_.get())->entries;
}

// For example, [A,B,C,D] replaced by [A,X,D] gives prefix 1 and suffix 1, so removed is 2 and
// added is 1, reported as items_changed(1, 2, 1).
void FlatListModel::replace(std::vector<ListEntry> entries) {
    auto& current = *reinterpret_cast<KivoFlatListModel*>(object_.get())->entries;
    const std::size_t common = std::min(current.size(), entries.size());
    std::size_t prefix = 0;
    while (prefix < common && current[prefix] == entries[prefix]) ++prefix;
    std::size_t suffix = 0;
    // Bounding the suffix by common - prefix keeps the two from overlapping. For example, [A,A]
    // becoming [A] gives prefix 1 and suffix 0, so one item is removed.
    while (suffix < common - prefix &&
           current[current.size() - 1 - suffix] == entries[entries.size() - 1 - suffix])
        ++suffix;
    const auto removed = static_cast<guint>(current.size() - prefix - suffix);
    const auto added = static_cast<guint>(entries.size() - prefix - suffix);
    // The new content is stored before the signal, so handlers that read the model see it.
    current = std::move(entries);
    // Equal contents emit nothing.
    if (removed || added) g_list_model_items_changed(model(), static_cast<guint>(prefix), removed, added);
}

// item must be one this model's get_item returned.
const ListEntry& FlatListModel::entryOf(gpointer item) { return *static_cast<KivoListItem*>(item)->entry; }

}  // namespace kivo
