/*
 * Turns save records into stored text and back. Encode runs a record through Write and
 * EncryptText; Decode runs Read, which undoes the layers in turn: Base64, cipher, JSON, then the
 * fields. Fields is the list both directions walk, with a visitor that either stores a field or
 * fills it. A failing step puts its reason in why and leaves the caller's record as it was.
 */
#include "data/SaveSlot.h"

#include "data/SavePassphrase.h"
#include "engine/codec/Aes256Cbc.h"
#include "engine/codec/Base64.h"
#include "engine/resources/JsonNesting.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include <climits>

using json = nlohmann::ordered_json;

namespace {
// The layout of each record: its fields by name, in declaration order. One list serves
// both directions, so the writer and the reader cannot drift apart.
template <typename V> void Fields(UserData& r, V&& v) {
    // The names are the stored JSON keys, and their order is the order in the text. A renamed or
    // added one is absent from existing saves, which then fail to read; a reordering changes the
    // bytes written.
    v("playStage", r.playStage);
    v("lastClearStage", r.lastClearStage);
    v("gold", r.gold);
    v("allClear", r.allClear);
    v("buyRemoveAds", r.buyRemoveAds);
    v("buyAllBundle", r.buyAllBundle);
}
template <typename V> void Fields(UserItemData& r, V&& v) {
    v("equipChId", r.equipChId);
    v("equipPunchId", r.equipPunchId);
    v("chList", r.chList);
    v("punchList", r.punchList);
    v("chNotiList", r.chNotiList);
    v("punchNotiList", r.punchNotiList);
}
template <typename V> void Fields(UserBaseItemData& r, V&& v) {
    v("lastVisitorId", r.lastVisitorId);
    v("mainObjectList", r.mainObjectList);
    v("subObjectList", r.subObjectList);
    v("visitorList", r.visitorList);
}
template <typename V> void Fields(UserRewardStepData& r, V&& v) {
    v("index", r.index);
    v("currentStep", r.currentStep);
    v("chMaxStepList", r.chMaxStepList);
    v("punchMaxStepList", r.punchMaxStepList);
    v("chUnLockRewardList", r.chUnLockRewardList);
    v("punchUnLockRewardList", r.punchUnLockRewardList);
    v("baseSubItemRewardList", r.baseSubItemRewardList);
}

template <typename R> std::string Write(const R& record) {
    // Fields takes a non-const reference because the reader fills through it, so the writer hands
    // it a copy.
    R copy = record;
    json j = json::object();
    Fields(copy, [&j](const char* name, const auto& field) { j[name] = field; });
    return j.dump();
}

bool ReadInt(const json& v, int& out) {
    // The unsigned test comes first because is_number_integer is true for unsigned numbers too:
    // 18446744073709551615 read as int64_t would wrap to -1 and pass the range check.
    if (v.is_number_unsigned()) {
        auto u = v.get<uint64_t>();
        if (u > uint64_t(INT_MAX)) return false;
        out = static_cast<int>(u);
        return true;
    }
    // A number written with a fraction, such as 1.0, is a float to the parser and is refused.
    if (!v.is_number_integer()) return false;
    auto i = v.get<int64_t>();
    if (i < INT_MIN || i > INT_MAX) return false;
    out = static_cast<int>(i);
    return true;
}

bool ReadField(const json& v, int& out) { return ReadInt(v, out); }
bool ReadField(const json& v, std::vector<int>& out) {
    if (!v.is_array()) return false;
    // Filled apart from out, so a bad element leaves the target as it was.
    std::vector<int> list;
    list.reserve(v.size());
    for (const json& e : v) {
        int n = 0;
        if (!ReadInt(e, n)) return false;
        list.push_back(n);
    }
    out = std::move(list);
    return true;
}
const char* KindOf(const int&) { return "a whole number"; }
const char* KindOf(const std::vector<int>&) { return "a list of whole numbers"; }

template <typename R> bool Read(std::string_view stored, R& out, std::string& why) {
    std::string plain;
    if (!SaveSlot::DecryptText(stored, plain, why)) return false;
    size_t offset = 0;
    // The depth is measured before parsing, so the parser does not have to build a structure
    // deeper than the limit.
    if (!JsonNesting::Within(plain, JsonNesting::kMaxDepth, offset)) {
        why = fmt::format("the decrypted JSON is nested deeper than {} levels", JsonNesting::kMaxDepth);
        return false;
    }
    json j;
    try {
        j = json::parse(plain);
    } catch (const json::exception& e) {
        why = fmt::format("the decrypted text is not JSON ({})", e.what());
        return false;
    }
    if (!j.is_object()) {
        why = "the decrypted JSON is not an object";
        return false;
    }
    // A fresh record takes the fields, and out is replaced only after the last one was read; a
    // failure halfway changes nothing for the caller.
    R record;
    bool ok = true;
    Fields(record, [&](const char* name, auto& field) {
        // Fields goes on through the remaining names after a failure; this keeps why at the first
        // one.
        if (!ok) return;
        auto it = j.find(name);
        if (it == j.end()) {
            why = fmt::format("field \"{}\" is missing", name);
            ok = false;
        } else if (!ReadField(*it, field)) {
            why = fmt::format("field \"{}\" is not {}", name, KindOf(field));
            ok = false;
        }
    });
    if (ok) out = std::move(record);
    return ok;
}
} // namespace

std::string SaveSlot::EncryptText(std::string_view plain) {
    std::vector<uint8_t> cipher;
    Aes256CbcEncrypt(plain, SavePassphrase(), cipher);
    return Base64Encode(cipher);
}

bool SaveSlot::DecryptText(std::string_view stored, std::string& plain, std::string& why) {
    std::vector<uint8_t> cipher;
    if (!Base64Decode(stored, cipher)) {
        why = "the text is not Base64";
        return false;
    }
    // A wrong passphrase can by chance still leave valid padding; this then returns true with
    // meaningless text, and it is left to the JSON checks in Read to refuse it.
    if (!Aes256CbcDecrypt(cipher, SavePassphrase(), plain)) {
        why = "the text does not decrypt (not whole blocks or bad padding: damaged, or another passphrase)";
        return false;
    }
    return true;
}

std::string SaveSlot::ToJson(const UserData& r) { return Write(r); }
std::string SaveSlot::ToJson(const UserItemData& r) { return Write(r); }
std::string SaveSlot::ToJson(const UserBaseItemData& r) { return Write(r); }
std::string SaveSlot::ToJson(const UserRewardStepData& r) { return Write(r); }

std::string SaveSlot::Encode(const UserData& r) { return EncryptText(Write(r)); }
std::string SaveSlot::Encode(const UserItemData& r) { return EncryptText(Write(r)); }
std::string SaveSlot::Encode(const UserBaseItemData& r) { return EncryptText(Write(r)); }
std::string SaveSlot::Encode(const UserRewardStepData& r) { return EncryptText(Write(r)); }

bool SaveSlot::Decode(std::string_view s, UserData& out, std::string& why) { return Read(s, out, why); }
bool SaveSlot::Decode(std::string_view s, UserItemData& out, std::string& why) { return Read(s, out, why); }
bool SaveSlot::Decode(std::string_view s, UserBaseItemData& out, std::string& why) { return Read(s, out, why); }
bool SaveSlot::Decode(std::string_view s, UserRewardStepData& out, std::string& why) { return Read(s, out, why); }
