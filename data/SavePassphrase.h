#pragma once
// The passphrase of the save slots: 32 ASCII characters, used as the AES-256 key bytes.
// It is a build setting, not source: the CMake cache entry FISTLINE_SAVE_PASSPHRASE,
// compiled into SavePassphrase.cpp alone. Every save ever written reads back only with
// the passphrase it was written with, so a shipped value never changes.
#include <string_view>

std::string_view SavePassphrase();
