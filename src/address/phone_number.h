#pragma once
// Finds the recipient's mainland mobile number in copied address text.
#include <cstddef>
#include <string>

namespace kivo::address_phone {

struct Taken {
    std::u32string digits;  // the eleven digits as written, empty when none
    std::size_t at = 0;     // where the number stood, once taken out
};

// Takes the first mobile number out of the text, each removed stretch becoming
// one space: "13812345678" anywhere (with every other copy of it), else one
// written in groups as 138-1234-5678 or 138 1234 5678; a country code in front
// (+86, 0086, (+86)) goes with it.
Taken takeMobileNumber(std::u32string& text);

}  // namespace kivo::address_phone
