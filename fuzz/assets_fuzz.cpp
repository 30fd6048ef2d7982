// An asset file: read into a set of assets with timeline calls checked against the registry.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_content.h"
#include "platform/data/assets.h"

using namespace ls;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The comma expression runs quietLog once, on the first input; later inputs skip it.
    static const bool ready = (fuzz::quietLog(), true);
    (void)ready;
    SourceFile file("assets/fuzz.json", std::string(reinterpret_cast<const char*>(data), size));
    ErrorSink errors(false);
    // A file that fails to parse yields only its syntax error; its document is not read.
    if (!file.ok()) {
        errors.add(file.syntaxError());
    } else {
        for (DataError& e : file.duplicateKeys()) errors.add(std::move(e));
        AssetSet set;
        set.read(file, "", file.doc(), errors, &fuzz::registry());
        for (const auto& [name, t] : set.timelines) (void)t->signals.size();
    }
    // Formatting the messages is exercised too, though their text is dropped.
    for (const DataError& e : errors.errors()) (void)e.text();
    return 0;
}
