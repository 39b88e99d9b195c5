/*
 * Supplies the save key as a view of a string literal, valid for the whole run.
 */
#include "data/SavePassphrase.h"

#ifndef FISTLINE_SAVE_PASSPHRASE
#error "FISTLINE_SAVE_PASSPHRASE is set by the build (CMake cache entry of the same name)"
#endif

// 33 counts the literal's closing NUL.
static_assert(sizeof(FISTLINE_SAVE_PASSPHRASE) == 33, "the save passphrase is 32 characters (an AES-256 key)");

std::string_view SavePassphrase() { return FISTLINE_SAVE_PASSPHRASE; }
