#pragma once
// The stored form of a save record: the record as JSON (one object, no white space, fields
// in declaration order), encrypted with AES-256-CBC, PKCS#7 padding and a zero IV under the
// save passphrase (SavePassphrase), in standard Base64. This must stay byte-identical to
// what earlier builds wrote, or existing saves stop reading.
//
// Reading is strict about the layout and lenient about extras: every field of the record
// must be present with its JSON type (a whole number in int range, or a list of them);
// fields the record does not know are ignored. Anything else is damage, reported in `why`
// so the caller can set the text aside before starting the slot afresh.
#include "data/UserDataRecords.h"

#include <string>
#include <string_view>

class SaveSlot {
public:
    static std::string Encode(const UserData& r);
    static std::string Encode(const UserItemData& r);
    static std::string Encode(const UserBaseItemData& r);
    static std::string Encode(const UserRewardStepData& r);

    static bool Decode(std::string_view stored, UserData& out, std::string& why);
    static bool Decode(std::string_view stored, UserItemData& out, std::string& why);
    static bool Decode(std::string_view stored, UserBaseItemData& out, std::string& why);
    static bool Decode(std::string_view stored, UserRewardStepData& out, std::string& why);

    // The JSON text alone, as written inside the cipher.
    static std::string ToJson(const UserData& r);
    static std::string ToJson(const UserItemData& r);
    static std::string ToJson(const UserBaseItemData& r);
    static std::string ToJson(const UserRewardStepData& r);

    // The cipher layer alone, for the save tool: any text in, stored text out, and back.
    static std::string EncryptText(std::string_view plain);
    static bool DecryptText(std::string_view stored, std::string& plain, std::string& why);
};
