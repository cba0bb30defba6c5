/*
 * Formats the two display lines of an address-book row from an AddressEntry's fields.
 */
#include "ui/address_row_lines.h"

namespace kivo {

std::string addressRowTitle(const AddressEntry& address) { return address.contact + "  " + address.phone; }

std::string addressRowDetail(const AddressEntry& address) {
    return address.province + address.city + address.area + address.street;
}

}  // namespace kivo
