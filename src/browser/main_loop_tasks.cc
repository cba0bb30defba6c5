/*
 * Each posted task stays in pending_ while its GLib idle or timeout source is registered. run
 * takes it out before calling it, and cancel and the destructor remove both the source and the
 * task, so the list holds only tasks still waiting.
 */
#include "browser/main_loop_tasks.h"

#include <glib.h>

namespace kivo {

struct MainLoopTasks::Task {
    MainLoopTasks* owner = nullptr;
    std::function<void()> fn;
    unsigned sourceId = 0;
};

MainLoopTasks::MainLoopTasks() = default;

MainLoopTasks::~MainLoopTasks() {
    // Removing each source means run can never be handed a pointer to a freed task.
    for (auto& task : pending_) g_source_remove(task->sourceId);
}

int MainLoopTasks::run(void* data) {
    auto* task = static_cast<Task*>(data);
    MainLoopTasks* owner = task->owner;
    // Take the task out first: it may post new ones or destroy its owner.
    std::function<void()> fn = std::move(task->fn);
    owner->pending_.remove_if([task](const std::unique_ptr<Task>& t) { return t.get() == task; });
    fn();
    return G_SOURCE_REMOVE;
}

MainLoopTasks::Handle MainLoopTasks::post(std::function<void()> fn) {
    auto task = std::make_unique<Task>(Task{this, std::move(fn), 0});
    Task* raw = task.get();
    pending_.push_back(std::move(task));
    // The handle is GLib's source id, which is never 0, so 0 stays free to mean no task.
    raw->sourceId = g_idle_add(&MainLoopTasks::run, raw);
    return raw->sourceId;
}

MainLoopTasks::Handle MainLoopTasks::postAfter(std::chrono::milliseconds delay, std::function<void()> fn) {
    auto task = std::make_unique<Task>(Task{this, std::move(fn), 0});
    Task* raw = task.get();
    pending_.push_back(std::move(task));
    raw->sourceId = g_timeout_add(static_cast<guint>(delay.count()), &MainLoopTasks::run, raw);
    return raw->sourceId;
}

void MainLoopTasks::cancel(Handle handle) {
    if (handle == 0) return;
    // A handle whose task already ran or was cancelled matches nothing and is ignored.
    for (auto it = pending_.begin(); it != pending_.end(); ++it) {
        if ((*it)->sourceId == handle) {
            g_source_remove(handle);
            pending_.erase(it);
            return;
        }
    }
}

}  // namespace kivo
