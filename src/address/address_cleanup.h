#pragma once
// The first step of reading a copied address: decoding and the clean-ups that
// turn line breaks, commas and field labels into spaces.
#include <string>
#include <string_view>

namespace kivo::address_cleanup {

// The text as code points, a leading byte-order mark dropped; line feeds,
// carriage returns and commas (，and ,) become spaces, and so does every field
// label of shops and chats (收货人, 所在地区, 详细地址, 手机号码, ...) followed by
// a colon (：or :) or a space. A label word glued to what follows stays.
std::u32string cleanedText(std::string_view utf8);

}  // namespace kivo::address_cleanup
