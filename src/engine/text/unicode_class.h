// Unicode character classes for checking what a player types: letters and digits of every script, and white space.
#pragma once

namespace engine::text {

// A letter (general categories Lu, Ll, Lt, Lm, Lo) or a decimal digit (Nd) of any script.
bool IsLetterOrDigit(char32_t code);
// White space: the space, line and paragraph separators (Zs, Zl, Zp) and the controls tab to carriage return and
// next line.
bool IsWhiteSpace(char32_t code);

} // namespace engine::text
