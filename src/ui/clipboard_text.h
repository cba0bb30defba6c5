#pragma once
// The clipboard's plain text. Reading it is asynchronous: the text arrives on a later turn
// of the main loop.
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace kivo {

class ClipboardText {
public:
    using Done = std::function<void(std::optional<std::string>)>;
    virtual ~ClipboardText() = default;
    // `done` runs once on the main loop with the text, or with nothing when the clipboard
    // holds no text (or cannot be read).
    virtual void read(Done done) = 0;
};

// The default display's clipboard, through GDK.
class DisplayClipboardText : public ClipboardText {
public:
    DisplayClipboardText();
    ~DisplayClipboardText() override;
    // `done` does not run once this object is gone.
    void read(Done done) override;

private:
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// A clipboard that always holds nothing, for a screen without a display.
class EmptyClipboardText : public ClipboardText {
public:
    void read(Done done) override { done(std::nullopt); }
};

}  // namespace kivo
