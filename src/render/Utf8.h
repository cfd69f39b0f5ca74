#pragma once

#include <string>
#include <string_view>

namespace render {

constexpr char32_t kReplacementCharacter = 0xFFFD;

// Code points of a UTF-8 text. Each broken sequence (a stray continuation byte, a cut-off
// sequence, an overlong form, a surrogate, a value above U+10FFFF) becomes one U+FFFD, and
// decoding carries on at the next byte that can start a character.
std::u32string DecodeUtf8(std::string_view text);

}  // namespace render
