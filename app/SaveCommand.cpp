#include "app/SaveCommand.h"

#include "engine/store/SettingsStore.h"

#include <cstdio>

namespace SaveCommand {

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

int Set(SettingsStore& store, const std::string& key, const std::string& value, bool asInt) {
    if (asInt) {
        char* end = nullptr;
        long v = std::strtol(value.c_str(), &end, 10);
        if (!end || *end != '\0' || value.empty()) {
            std::fprintf(stderr, "'%s' is not a whole number\n", value.c_str());
            return 2;
        }
        store.SetInt(key, static_cast<int>(v));
    } else {
        store.SetString(key, value);
    }
    store.Save();
    return 0;
}

int Delete(SettingsStore& store, const std::string& key) {
    if (!store.HasKey(key)) {
        std::fprintf(stderr, "no key '%s'\n", key.c_str());
        return 1;
    }
    store.DeleteKey(key);
    store.Save();
    return 0;
}

int Dump(SettingsStore& store) {
    for (auto& e : store.All()) {
        if (e.kind == SettingsStore::Entry::Kind::Int) std::printf("%s = %lld\n", e.key.c_str(), e.i);
        else if (e.kind == SettingsStore::Entry::Kind::Float) std::printf("%s = %g\n", e.key.c_str(), e.f);
        else std::printf("%s = \"%s\"\n", e.key.c_str(), e.text.c_str());
    }
    return 0;
}

int Encode(const std::string&) {
    std::fprintf(stderr, "save slots are not available in this build\n");
    return 2;
}

int Decode(const std::string&) {
    std::fprintf(stderr, "save slots are not available in this build\n");
    return 2;
}

} // namespace SaveCommand
