#pragma once
// Small owners for GLib objects and for the state an asynchronous GIO call carries to its
// callback, so that neither is freed by hand; and the one way a failed call is logged.
#include <memory>
#include <utility>

#include <gio/gio.h>
#include <glib-object.h>

namespace kivo {

// One reference to a GObject, dropped with the handle.
template <class T>
class GObjectHandle {
public:
    GObjectHandle() = default;
    // Takes over a reference the caller owns (a `_new` result, say).
    static GObjectHandle adopt(T* object) {
        GObjectHandle h;
        h.object_ = object;
        return h;
    }
    GObjectHandle(const GObjectHandle&) = delete;
    GObjectHandle& operator=(const GObjectHandle&) = delete;
    GObjectHandle(GObjectHandle&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    GObjectHandle& operator=(GObjectHandle&& other) noexcept {
        if (this != &other) {
            reset();
            object_ = std::exchange(other.object_, nullptr);
        }
        return *this;
    }
    ~GObjectHandle() { reset(); }

    T* get() const { return object_; }
    explicit operator bool() const { return object_ != nullptr; }
    void reset() {
        if (object_) g_object_unref(std::exchange(object_, nullptr));
    }

private:
    T* object_ = nullptr;
};

// The state of one asynchronous call: handed to the call with `release()` and taken back,
// exactly once, by its callback with `take()`.
template <class State>
class AsyncState {
public:
    explicit AsyncState(State state) : state_(std::make_unique<State>(std::move(state))) {}
    gpointer release() { return state_.release(); }
    static std::unique_ptr<State> take(gpointer data) { return std::unique_ptr<State>(static_cast<State*>(data)); }

private:
    std::unique_ptr<State> state_;
};

// Logs the error of a failed call as "<what>: <message>"; a call cancelled on purpose is
// not a failure and is not logged. Nothing happens without an error.
inline void warnFailure(const char* what, const GError* error) {
    if (error && !g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED)) g_warning("%s: %s", what, error->message);
}

}  // namespace kivo
