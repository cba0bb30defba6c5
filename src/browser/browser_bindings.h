#pragma once
// The two-way bindings between the main screen and the browser view. The screen owns them
// and outlives every view built on them; both sides read, write and watch the values.
#include <optional>
#include <string>
#include <utility>

#include <sigc++/signal.h>

#include "browser/command_channel.h"
#include "browser/nav_command.h"
#include "model/submission_log.h"
#include "model/uuid.h"

namespace kivo {

template <typename T>
class Binding {
public:
    Binding() = default;
    explicit Binding(T initial) : value_(std::move(initial)) {}
    Binding(const Binding&) = delete;
    Binding& operator=(const Binding&) = delete;

    const T& get() const { return value_; }
    // Watchers hear only real changes, as with any observed value.
    void set(const T& value) {
        if (value == value_) return;
        value_ = value;
        changed_.emit();
    }
    sigc::signal<void()>& signalChanged() { return changed_; }

private:
    T value_{};
    sigc::signal<void()> changed_;
};

// Every answer of a page script, told once each, also when it equals the last one.
using ResultSignal = sigc::signal<void(const std::string&)>;

struct BrowserBindings {
    Binding<std::string> urlText;      // the address bar text
    Binding<bool> isLoading;           // a page is loading
    Binding<double> progress;          // 0 to 1; only 0.15 and 1.0 are ever written
    Binding<bool> canGoBack;
    Binding<bool> canGoForward;
    CommandChannel command;                      // one-shot commands to the view on screen
    ResultSignal addressResult;                  // the page scripts' result messages
    // An address submission from the page on screen ended, for this identity: what the login
    // marks learn from it (LoginMarks::noteSubmission).
    sigc::signal<void(const Uuid&, SubmissionResult)> addressSubmitted;
    // A load failed before any of it was shown: the short notice to show ("无法打开 …").
    sigc::signal<void(const std::string&)> loadFailed;
};

}  // namespace kivo
