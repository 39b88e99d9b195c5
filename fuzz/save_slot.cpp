// Save slots come from the settings store: damaged or edited text must be refused with a
// reason, never crash. The first byte chooses what the rest is: stored text (Base64 of the
// cipher) as found in the store, or the JSON inside the cipher, encrypted here so that the
// JSON layer is reached at all. Whatever decodes must encode and decode back to itself.
#include "data/SaveSlot.h"

#include <cstdint>
#include <cstdlib>

namespace {
template <typename R> void Try(const std::string& stored) {
    R record;
    std::string why;
    if (!SaveSlot::Decode(stored, record, why)) {
        if (why.empty()) std::abort();
        return;
    }
    R again;
    if (!SaveSlot::Decode(SaveSlot::Encode(record), again, why) || !(again == record)) std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
    std::string stored = (data[0] & 1) ? SaveSlot::EncryptText(rest) : rest;
    Try<UserData>(stored);
    Try<UserItemData>(stored);
    Try<UserBaseItemData>(stored);
    Try<UserRewardStepData>(stored);
    return 0;
}
