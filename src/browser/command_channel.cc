#include "browser/command_channel.h"

namespace kivo {

void CommandChannel::send(const NavCommand& command) {
    sent_.emit(command);
    if (runner_) {
        // A copy: the command may replace the runner (a view built anew while it runs).
        Runner run = runner_;
        run(command);
    } else {
        waiting_ = command;
    }
}

int CommandChannel::take(Runner runner) {
    runner_ = std::move(runner);
    const int key = ++key_;
    if (waiting_) {
        const NavCommand command = *waiting_;
        waiting_.reset();
        runner_(command);
    }
    return key;
}

void CommandChannel::release(int key) {
    if (key == key_) runner_ = nullptr;
}

}  // namespace kivo
