#pragma once
// Turns free Chinese address text (as copied from a chat or an order) into its
// fields: recipient, mobile number, province, city, district and street.
#include <string>
#include <string_view>

#include "model/records.h"
#include "model/uuid.h"

namespace kivo {

struct ParsedAddress {
    std::string contact;
    std::string phone;  // the eleven digits
    std::string province;
    std::string city;
    std::string area;
    std::string street;
    // Division codes of the regions the national table confirms ("440000",
    // "440300", "440305"); empty where a field is empty or not confirmed.
    std::string provinceCode;
    std::string cityCode;
    std::string areaCode;

    // The record for the address book: the caller gives its id and label.
    AddressEntry toEntry(const Uuid& id, std::string label) const;
};

// Never fails: every text, also an empty one, yields fields, empty where
// nothing was found. The text is UTF-8; an invalid sequence reads as U+FFFD.
// Regions are read against the national division table and shown with their
// official names; a province or city the text leaves out is filled when the
// table allows only one. Municipalities: 北京市朝阳区 gives province 北京市,
// an empty city and area 朝阳区 (a city written out stays). Names the table
// does not know still count when they look like one (2 to 8 ideographs and
// 省/市/自治区, 市, or 区/县/旗 at the start of what is left). Thread-safe; the
// table is built at the first call.
ParsedAddress parseAddress(std::string_view utf8);

}  // namespace kivo
