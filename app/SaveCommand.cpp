/*
 * Carries out the `save` commands: results go to standard output, problems to standard error, and
 * the returned int becomes the exit status. The commands that take a store work on one the caller
 * has opened and will close; Set and Delete report success only once Save has returned true.
 * Encode and Decode need no store and work on the given text alone. Dump and Encode share the slot
 * helpers, which tell whether a text really holds a save record.
 */
#include "app/SaveCommand.h"

#include "data/SaveSlot.h"
#include "engine/store/SettingsStore.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

namespace SaveCommand {

// Walks the entries because the stored kind decides the print format. Text comes out as stored, so
// a save slot stays encrypted here, unlike in Dump.
int Get(SettingsStore& store, const std::string& key) {
    for (auto& e : store.All()) {
        if (e.key != key) continue;
        if (e.kind == SettingsStore::Entry::Kind::Int) std::printf("%lld\n", e.i);
        else if (e.kind == SettingsStore::Entry::Kind::Float) std::printf("%g\n", e.f);
        else std::printf("%s\n", e.text.c_str());
        return 0;
    }
    std::fprintf(stderr, "no key '%s'\n", key.c_str());
    return 1;
}

// The value is checked before the store is touched, and a bad one returns 2. Without asInt even
// "12" is stored as text.
int Set(SettingsStore& store, const std::string& key, const std::string& value, bool asInt) {
    if (asInt) {
        // The game reads its numbers as 32-bit ints; anything wider would come back changed.
        errno = 0;
        char* end = nullptr;
        long long v = std::strtoll(value.c_str(), &end, 10);
        // strtoll stops at the first character it cannot use, so "12x" leaves end at the x. It
        // also skips leading spaces, so " 12" needs the isspace test, and empty text needs its
        // own.
        if (value.empty() || !end || *end != '\0' || std::isspace(static_cast<unsigned char>(value[0]))) {
            std::fprintf(stderr, "'%s' is not a whole number\n", value.c_str());
            return 2;
        }
        // ERANGE marks numbers too wide even for long long; the bounds then refuse 2147483648 but
        // let 2147483647 through.
        if (errno == ERANGE || v < INT_MIN || v > INT_MAX) {
            std::fprintf(stderr, "%s is out of range: a whole number from %d to %d is stored\n", value.c_str(), INT_MIN,
                         INT_MAX);
            return 2;
        }
        store.SetInt(key, static_cast<int>(v));
    } else {
        store.SetString(key, value);
    }
    if (!store.Save()) {
        std::fprintf(stderr, "could not write '%s': the store did not take it (see the error above); nothing changed\n",
                     key.c_str());
        return 1;
    }
    return 0;
}

int Delete(SettingsStore& store, const std::string& key) {
    if (!store.HasKey(key)) {
        std::fprintf(stderr, "no key '%s'\n", key.c_str());
        return 1;
    }
    store.DeleteKey(key);
    if (!store.Save()) {
        std::fprintf(stderr, "could not delete '%s': the store did not take it (see the error above)\n", key.c_str());
        return 1;
    }
    return 0;
}

namespace {
// Which record a slot key holds; false for every other key.
bool DecodeSlot(const std::string& key, const std::string& text, std::string& why) {
    // The record is thrown away; only whether the text decodes as that type counts.
    if (key == "GameData") { UserData r; return SaveSlot::Decode(text, r, why); }
    if (key == "GameItemData") { UserItemData r; return SaveSlot::Decode(text, r, why); }
    if (key == "GameBaseItemData") { UserBaseItemData r; return SaveSlot::Decode(text, r, why); }
    if (key == "GameRewardData") { UserRewardStepData r; return SaveSlot::Decode(text, r, why); }
    return false;
}

// The same four keys stand in DecodeSlot and MatchesSomeSlot, so a new slot must be added to all
// three. A key missing only from DecodeSlot would be dumped as damaged.
bool IsSlotKey(const std::string& key) {
    return key == "GameData" || key == "GameItemData" || key == "GameBaseItemData" || key == "GameRewardData";
}

// Encode is given no key, so the text is tried as each record until one fits.
bool MatchesSomeSlot(const std::string& stored) {
    std::string why;
    for (const char* key : {"GameData", "GameItemData", "GameBaseItemData", "GameRewardData"})
        if (DecodeSlot(key, stored, why)) return true;
    return false;
}
} // namespace

int Dump(SettingsStore& store) {
    for (auto& e : store.All()) {
        if (e.kind == SettingsStore::Entry::Kind::Int) {
            std::printf("%s = %lld\n", e.key.c_str(), e.i);
        } else if (e.kind == SettingsStore::Entry::Kind::Float) {
            std::printf("%s = %g\n", e.key.c_str(), e.f);
        } else if (IsSlotKey(e.key) && !e.text.empty()) {
            std::string plain, why;
            // Two checks, two kinds of damage: text that does not decrypt is shown as stored,
            // while text that decrypts but is no valid record is shown in plain. Neither changes
            // the exit status.
            if (!SaveSlot::DecryptText(e.text, plain, why)) {
                std::printf("%s = \"%s\"  (damaged: %s)\n", e.key.c_str(), e.text.c_str(), why.c_str());
            } else if (!DecodeSlot(e.key, e.text, why)) {
                std::printf("%s = %s  (damaged: %s)\n", e.key.c_str(), plain.c_str(), why.c_str());
            } else {
                std::printf("%s = %s\n", e.key.c_str(), plain.c_str());
            }
        } else {
            std::printf("%s = \"%s\"\n", e.key.c_str(), e.text.c_str());
        }
    }
    return 0;
}

int Encode(const std::string& slotJson) {
    std::string stored = SaveSlot::EncryptText(slotJson);
    std::printf("%s\n", stored.c_str());
    if (!MatchesSomeSlot(stored))
        std::fprintf(stderr, "warning: this is not the JSON of any save slot; the game would set it aside as damaged\n");
    return 0;
}

// Only decrypts; the plain text is not checked against any save record.
int Decode(const std::string& text) {
    std::string plain, why;
    if (!SaveSlot::DecryptText(text, plain, why)) {
        std::fprintf(stderr, "cannot decode: %s\n", why.c_str());
        return 1;
    }
    std::printf("%s\n", plain.c_str());
    return 0;
}

} // namespace SaveCommand
