// libFuzzer target: the address parser must take any bytes without crashing,
// and always give back UTF-8 fields, and codes only for fields it filled.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include <unicode/ustring.h>

#include "address/address_parser.h"

namespace {

bool isUtf8(const std::string& text) {
    UErrorCode status = U_ZERO_ERROR;
    u_strFromUTF8(nullptr, 0, nullptr, text.data(), static_cast<int32_t>(text.size()), &status);
    return status == U_BUFFER_OVERFLOW_ERROR || status == U_STRING_NOT_TERMINATED_WARNING ||
           U_SUCCESS(status);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const kivo::ParsedAddress entry = kivo::parseAddress(text);
    for (const std::string* field : {&entry.contact, &entry.phone, &entry.province, &entry.city,
                                     &entry.area, &entry.street}) {
        if (!isUtf8(*field)) std::abort();
    }
    if ((!entry.provinceCode.empty() && entry.province.empty()) || (!entry.cityCode.empty() && entry.city.empty()) ||
        (!entry.areaCode.empty() && entry.area.empty()))
        std::abort();
    // A phone, when found, is eleven digits and at most 38 bytes of UTF-8.
    if (!entry.phone.empty() && (entry.phone.size() < 11 || entry.phone.size() > 38)) std::abort();
    return 0;
}
