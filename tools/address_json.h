#pragma once
// The tool's output form of a parsed address: one compact JSON object.
#include <string>

#include "address/address_parser.h"

namespace kivo {

// {"contact":…,"phone":…,"province":…,"city":…,"area":…,"street":…,"label":…}
// in that key order; withCodes adds "provinceCode", "cityCode" and "areaCode"
// (empty where the table did not confirm the field). The fields must be UTF-8.
std::string addressToJson(const ParsedAddress& address, const std::string& label, bool withCodes);

}  // namespace kivo
