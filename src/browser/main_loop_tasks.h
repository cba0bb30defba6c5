#pragma once
// Work put back on the GTK main loop for a later turn. Pending tasks die with their owner,
// so a task never runs after the object that posted it is gone.
#include <chrono>
#include <functional>
#include <list>
#include <memory>

namespace kivo {

class MainLoopTasks {
public:
    using Handle = unsigned;  // 0 is no task

    MainLoopTasks();
    MainLoopTasks(const MainLoopTasks&) = delete;
    MainLoopTasks& operator=(const MainLoopTasks&) = delete;
    ~MainLoopTasks();

    // Runs on a later turn of the main loop, in posting order.
    Handle post(std::function<void()> task);
    Handle postAfter(std::chrono::milliseconds delay, std::function<void()> task);
    void cancel(Handle handle);

    // Held by asynchronous engine callbacks: expired once the owner is gone.
    std::weak_ptr<void> lifetime() const { return lifetime_; }

private:
    struct Task;
    static int run(void* data);

    std::list<std::unique_ptr<Task>> pending_;
    std::shared_ptr<void> lifetime_ = std::make_shared<int>(0);
};

}  // namespace kivo
