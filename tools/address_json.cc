#include "address_json.h"

#include <nlohmann/json.hpp>

namespace kivo {

std::string addressToJson(const AddressEntry& entry) {
    // ordered_json keeps the keys in insertion order.
    nlohmann::ordered_json object;
    object["contact"] = entry.contact;
    object["phone"] = entry.phone;
    object["province"] = entry.province;
    object["city"] = entry.city;
    object["area"] = entry.area;
    object["street"] = entry.street;
    object["label"] = entry.label;
    return object.dump();
}

}  // namespace kivo
