#pragma once
// Commands from the screens to the web view on screen, as events: each command sent runs
// exactly once, two equal commands in a row run twice, and a command sent while no view is
// on screen runs in the next view that takes the channel.
#include <functional>
#include <optional>

#include <sigc++/signal.h>

#include "browser/nav_command.h"

namespace kivo {

class CommandChannel {
public:
    using Runner = std::function<void(const NavCommand&)>;

    CommandChannel() = default;
    CommandChannel(const CommandChannel&) = delete;
    CommandChannel& operator=(const CommandChannel&) = delete;

    void send(const NavCommand& command);

    // The view on screen runs every command from now on, first one that waited for it. The
    // returned key lets that view, and only it, give the channel up.
    int take(Runner runner);
    void release(int key);

    // Every command as it is sent, for whoever watches (the view runs it either way).
    sigc::signal<void(const NavCommand&)>& signalSent() { return sent_; }

private:
    Runner runner_;
    int key_ = 0;
    std::optional<NavCommand> waiting_;
    sigc::signal<void(const NavCommand&)> sent_;
};

}  // namespace kivo
