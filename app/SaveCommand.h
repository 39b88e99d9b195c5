#pragma once
// `fistline save ...`: reading and writing the settings store of a data folder.
#include <string>

class SettingsStore;

namespace SaveCommand {
int Get(SettingsStore& store, const std::string& key);
int Set(SettingsStore& store, const std::string& key, const std::string& value, bool asInt);
int Delete(SettingsStore& store, const std::string& key);
// Every key; the save slots shown decrypted.
int Dump(SettingsStore& store);
// Slot JSON to stored text and back, with the configured passphrase.
int Encode(const std::string& slotJson);
int Decode(const std::string& text);
} // namespace SaveCommand
