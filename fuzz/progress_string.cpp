// The progress strings come from the settings store, which a player can edit: any text
// either parses or is refused, and what parses writes back to a string that parses to the
// same entries.
#include "data/ProgressString.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    ProgressString::Entries entries;
    std::string why;
    if (!ProgressString::Parse(text, entries, why, ProgressString::kStars)) {
        if (!entries.empty() || why.empty()) std::abort();
        return 0;
    }
    std::string written = ProgressString::Format(entries);
    ProgressString::Entries again;
    if (!ProgressString::Parse(written, again, why, ProgressString::kStars) || again != entries) std::abort();
    return 0;
}
