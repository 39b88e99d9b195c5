// JSON text is read by a quick reader where it is plain and by the general parser otherwise
// (comments, \u escapes, errors). The two must agree: whatever the quick path reads, the
// general parser reads to the same value. A comment after the value sends the same text to
// the general parser, so each input is read both ways and the answers compared.
#include "engine/resources/PValue.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    PValue quick;
    std::string error;
    if (!PValue::ParseJson(text, quick, error)) {
        if (error.empty()) std::abort(); // a refusal always says why
        return 0;
    }
    PValue general;
    std::string generalError;
    if (!PValue::ParseJson(text + "\n/**/", general, generalError)) {
        std::fprintf(stderr, "json_plain: read quickly, refused by the general parser: %s\n", generalError.c_str());
        std::abort();
    }
    if (quick.ToJson() != general.ToJson()) {
        std::fprintf(stderr, "json_plain: the two readers disagree\n  quick:   %s\n  general: %s\n", quick.ToJson().c_str(),
                     general.ToJson().c_str());
        std::abort();
    }
    return 0;
}
