#pragma once
// Text shown quoted, as fmt's "{:?}" shows it ("a\tb\x{1b}"), but safe for any bytes: a byte
// that is not part of valid UTF-8 is shown as \x{NN} instead of upsetting the formatter.

#include <string>
#include <string_view>

namespace ls {

std::string quoted(std::string_view text);

}  // namespace ls
