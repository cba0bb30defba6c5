#pragma once
// The tool's output form of a parsed address: one compact JSON object.
#include <string>

#include "model/records.h"

namespace kivo {

// {"contact":…,"phone":…,"province":…,"city":…,"area":…,"street":…,"label":…}
// in that key order, without the id; the fields must be valid UTF-8.
std::string addressToJson(const AddressEntry& entry);

}  // namespace kivo
