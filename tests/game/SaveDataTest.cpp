// The save slots and the load: the exact stored form, a fresh install's keys and records,
// the migration of old saves, the fix-ups made at every load, the progress strings, and
// what happens to damaged data (kept aside, never lost, never spreading to good slots).
#include "DataFixture.h"

#include "data/SaveSlot.h"
#include "engine/codec/Aes256Cbc.h"
#include "engine/codec/Base64.h"
#include "engine/resources/Resources.h"

namespace {
using data_test::DataFixture;

// Field order, spacing and number style all matter here, because the encrypted text below is
// compared character by character. The JSON has 90 characters; filled up to whole 16-byte blocks
// that is 96 bytes, which take 128 characters in Base64.
constexpr const char* kFreshGameDataJson =
    "{\"playStage\":0,\"lastClearStage\":0,\"gold\":0,\"allClear\":0,\"buyRemoveAds\":0,\"buyAllBundle\":0}";
// Comparing against a fixed text works because the same record encodes to the same text each time.
// A change of passphrase, padding, field order or JSON layout shows up here first, before it can
// make players' existing saves unreadable.
constexpr const char* kFreshGameDataStored =
    "5DnN9+ZM+CxEx96NwWmxlqBs30KnSjddKHcrcMmdRaEWWzMrUKlgMjYcI6bMP/UEgYBerTCyxJZD9zcSzhqZJKIJUc1C1NVCVX3YQxTlgb+Qj+s6jebnwUF+hvql5Not";

// Decrypts a stored slot so that a test can compare readable JSON. A failed decryption is recorded
// with its reason but does not end the calling test, which goes on to compare whatever text came
// back.
std::string Plain(const std::string& stored) {
    std::string plain, why;
    EXPECT_TRUE(SaveSlot::DecryptText(stored, plain, why)) << why;
    return plain;
}

// Returns the key names in the order the store lists them. FreshInstall compares the result with
// an alphabetical list, so it checks that order as well as the names.
std::vector<std::string> Keys() {
    std::vector<std::string> keys;
    for (const auto& e : SettingsStore::Main().All()) keys.push_back(e.key);
    return keys;
}

// The tests of this class need a store and a user data manager, which the fixture supplies through
// Store(), Start() and Restart(). The SaveSlotTest cases call the codec directly and need neither.
class SaveDataTest : public DataFixture {};

// Pins both directions: what is written today must equal the fixed text, and the fixed text must
// still decrypt. A change made to encoding and decoding together would pass a plain round trip but
// fail here.
TEST(SaveSlotTest, FreshGameDataIsStoredExactlyAsEarlierBuildsWroteIt) {
    EXPECT_EQ(SaveSlot::ToJson(UserData{}), kFreshGameDataJson);
    EXPECT_EQ(SaveSlot::Encode(UserData{}), kFreshGameDataStored);
    std::string plain, why;
    ASSERT_TRUE(SaveSlot::DecryptText(kFreshGameDataStored, plain, why));
    EXPECT_EQ(plain, kFreshGameDataJson);
}

TEST(SaveSlotTest, RecordsRoundTripWithTheirFieldsInDeclarationOrder) {
    // The two fields set to lists cover an unsorted order and a negative number, and both must
    // come back as given. equipPunchId is left alone on purpose and shows its default of 1 in the
    // JSON.
    UserItemData items;
    items.equipChId = 3;
    items.chList = {1, 3, 2};
    items.punchNotiList = {-4};
    EXPECT_EQ(SaveSlot::ToJson(items),
              "{\"equipChId\":3,\"equipPunchId\":1,\"chList\":[1,3,2],\"punchList\":[],\"chNotiList\":[],\"punchNotiList\":[-4]}");
    UserItemData back;
    std::string why;
    ASSERT_TRUE(SaveSlot::Decode(SaveSlot::Encode(items), back, why)) << why;
    EXPECT_EQ(back, items);

    EXPECT_EQ(SaveSlot::ToJson(UserBaseItemData{}), "{\"lastVisitorId\":0,\"mainObjectList\":[],\"subObjectList\":[],\"visitorList\":[]}");
    // The reward record's index starts at 1, not 0, so a record filled with zeros would not equal
    // a fresh one.
    EXPECT_EQ(SaveSlot::ToJson(UserRewardStepData{}),
              "{\"index\":1,\"currentStep\":0,\"chMaxStepList\":[],\"punchMaxStepList\":[],\"chUnLockRewardList\":[],"
              "\"punchUnLockRewardList\":[],\"baseSubItemRewardList\":[]}");
}

TEST(SaveSlotTest, ExtraFieldsAreIgnoredAndFieldOrderDoesNotMatter) {
    UserData d;
    std::string why;
    // EncryptText takes raw JSON, which lets the test build a slot that Encode would not write.
    // Here gold comes before playStage and an unknown list follows, as in a save from a build with
    // more fields; fields are found by name, so gold reads 7 and playStage 2.
    ASSERT_TRUE(SaveSlot::Decode(SaveSlot::EncryptText("{\"gold\":7,\"playStage\":2,\"lastClearStage\":0,\"allClear\":0,"
                                                       "\"buyRemoveAds\":1,\"buyAllBundle\":0,\"newField\":[1]}"),
                                 d, why))
        << why;
    EXPECT_EQ(d.gold, 7);
    EXPECT_EQ(d.playStage, 2);
    EXPECT_EQ(d.buyRemoveAds, 1);
}

// The cases follow the decoding steps in order: Base64, decryption, JSON, object, then the single
// fields. Each must fail at its own step, and the reason shows which one refused it.
TEST(SaveSlotTest, DamageIsRefusedWithAReason) {
    // The same valid JSON under a different passphrase is still good Base64 and whole cipher
    // blocks, so the passphrase is the one thing left that can make this case fail.
    std::vector<uint8_t> foreign;
    Aes256CbcEncrypt(kFreshGameDataJson, "another passphrase of 32 chars!!", foreign);
    // Some values sit just past a limit. Four Base64 characters give 3 bytes, less than one
    // 16-byte block. 4294967296 is 2^32, which would become 0 if cut to 32 bits. 1e309 is above
    // the largest double, about 1.8e308, so the parser itself rejects it. The slot with two of its
    // six fields reports lastClearStage, the first missing one in declaration order. The 100,000
    // nested brackets must stop at the limit of 256 levels instead of being followed to the end.
    struct Case {
        const char* what;
        std::string stored;
        const char* reason;
    } cases[] = {
        {"not Base64", "not base64!", "not Base64"},
        {"not whole blocks", "QUJD", "does not decrypt"},
        {"another passphrase", Base64Encode(foreign), "does not decrypt"},
        {"not JSON", SaveSlot::EncryptText("{\"playStage\":"), "not JSON"},
        {"not an object", SaveSlot::EncryptText("[0,0,0]"), "not an object"},
        {"a field missing", SaveSlot::EncryptText("{\"playStage\":0,\"gold\":5}"), "field \"lastClearStage\" is missing"},
        {"a field of another type",
         SaveSlot::EncryptText("{\"playStage\":\"1\",\"lastClearStage\":0,\"gold\":0,\"allClear\":0,\"buyRemoveAds\":0,\"buyAllBundle\":0}"),
         "field \"playStage\" is not a whole number"},
        {"a number beyond int",
         SaveSlot::EncryptText("{\"playStage\":0,\"lastClearStage\":0,\"gold\":4294967296,\"allClear\":0,\"buyRemoveAds\":0,\"buyAllBundle\":0}"),
         "field \"gold\" is not a whole number"},
        {"a fraction", SaveSlot::EncryptText("{\"playStage\":0,\"lastClearStage\":0,\"gold\":1.5,\"allClear\":0,\"buyRemoveAds\":0,\"buyAllBundle\":0}"),
         "field \"gold\" is not a whole number"},
        {"a number too big for a double",
         SaveSlot::EncryptText("{\"playStage\":0,\"lastClearStage\":0,\"gold\":1e309,\"allClear\":0,\"buyRemoveAds\":0,\"buyAllBundle\":0}"),
         "not JSON"},
        {"nested 100,000 deep", SaveSlot::EncryptText("{\"gold\":" + std::string(100000, '[') + std::string(100000, ']') + "}"),
         "nested deeper than 256 levels"},
    };
    for (const auto& c : cases) {
        UserData d;
        // 99 differs from the default 0, so a decoder that cleared the record before it failed
        // would be noticed below.
        d.gold = 99;
        std::string why;
        EXPECT_FALSE(SaveSlot::Decode(c.stored, d, why)) << c.what;
        // The reason is searched for as a part of the message, so the wording around it may change
        // without breaking the test.
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.what << ": " << why;
        EXPECT_EQ(d.gold, 99) << c.what << ": a refused slot leaves the record alone";
    }
    UserItemData items;
    std::string why;
    // One wrong element refuses the whole list: 1 is a number, but the text "2" after it is not
    // converted or skipped.
    EXPECT_FALSE(SaveSlot::Decode(SaveSlot::EncryptText("{\"equipChId\":1,\"equipPunchId\":1,\"chList\":[1,\"2\"],\"punchList\":[],"
                                                        "\"chNotiList\":[],\"punchNotiList\":[]}"),
                                  items, why));
    EXPECT_NE(why.find("field \"chList\" is not a list of whole numbers"), std::string::npos) << why;
}

// ---- the load -----------------------------------------------------------------------------

TEST_F(SaveDataTest, FreshInstall) {
    // The store is empty at this point, so the keys found afterwards were written by the first
    // load itself.
    UserDataManager* user = Start();
    // The exact list also catches a key that should not be there. Sound, Vibration, Rate and the
    // two experiment keys are absent, although the manager already reports values for them further
    // down: defaults live in memory until something saves them.
    EXPECT_EQ(Keys(), (std::vector<std::string>{"ChallengeModeInfo", "ChallengeModeNo", "ChallengeRewardTypeNo", "GameBaseItemData",
                                                "GameData", "GameItemData", "GameRewardData", "ModeInfoData", "UnLockMode_3"}));
    EXPECT_EQ(Store().GetString("GameData"), kFreshGameDataStored);
    EXPECT_EQ(Plain(Store().GetString("GameItemData")),
              "{\"equipChId\":1,\"equipPunchId\":1,\"chList\":[],\"punchList\":[],\"chNotiList\":[],\"punchNotiList\":[]}");
    EXPECT_EQ(Plain(Store().GetString("GameBaseItemData")), SaveSlot::ToJson(UserBaseItemData{}));
    EXPECT_EQ(Plain(Store().GetString("GameRewardData")), SaveSlot::ToJson(UserRewardStepData{}));
    // This flag marks the old stage count as already converted. It is set even on a fresh install,
    // so later starts do not run the conversion again.
    EXPECT_EQ(Store().GetInt("ModeInfoData", 0), 1);
    EXPECT_EQ(Store().GetInt("UnLockMode_3", 0), 1);
    EXPECT_FALSE(Store().HasKey("UnLockMode_4"));

    EXPECT_EQ(user->PlayStage(), 0);
    EXPECT_EQ(user->Gold(), 0);
    EXPECT_EQ(user->EquipChId(), 1);
    EXPECT_EQ(user->EquipPunchId(), 1);
    // No ModeInfo_1 key exists yet, and a mode without stored progress reads as stage 0.
    EXPECT_EQ(user->GetModeLastClearStageNo(1), 0);
    EXPECT_EQ(user->sound, 1);
    EXPECT_EQ(user->vibration, 1);
    EXPECT_EQ(user->rate, 0);
    // These are the values before SetPlayerConfig has run. With no key stored, that call can still
    // change them; the experiment tests below see RvStepTest_Case go from 2 to 0 or 1.
    EXPECT_EQ(user->RvTest_Case(), 1);
    EXPECT_EQ(user->RvStepTest_Case(), 2);
    EXPECT_EQ(user->GetDrillCount(), 2);
    EXPECT_EQ(user->GetLastPlayMode(), 1);
    EXPECT_FALSE(Log::CapturedContains("damaged"));
}

TEST_F(SaveDataTest, ASecondStartKeepsEverySlotAsItWas) {
    // Gold of 25 makes the save differ from a fresh one, so a restart that quietly wrote default
    // records would be caught.
    Start()->AddGold(25);
    // The snapshot is taken after the gold was added, so the restart is the only thing that can
    // cause a difference.
    auto before = Store().All();
    UserDataManager* user = Restart();
    EXPECT_EQ(user->Gold(), 25);
    auto after = Store().All();
    // The sizes must match before the loop, because it reads both lists with the same index.
    ASSERT_EQ(before.size(), after.size());
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(before[i].key, after[i].key);
        EXPECT_EQ(before[i].text, after[i].text) << before[i].key;
        EXPECT_EQ(before[i].i, after[i].i) << before[i].key;
    }
}

// An old save holds just a count of stages. With no ModeInfoData flag stored, the load turns
// playStage 12 into entries for stages 1 to 12 with 3 stars each, which makes 12 x 3 = 36 stars in
// total.
TEST_F(SaveDataTest, OldStageCountBecomesModeOneProgressOnce) {
    UserData old;
    old.playStage = 12;
    old.gold = 300;
    Store().SetString("GameData", SaveSlot::Encode(old));
    UserDataManager* user = Start();
    const std::string expected = "1:3&2:3&3:3&4:3&5:3&6:3&7:3&8:3&9:3&10:3&11:3&12:3&";
    EXPECT_EQ(Store().GetString("ModeInfo_1"), expected);
    EXPECT_EQ(user->GetModeLastClearStageNo(1), 12);
    EXPECT_EQ(user->GetModeAllRate(1), 36);
    EXPECT_EQ(user->Gold(), 300);
    EXPECT_EQ(Store().GetInt("ModeInfoData", 0), 1);

    // GameData still says playStage 12 after the first load, but the flag is now 1. The second
    // start must therefore neither add entries again nor change the string.
    user = Restart();
    EXPECT_EQ(Store().GetString("ModeInfo_1"), expected);
    EXPECT_EQ(user->GetModeLastClearStageNo(1), 12);
    EXPECT_EQ(user->ModeDataInfos().find(1)->size(), 12u);
}

// The old count of 2 stands for stages 1 and 2 at 3 stars. Stage 2 is already stored with 1 star
// and is raised to 3 in its place, stage 5 keeps its 2 stars, and the missing stage 1 is added at
// the end.
TEST_F(SaveDataTest, MigrationKeepsProgressThatIsAlreadyStored) {
    UserData old;
    old.playStage = 2;
    Store().SetString("GameData", SaveSlot::Encode(old));
    Store().SetString("ModeInfo_1", "2:1&5:2&");
    UserDataManager* user = Start();
    EXPECT_EQ(Store().GetString("ModeInfo_1"), "2:3&5:2&1:3&");
    // The last cleared stage is the highest number, not the last entry in the string, which is
    // stage 1 here.
    EXPECT_EQ(user->GetModeLastClearStageNo(1), 5);
}

TEST_F(SaveDataTest, ModeFourUnlocksOnceModeTwoHasStageFifteen) {
    // Reaching a stage number of 15 or more is what counts. "15:1&" just meets it, and stage 16
    // meets it even with 0 stars, while stage 14 does not with its full 3 stars.
    struct Case {
        const char* progress;
        bool unlocked;
    } cases[] = {{"15:1&", true}, {"3:3&16:0&", true}, {"14:3&", false}, {"", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.progress);
        Store().DeleteAll();
        // With the flag already set, the load skips the conversion of the old stage count and
        // ModeInfo_2 is the only progress present.
        Store().SetInt("ModeInfoData", 1);
        // For the empty case the key is left out altogether, so it stands for a player who has not
        // touched mode 2.
        if (*c.progress) Store().SetString("ModeInfo_2", c.progress);
        Restart();
        EXPECT_EQ(Store().HasKey("UnLockMode_4"), c.unlocked);
        // Mode 3 opens at the load in each case, whatever mode 2 holds.
        EXPECT_EQ(Store().GetInt("UnLockMode_3", 0), 1);
    }
}

TEST_F(SaveDataTest, ProgressStringsReadTheSameWithStrayAmpersands) {
    // An entry ends with "&", and the empty pieces that extra or missing ones create are skipped.
    // "&1:3&2:1&&" splits into an empty piece, "1:3", "2:1" and more empty pieces, so two stages
    // remain.
    const char* forms[] = {"1:3&2:1&", "1:3&2:1", "1:3&&2:1&", "&1:3&2:1&&"};
    for (const char* form : forms) {
        SCOPED_TRACE(form);
        Store().SetInt("ModeInfoData", 1);
        Store().SetString("ModeInfo_1", form);
        UserDataManager* user = Restart();
        const auto* stages = user->ModeDataInfos().find(1);
        // find returns a pointer that is null for an unknown mode, so the test must stop here
        // before it reads through it.
        ASSERT_NE(stages, nullptr);
        using Entries = std::vector<std::pair<int, int>>;
        EXPECT_EQ(Entries(stages->begin(), stages->end()), (Entries{{1, 3}, {2, 1}}));
        EXPECT_FALSE(Log::CapturedContains("damaged"));
    }
}

// The first value counts, not the better one: "1:1&1:3&" reads as 1 star for stage 1.
TEST_F(SaveDataTest, TheFirstEntryOfARepeatedStageWins) {
    Store().SetInt("ModeInfoData", 1);
    Store().SetString("ModeInfo_1", "1:1&1:3&");
    EXPECT_EQ(Start()->GetStageRate(1, 1), 1);
}

TEST_F(SaveDataTest, ProgressOfAModeOutsideTheStageTableIsNotLoaded) {
    Store().SetInt("ModeInfoData", 1);
    Store().SetString("ModeInfo_9", "1:3&2:3&");
    UserDataManager* user = Start();
    // The getter below answers 0 for a mode that was not loaded, so callers need no check of their
    // own; a direct find returns null.
    EXPECT_EQ(user->ModeDataInfos().find(9), nullptr);
    EXPECT_EQ(user->GetModeLastClearStageNo(9), 0);
    EXPECT_EQ(Store().GetString("ModeInfo_9"), "1:3&2:3&"); // left alone
}

// A returning player's stars for a mode the stage table does not list (a table that lost
// rows, an older build's mode) survive a clear recorded there: they are read first.
TEST_F(SaveDataTest, WritingAModeThatWasNotLoadedKeepsWhatIsStored) {
    Store().SetInt("ModeInfoData", 1);
    Store().SetString("ModeInfo_9", "1:3&2:3&3:2&");
    UserDataManager* user = Start();
    // The rating passed in is one lower than the stars stored. 2 raises stage 3 from "3:2" to
    // "3:3", and 0 adds stage 4 as "4:1". Stages 1 and 2 survive because the stored string is read
    // before it is written back.
    user->SaveModeInfo(9, 3, 2);
    user->SaveModeInfo(9, 4, 0);
    EXPECT_EQ(Store().GetString("ModeInfo_9"), "1:3&2:3&3:3&4:1&");
    EXPECT_EQ(user->GetModeLastClearStageNo(9), 4);
}

// A save operation before the load (a slot or the challenge progress) must not write the
// fresh in-memory record over the stored one.
TEST_F(SaveDataTest, NothingIsWrittenBeforeItIsLoaded) {
    // The tables are loaded by hand and Start() is not used, because the save calls below must
    // come before Load.
    WriteDefaultTables();
    ASSERT_EQ(LoadTables(), 1);
    UserData d;
    d.gold = 500;
    const std::string stored = SaveSlot::Encode(d);
    Store().SetString("GameData", stored);
    Store().SetString("ChallengeModeInfo", "1:1&2:-1&");
    Store().SetInt("ChallengeRewardTypeNo", 1);

    UserDataManager* user = UserDataManager::instance();
    // Each of these three calls would normally write its key. Before the load the manager holds
    // default records, so writing them would replace 500 gold with 10 and lose the challenge
    // progress.
    user->AddGold(10);
    user->SaveChallengeModeInfo(3, 1);
    user->SaveChallengGetRewad(1);
    EXPECT_EQ(Store().GetString("GameData"), stored);
    EXPECT_EQ(Store().GetString("ChallengeModeInfo"), "1:1&2:-1&");
    EXPECT_EQ(Store().GetInt("ChallengeRewardTypeNo"), 1);
    // A refused save is reported under its key, so a wrong order of calls can be found in the log.
    EXPECT_TRUE(Log::CapturedContains("\"GameData\" is saved before it was loaded"));

    user->Load(nullptr);
    // The 10 gold added before the load is gone, since the stored record replaces the one in
    // memory. From here on saving works, and the next 10 gives 510.
    EXPECT_EQ(user->Gold(), 500);
    user->AddGold(10);
    EXPECT_EQ(user->Gold(), 510);
}

// ---- damage -------------------------------------------------------------------------------

TEST_F(SaveDataTest, DamagedSlotsAreKeptAsideAndStartedAfresh) {
    // Each round damages one of the four slots and leaves the other three good, to show that a
    // failure stays within its own slot.
    const char* slots[] = {"GameData", "GameItemData", "GameBaseItemData", "GameRewardData"};
    for (const char* slot : slots) {
        SCOPED_TRACE(slot);
        // Clearing the store also removes the backup of the last round, and clearing the log keeps
        // an earlier message from satisfying this round's check.
        Store().DeleteAll();
        Log::ClearCaptured();
        // Good slots everywhere, then damage in one.
        UserData d;
        // Each record gets a value that differs from its default. If a good slot were reset along
        // with the damaged one, its text would change.
        d.gold = 777;
        UserItemData items;
        items.chList = {2, 3};
        UserBaseItemData base;
        base.visitorList = {1};
        UserRewardStepData reward;
        reward.currentStep = 2;
        Store().SetString("GameData", SaveSlot::Encode(d));
        Store().SetString("GameItemData", SaveSlot::Encode(items));
        Store().SetString("GameBaseItemData", SaveSlot::Encode(base));
        Store().SetString("GameRewardData", SaveSlot::Encode(reward));
        // The text is encrypted correctly but its JSON is cut off, so it passes Base64 and
        // decryption and fails at the parser.
        std::string broken = SaveSlot::EncryptText("{\"broken\":");
        Store().SetString(slot, broken);
        // Remembers the exact text of the three undamaged slots, to compare them after the
        // restart.
        std::map<std::string, std::string> good;
        for (const char* other : slots)
            if (std::string(other) != slot) good[other] = Store().GetString(other);

        UserDataManager* user = Restart();
        // The backup holds the damaged text unchanged, so whatever can still be read from it is
        // not lost.
        EXPECT_EQ(Store().GetString(std::string(slot) + ".damaged"), broken);
        EXPECT_TRUE(Log::CapturedContains(std::string("\"") + slot + "\" is damaged")) << "the error names the key";
        for (const auto& [key, text] : good) EXPECT_EQ(Store().GetString(key), text) << key << " was a good slot";

        std::string why;
        // A damaged record slot is written anew during the load. It must decode again and equal a
        // default record, not just be missing.
        std::string now = Store().GetString(slot);
        if (std::string(slot) == "GameData") {
            UserData r;
            ASSERT_TRUE(SaveSlot::Decode(now, r, why));
            EXPECT_EQ(r, UserData{});
        } else if (std::string(slot) == "GameItemData") {
            UserItemData r;
            ASSERT_TRUE(SaveSlot::Decode(now, r, why));
            EXPECT_EQ(r, UserItemData{});
            // The gold is also checked in the manager here: losing the item record must not affect
            // the game data in memory.
            EXPECT_EQ(user->Gold(), 777);
        } else if (std::string(slot) == "GameBaseItemData") {
            UserBaseItemData r;
            ASSERT_TRUE(SaveSlot::Decode(now, r, why));
            EXPECT_EQ(r, UserBaseItemData{});
        } else {
            UserRewardStepData r;
            ASSERT_TRUE(SaveSlot::Decode(now, r, why));
            EXPECT_EQ(r, UserRewardStepData{});
        }
    }
}

// After each load GameData is valid again, so every new text stands for a separate damage. The
// first backup takes the name ending in ".damaged"; the next ones find that name in use and get
// ".2" and ".3".
TEST_F(SaveDataTest, AnEarlierBackupIsNeverOverwritten) {
    Store().SetString("GameData", "first damage");
    Start();
    EXPECT_EQ(Store().GetString("GameData.damaged"), "first damage");
    Store().SetString("GameData", "second damage");
    Restart();
    Store().SetString("GameData", "third damage");
    Restart();
    EXPECT_EQ(Store().GetString("GameData.damaged"), "first damage");
    EXPECT_EQ(Store().GetString("GameData.damaged.2"), "second damage");
    EXPECT_EQ(Store().GetString("GameData.damaged.3"), "third damage");
    EXPECT_TRUE(Log::CapturedContains("not Base64"));
}

TEST_F(SaveDataTest, ANumberWhereASlotBelongsIsKeptAside) {
    // The key exists but holds a number where encrypted text is expected. The backup keeps the
    // type too: 12 is read back with GetInt, and the slot then gets a fresh record.
    Store().SetInt("GameData", 12);
    UserDataManager* user = Start();
    EXPECT_EQ(Store().GetInt("GameData.damaged", 0), 12);
    EXPECT_EQ(Store().GetString("GameData"), kFreshGameDataStored);
    EXPECT_EQ(user->Gold(), 0);
}

TEST_F(SaveDataTest, DamagedProgressStringsAreKeptAsideAndReadAsEmpty) {
    Store().SetInt("ModeInfoData", 1);
    // Stage 1 is readable, but one bad entry rejects the whole string, so its 3 stars go to the
    // backup too. In the challenge string below, "7" has no value after it, which counts as damage
    // in the same way.
    Store().SetString("ModeInfo_1", "1:3&2:x&");
    Store().SetString("ModeInfo_2", "1:2&");
    Store().SetInt("ChallengeRewardTypeNo", 2);
    Store().SetString("ChallengeModeInfo", "6:-1&7");
    UserDataManager* user = Start();
    EXPECT_EQ(Store().GetString("ModeInfo_1.damaged"), "1:3&2:x&");
    // Unlike a record slot, a damaged progress string is removed and not replaced by a default,
    // because a missing key already means no progress.
    EXPECT_FALSE(Store().HasKey("ModeInfo_1"));
    EXPECT_EQ(user->ModeDataInfos().find(1), nullptr);
    EXPECT_EQ(user->GetStageRate(2, 1), 2) << "the good mode is untouched";
    EXPECT_EQ(Store().GetString("ChallengeModeInfo.damaged"), "6:-1&7");
    EXPECT_TRUE(user->ChallengeModeDataInfos().empty());
    // The reward type has a key of its own and stays 2 when the challenge string next to it is set
    // aside.
    EXPECT_EQ(user->ChallengeRewardTypeNo(), 2);
    EXPECT_TRUE(Log::CapturedContains("\"ModeInfo_1\" is damaged"));
    EXPECT_TRUE(Log::CapturedContains("\"ChallengeModeInfo\" is damaged"));

    // Recording again starts the mode's string afresh; the backup stays.
    user->SaveModeInfo(1, 1, 0);
    // Nothing from the backup is merged back in. The string holds just the new clear, where rating
    // 0 is stored as 1 star.
    EXPECT_EQ(Store().GetString("ModeInfo_1"), "1:1&");
    EXPECT_EQ(Store().GetString("ModeInfo_1.damaged"), "1:3&2:x&");
}

// Numbers this game never writes (an edited save) are damage like any other: the string is
// kept aside and read as empty, and no later arithmetic sees them.
TEST_F(SaveDataTest, OutOfRangeProgressIsKeptAsideLikeOtherDamage) {
    struct Case {
        const char* key;
        const char* text;
    };
    // The accepted ranges are 1 to 10000 for a stage, 0 to 3 for stars, and -1 to 1 for a
    // challenge entry. The values here lie outside, several by just one step: stage 0 and 10001,
    // stars -1 and 4, challenge values -2 and 2.
    const Case damaged[] = {
        {"ModeInfo_1", "1:3&2147483647:3&"}, {"ModeInfo_1", "0:3&"},        {"ModeInfo_1", "-5:2&"},
        {"ModeInfo_1", "10001:1&"},          {"ModeInfo_1", "1:99&"},       {"ModeInfo_1", "1:-1&"},
        {"ModeInfo_1", "1:4&"},              {"ChallengeModeInfo", "6:2&"}, {"ChallengeModeInfo", "0:-1&"},
        {"ChallengeModeInfo", "6:-2&"},      {"ChallengeModeInfo", "2147483647:1&"},
    };
    for (const Case& c : damaged) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.text);
        Store().DeleteAll();
        Log::ClearCaptured();
        Store().SetInt("ModeInfoData", 1);
        // With a reward type already stored, the load does not create a challenge string of its
        // own, so the check below can expect that key to be gone. On a fresh install the load does
        // write it.
        Store().SetInt("ChallengeRewardTypeNo", 2);
        Store().SetString(c.key, c.text);
        UserDataManager* user = Restart();
        EXPECT_EQ(Store().GetString(std::string(c.key) + ".damaged"), c.text);
        EXPECT_FALSE(Store().HasKey(c.key));
        // These strings have the right form, so the message must name the range and not the
        // syntax.
        EXPECT_TRUE(Log::CapturedContains("out of range"));
        EXPECT_EQ(user->GetModeLastClearStageNo(1), 0);
        // In the first case "1:3" is valid on its own, yet the total is 0: the good entry is not
        // kept apart from the bad one.
        EXPECT_EQ(user->GetModeAllRate(1), 0);
        EXPECT_TRUE(user->ChallengeModeDataInfos().empty());
    }

    // The edges are ordinary progress.
    Store().DeleteAll();
    Log::ClearCaptured();
    Store().SetInt("ModeInfoData", 1);
    Store().SetInt("ChallengeRewardTypeNo", 2);
    // Both ends of the ranges at once: the highest stage with the most stars, and the lowest stage
    // with none. The total is 3 + 0 = 3, and the last cleared stage is 10000 although it is listed
    // first.
    Store().SetString("ModeInfo_1", "10000:3&1:0&");
    Store().SetString("ChallengeModeInfo", "1:-1&10000:1&");
    UserDataManager* user = Restart();
    EXPECT_FALSE(Log::CapturedContains("damaged"));
    EXPECT_EQ(user->GetModeLastClearStageNo(1), 10000);
    EXPECT_EQ(user->GetModeAllRate(1), 3);
    // Of the two entries, -1 and 1, one counts as cleared: an entry of -1 is present but adds
    // nothing to the count.
    EXPECT_EQ(user->ChallengeModeClearCount(), 1);
}

TEST_F(SaveDataTest, HugeOldStageCountIsBounded) {
    UserData old;
    // The conversion makes one entry per stage, and an entry takes at least 4 characters, as in
    // "1:3&". Without a bound this count would need 8 GB or more, so it stops at stage 10000 and
    // logs the number it found.
    old.playStage = 2000000000;
    Store().SetString("GameData", SaveSlot::Encode(old));
    UserDataManager* user = Start();
    EXPECT_EQ(user->GetModeLastClearStageNo(1), 10000);
    EXPECT_TRUE(Log::CapturedContains("playStage 2000000000 is beyond any stage count"));
}

// ---- settings and experiments ---------------------------------------------------------------

TEST_F(SaveDataTest, SoundVibrationAndRate) {
    UserDataManager* user = Start();
    user->SaveSound(false);
    user->SaveVibration(false);
    user->SaveRate(5);
    // The fallback of -1 tells a stored 0 from a missing key, which a fallback of 0 could not.
    EXPECT_EQ(Store().GetInt("Sound", -1), 0);
    EXPECT_EQ(Store().GetInt("Vibration", -1), 0);
    EXPECT_EQ(Store().GetInt("Rate", -1), 5);
    user = Restart();
    EXPECT_EQ(user->sound, 0);
    EXPECT_EQ(user->vibration, 0);
    EXPECT_EQ(user->rate, 5);
}

TEST_F(SaveDataTest, ExperimentVariantsAreChosenOncePerInstall) {
    std::vector<std::pair<std::string, std::string>> events;
    // The callback keeps a reference to the local list, so it must not be called after this test
    // has ended. at() throws if an event comes without its CaseType, so a missing parameter cannot
    // pass unnoticed.
    UserDataManager::analyticsEvent = [&](const std::string& e, const std::map<std::string, std::string>& p) {
        events.emplace_back(e, p.at("CaseType"));
    };
    UserDataManager::remoteConfigReader = [](PlayerConfig& c) {
        c.RvTest_Case = 0;
        c.RvStepTest_Case = 0;
    };
    UserDataManager* user = Start();
    user->SetPlayerConfig();
    // The two variants treat a remote 0 differently: RvTest_Case is lifted to 1, while
    // RvStepTest_Case keeps the 0 as a valid choice. The events carry the final values, not the
    // remote ones.
    EXPECT_EQ(user->RvTest_Case(), 1) << "a remote 0 becomes variant 1";
    EXPECT_EQ(user->RvStepTest_Case(), 0) << "taken unchanged";
    EXPECT_EQ(events, (std::vector<std::pair<std::string, std::string>>{{"RvTest_Case", "1"}, {"RvStepTest_Case", "0"}}));
    EXPECT_TRUE(Log::CapturedContains("HasKey RvTest_Case false"));
    EXPECT_TRUE(Log::CapturedContains("PlayerConfig LoadRemoteData RvStepTest_Case : 0"));

    events.clear();
    // 3 is neither the earlier choice of 1 nor the new remote value of 2, so the result shows
    // plainly that the stored value was used.
    Store().SetInt("RvTest_Case", 3);
    UserDataManager::remoteConfigReader = [](PlayerConfig& c) {
        c.RvTest_Case = 2;
        c.RvStepTest_Case = 2;
    };
    user = Restart();
    user->SetPlayerConfig();
    EXPECT_EQ(user->RvTest_Case(), 3);
    // A stored 0 counts as chosen. The decision rests on whether the key exists, so the remote 2
    // does not replace it, and no event is sent a second time.
    EXPECT_EQ(user->RvStepTest_Case(), 0);
    EXPECT_TRUE(events.empty());
}

TEST_F(SaveDataTest, WithoutARemoteReaderTheGivenValuesAreUsed) {
    UserDataManager* user = Start();
    user->SetPlayerConfig();
    EXPECT_EQ(user->RvTest_Case(), 1);
    // Before this call a fresh install reports 2, as FreshInstall shows. Without a reader the
    // value in the config is taken, and it is stored like a remote one.
    EXPECT_EQ(user->RvStepTest_Case(), 1);
    EXPECT_EQ(Store().GetInt("RvStepTest_Case", -1), 1);
}

// ---- the shipped game ------------------------------------------------------------------------

TEST_F(SaveDataTest, ShippedTablesAndAFreshSave) {
    // The data path must be changed before the tables are loaded. From here on the test checks the
    // game's real data files, so an edit to those tables can make it fail.
    Application::dataPath = Resources::DefaultRoot();
    ASSERT_EQ(LoadTables(), 1) << "the shipped tables load";
    TableManager* tables = TableManager::instance();
    // Mode 1 first, in groups 1, 2, ... of at least 10 stages; every stage's file is named
    // by its number in the mode.
    ASSERT_FALSE(tables->ModeNums().empty());
    EXPECT_EQ(tables->ModeNums().front(), 1);
    const int stages = tables->GetModeStageCount(1);
    EXPECT_GE(stages, 20);
    const std::vector<int> groups = tables->GetModeGroups(1);
    // The groups must be numbered from 1 without gaps: index 0 holds group 1, index 1 holds group
    // 2.
    for (size_t g = 0; g < groups.size(); ++g) {
        EXPECT_EQ(groups[g], static_cast<int>(g) + 1);
        EXPECT_GE(tables->GetModeGroupStageIndexs(1, groups[g]).size(), 6u);
    }
    // Stage numbers within mode 1 run from 1 to the stage count without a hole or a repeat.
    for (int n = 1; n <= stages; ++n) EXPECT_EQ(tables->ModeStageNo(1, n), n);
    EXPECT_EQ(tables->GetGroupBg(1, 1), "Group_01");
    ASSERT_NE(tables->GetChInfo(1), nullptr);
    EXPECT_EQ(tables->GetChInfo(1)->name, "Player_01");
    EXPECT_EQ(tables->GetChInfo(1)->getType, 1);
    EXPECT_GE(tables->ChInfoList().size(), 9u);
    EXPECT_GE(tables->PunchInfoList().size(), 4u);
    EXPECT_EQ(tables->PunchInfoList()[3].name, "Punch_04");
    EXPECT_GE(tables->VisitorInfoList().size(), 5u);
    for (int i = 1; i <= 6; ++i) {
        EXPECT_NE(tables->GetBaseItemInfo(BaseItemType::Main, i), nullptr) << i;
        EXPECT_NE(tables->GetBaseItemInfo(BaseItemType::Sub, i), nullptr) << i;
    }
    // Every reward-bar item names a row of its own table.
    for (const auto& r : tables->RewardInfoList()) {
        // A row that is neither a character nor a punch is looked up among the sub items. A new
        // item type would therefore need its own branch here.
        if (r.itemType == ItemType::Ch) EXPECT_NE(tables->GetChInfo(r.id), nullptr) << r.index;
        else if (r.itemType == ItemType::Punch) EXPECT_NE(tables->GetPunchInfo(r.id), nullptr) << r.index;
        else EXPECT_NE(tables->GetBaseItemInfo(BaseItemType::Sub, r.id), nullptr) << r.index;
    }

    int called = 0;
    UserDataManager* user = UserDataManager::instance();
    // The callback has run once by the time Load returns, so code after the call can rely on the
    // data being there.
    user->Load([&] { ++called; });
    EXPECT_EQ(called, 1);
    EXPECT_EQ(Store().GetString("GameData"), kFreshGameDataStored);
    EXPECT_EQ(user->GetUserData(), UserData{});
    EXPECT_EQ(user->GetUserItemData(), UserItemData{});
    EXPECT_EQ(user->GetUserBaseItemData(), UserBaseItemData{});
    EXPECT_EQ(user->GetUserRewardStepData(), UserRewardStepData{});
    EXPECT_EQ(user->GetModeLastClearStageNo(1), 0);
    EXPECT_EQ(user->PlayStage(), 0);
    EXPECT_EQ(Store().GetInt("UnLockMode_3", 0), 1);
    // Mode 4 stays closed because a fresh save has no progress in mode 2.
    EXPECT_FALSE(Store().HasKey("UnLockMode_4"));
    EXPECT_EQ(user->GetRewardIndex(), 1);
    EXPECT_TRUE(user->IsRemainVisitor());
    EXPECT_EQ(user->ChallengeRewardTypeNo(), 1);
    EXPECT_FALSE(Log::CapturedContains("start-up stops"));
    EXPECT_FALSE(Log::CapturedContains("damaged"));
}
} // namespace
