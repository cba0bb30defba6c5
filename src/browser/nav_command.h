#pragma once
// The one-shot command the screens hand to the browser view through its `command` binding.
#include <string>
#include <variant>

#include "model/records.h"

namespace kivo {

namespace nav {
struct LoadURL {
    std::string url;  // an absolute URL
    friend bool operator==(const LoadURL&, const LoadURL&) = default;
};
struct AddAddress {
    AddressEntry entry;
    friend bool operator==(const AddAddress&, const AddAddress&) = default;
};
struct PasteClipboard {
    std::string text;
    friend bool operator==(const PasteClipboard&, const PasteClipboard&) = default;
};
struct Back {
    friend bool operator==(const Back&, const Back&) = default;
};
struct Forward {
    friend bool operator==(const Forward&, const Forward&) = default;
};
struct Reload {
    friend bool operator==(const Reload&, const Reload&) = default;
};
// Deletes the identity's website data and shows the blank page.
struct Clear {
    friend bool operator==(const Clear&, const Clear&) = default;
};
}  // namespace nav

// Equal when the case and the payload are equal.
using NavCommand = std::variant<nav::LoadURL, nav::AddAddress, nav::PasteClipboard, nav::Back,
                                nav::Forward, nav::Reload, nav::Clear>;

}  // namespace kivo
