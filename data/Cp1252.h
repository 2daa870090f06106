#pragma once

#include <string>
#include <string_view>

namespace zandoval {

// The suite stores its texts as Windows-1252 bytes. Inside the program every
// text is UTF-8; these two functions convert at the database boundary.

// UTF-8 to Windows-1252. A character that Windows-1252 cannot hold becomes '?',
// and so does every byte of malformed UTF-8.
std::string paraCp1252(std::string_view utf8);

// Windows-1252 to UTF-8. The five bytes that Windows-1252 leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 control of the same number, as
// Windows itself does, so no byte is lost on a round trip.
std::string deCp1252(std::string_view bytes);

// Whether Windows-1252 holds the character (code point) c.
bool daCp1252(char32_t c);

} // namespace zandoval
