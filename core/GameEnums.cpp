/*
 * Holds the name tables of the shared enums and hands them to the type registry. Three of the
 * tables are named constants because EnumName reads them too, which keeps the registry and the
 * printed names in step. The other enums are registered from lists written in place.
 */
#include "core/GameEnums.h"

#include "engine/resources/TypeRegistry.h"

#include <array>

namespace {
using Names = std::vector<std::pair<std::string, int>>;

// Each number must equal the enumerator's value in the header; nothing checks this, so a change
// there has to be repeated here.
const Names kEffectType{{"PunchExplosion", 0}, {"MissileExplosion", 1}, {"BombExplosion", 2}, {"BloodExplosion", 3},
                        {"BloodDrip", 4},      {"ShieldExplosion", 5},  {"HeadExplosion", 6}, {"GloveExplosion", 7},
                        {"DieWater", 8}};
const Names kAdsType{{"None", 0}, {"RvAdsFail", 1}, {"InterAdsFail", 2}, {"RvSkipStage", 3}, {"RvBoxOpen", 4},
                     {"RvClearRewardGet", 5}, {"RvClearAddGold", 6}, {"InterClearNext", 7}, {"InterReplay", 8},
                     {"RvPunchGet", 9}, {"RvCharacterGet", 10}, {"InterExitStage", 11}, {"RvUnLockGameMode", 12},
                     {"RvUnLockGameModePopup", 13}, {"RvUnLockBasePopup", 14}, {"RvInviteCharacterPopup", 15},
                     {"RvDrillGet", 16}, {"RvBaseMainGet", 17}, {"RvSkipChallengeStage", 18},
                     {"RvUnLockChallengeMode", 19}, {"InterStageEnd", 20}, {"InterClearNextChallenge", 21}};
const Names kItemType{{"None", 0}, {"Gold", 1}, {"Ch", 2}, {"Punch", 3}, {"BaseSub", 4}};

// Searches in order and returns the first match, or "?" for a number that isn't listed. The
// pointer refers to text inside the table, so the caller must not free it, and it stays valid as
// long as the table does.
const char* NameIn(const Names& names, int v) {
    for (auto& [n, x] : names)
        if (x == v) return n.c_str();
    return "?";
}
} // namespace

// AdsType::InterClearNext becomes 7, and the entry with 7 gives back "InterClearNext". The tables
// are built during static initialisation, so another source file's static initialisers shouldn't
// rely on these calls.
const char* EnumName(AdsType v) { return NameIn(kAdsType, static_cast<int>(v)); }
const char* EnumName(EffectType v) { return NameIn(kEffectType, static_cast<int>(v)); }
const char* EnumName(ItemType v) { return NameIn(kItemType, static_cast<int>(v)); }

// Names such as "None" and "Punch" recur with different meanings: Punch is 1 in WeaponType but 3
// in ItemType. Each list therefore has to stay with its own enum.
void RegisterGameEnums() {
    auto& r = TypeRegistry::Get();
    r.AddEnum<EffectType>("EffectType", kEffectType);
    r.AddEnum<WeaponType>("WeaponType", {{"None", 0}, {"Punch", 1}, {"Drill", 2}, {"Glove", 3}, {"Hand", 4}});
    r.AddEnum<FacialType>("FacialType", {{"None", 0}, {"Smile", 1}, {"Angry", 2}, {"Die", 3}, {"Launch", 4}, {"Scare", 5},
                                         {"CryPrincess", 6}, {"SmilePrincess", 7}});
    // "Destory" is spelled as in the enumerator. The string is the registered name, so changing it
    // changes which text is recognised.
    r.AddEnum<SwitchType>("SwitchType", {{"None", 0}, {"Ani", 1}, {"Move", 2}, {"Destory", 3}, {"Bomb", 4},
                                         {"JointDisconnect", 5}, {"JointDisconnectSplit", 6}, {"RigBodyTypeDynamic", 7},
                                         {"RigBodyTypeKinematic", 8}, {"HingeUseMotor", 9}, {"HingeDisconnect", 10}});
    r.AddEnum<ShieldDirection>("ShieldDirection", {{"None", 0}, {"Right", 1}, {"Left", 2}});
    r.AddEnum<AdsType>("AdsType", kAdsType);
    // There is no None entry here, so a zero value means Ads rather than "not set".
    r.AddEnum<ErrorType>("ErrorType", {{"Ads", 0}, {"Internet", 1}, {"Gold", 2}, {"RestoreComplete", 3}});
    r.AddEnum<SoundType>("SoundType", {{"None", 0}, {"Button", 1}, {"DieEnemy", 2}, {"WeaponDrill", 3}, {"Win", 4},
                                       {"Fail", 5}, {"Rolling", 6}});
    r.AddEnum<MotionType>("MotionType", {{"None", 0}, {"Idle", 1}, {"Scare", 2}, {"Dance", 3}});
    r.AddEnum<ItemType>("ItemType", kItemType);
    r.AddEnum<PriceType>("PriceType", {{"None", 0}, {"Gold", 1}, {"Ads", 2}});
    r.AddEnum<AniEndEventType>("AniEndEventType", {{"None", 0}, {"Remove", 1}, {"Off", 2}, {"Ani", 3}, {"StageLoading", 4},
                                                   {"ResultClear", 5}});
    r.AddEnum<ModeType>("ModeType", {{"None", 0}, {"Mode", 1}, {"InvenCh", 2}, {"InvenPunch", 3}, {"BaseRoom", 4}});
    r.AddEnum<BaseItemType>("BaseItemType", {{"None", 0}, {"Main", 1}, {"Sub", 2}, {"Punch", 3}});
    r.AddEnum<BaseCharacterState>("BaseCharacterState", {{"None", 0}, {"Idle", 1}, {"Walk", 2}});
    // Zero is a real choice here too: it stands for Text.
    r.AddEnum<LocalizeUITextType>("LocalizeUITextType", {{"Text", 0}, {"Text_Bubble", 1}});
}
