#pragma once
// GLib's word that the system runs low on memory (GMemoryMonitor's "low-memory-warning"),
// at any level, as a plain callback. Made when first needed: nothing watches with nothing
// to give back.
#include <functional>

#include "browser/glib_handles.h"

typedef struct _GMemoryMonitor GMemoryMonitor;

namespace kivo {

class LowMemoryWatch {
public:
    explicit LowMemoryWatch(std::function<void()> onLowMemory);
    ~LowMemoryWatch();
    LowMemoryWatch(const LowMemoryWatch&) = delete;
    LowMemoryWatch& operator=(const LowMemoryWatch&) = delete;

    // The process's shared monitor; a test emits its signal to stand for the system.
    GMemoryMonitor* monitor() const { return monitor_.get(); }

private:
    GObjectHandle<GMemoryMonitor> monitor_;
    std::function<void()> onLowMemory_;
};

}  // namespace kivo
