/*
 * Turns UTF-8 text into code page 437 bytes by decoding each character and looking it up;
 * characters the page lacks are dropped.
 */
#include "platform/codepage.h"

namespace nw {
namespace {

// Code page 437, characters 128 to 255.
constexpr char32_t codepage_high[] =
    U"ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒ"
    U"áíóúñÑªº¿⌐¬½¼¡«»░▒▓│┤╡╢╖╕╣║╗╝╜╛┐"
    U"└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀"
    U"αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00A0";
static_assert(sizeof codepage_high / sizeof codepage_high[0] == 129);

int codepage_byte(char32_t c) {
  // Space to tilde pass through; control characters and DEL match no table entry, so they are
  // dropped.
  if (c >= 32 && c < 127) return static_cast<int>(c);
  for (int i = 0; i < 128; ++i)
    if (codepage_high[i] == c) return 128 + i;
  return -1;
}

}  // namespace

std::string text_to_codepage(const char* utf8) {
  std::string out;
  const auto* p = reinterpret_cast<const unsigned char*>(utf8);
  while (*p != 0) {
    const unsigned char lead = *p++;
    int follow = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : lead >= 0x80 ? -1 : 0;
    if (follow < 0) continue;  // a stray continuation byte
    // For é (C3 A9): follow is 1, 0xC3 & 0x3F gives 3, then 3 << 6 | 0x29 is 0xE9, table index 2,
    // byte 130.
    char32_t c = lead & (0x7F >> follow);
    for (; follow > 0 && (*p & 0xC0) == 0x80; --follow, ++p) c = c << 6 | (*p & 0x3F);
    if (follow > 0) continue;  // a broken sequence: drop it
    const int byte = codepage_byte(c);
    if (byte >= 0) out.push_back(static_cast<char>(byte));
  }
  return out;
}

}  // namespace nw
