/*
 * Turns one ParsedAddress and a caller-supplied label into a JSON object: the six parsed fields,
 * then the label, then, only when withCodes is set, the three region codes.
 */
#include "address_json.h"

#include <nlohmann/json.hpp>

namespace kivo {

std::string addressToJson(const ParsedAddress& address, const std::string& label, bool withCodes) {
    // ordered_json keeps the keys in insertion order.
    nlohmann::ordered_json object;
    object["contact"] = address.contact;
    object["phone"] = address.phone;
    object["province"] = address.province;
    object["city"] = address.city;
    object["area"] = address.area;
    object["street"] = address.street;
    object["label"] = label;
    if (withCodes) {
        object["provinceCode"] = address.provinceCode;
        object["cityCode"] = address.cityCode;
        object["areaCode"] = address.areaCode;
    }
    // No indent argument, so the text is one line without a trailing newline.
    return object.dump();
}

}  // namespace kivo
