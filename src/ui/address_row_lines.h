#pragma once
// The two lines of an address book row.
#include <string>

#include "model/records.h"

namespace kivo {

// The contact, two spaces and the phone.
std::string addressRowTitle(const AddressEntry& address);
// Province, city, area and street joined without separators.
std::string addressRowDetail(const AddressEntry& address);

}  // namespace kivo
