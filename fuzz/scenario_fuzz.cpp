// Scenario text, read into a script (files it names are looked up in the fuzz content folder).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/scenario/parser.h"
#include "fuzz/fuzz_content.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)ls::scenario::parseScript(std::string_view(reinterpret_cast<const char*>(data), size),
                                    "fuzz.scenario", ls::fuzz::contentDir());
    return 0;
}
