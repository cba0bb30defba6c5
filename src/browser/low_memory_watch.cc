/*
 * Connects the low-memory warning of the process's default GMemoryMonitor to the stored callback,
 * with this as the handler's data so the destructor can disconnect it.
 */
#include "browser/low_memory_watch.h"

#include <gio/gio.h>

namespace kivo {

LowMemoryWatch::LowMemoryWatch(std::function<void()> onLowMemory) : onLowMemory_(std::move(onLowMemory)) {
    monitor_ = GObjectHandle<GMemoryMonitor>::adopt(g_memory_monitor_dup_default());
    // Without a monitor nothing is connected and the callback never runs.
    if (!monitor_) return;
    g_signal_connect(monitor_.get(), "low-memory-warning",
                     G_CALLBACK(+[](GMemoryMonitor*, GMemoryMonitorWarningLevel level, LowMemoryWatch* self) {
                         g_message("Low memory (level %d): background pages are let go", static_cast<int>(level));
                         if (self->onLowMemory_) self->onLowMemory_();
                     }),
                     this);
}

LowMemoryWatch::~LowMemoryWatch() {
    if (monitor_) g_signal_handlers_disconnect_by_data(monitor_.get(), this);
}

}  // namespace kivo
