#pragma once
// The commands a channel sent, in order, as a test watching it sees them.
#include <optional>
#include <vector>

#include <sigc++/connection.h>

#include "browser/command_channel.h"

namespace kivo::test {

class SentCommands {
public:
    explicit SentCommands(CommandChannel& channel)
        : connection_(channel.signalSent().connect([this](const NavCommand& c) { list.push_back(c); })) {}
    ~SentCommands() { connection_.disconnect(); }
    SentCommands(const SentCommands&) = delete;
    SentCommands& operator=(const SentCommands&) = delete;

    // The last command sent; none when nothing was.
    std::optional<NavCommand> last() const { return list.empty() ? std::nullopt : std::optional(list.back()); }

    std::vector<NavCommand> list;

private:
    sigc::connection connection_;
};

}  // namespace kivo::test
