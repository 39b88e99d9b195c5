#pragma once
// The enumerations several parts of the game share. Their numbers are fixed: several are
// stored in saves and tables or compared as numbers.

enum class EffectType { PunchExplosion = 0, MissileExplosion = 1, BombExplosion = 2, BloodExplosion = 3, BloodDrip = 4,
                        ShieldExplosion = 5, HeadExplosion = 6, GloveExplosion = 7, DieWater = 8 };

enum class WeaponType { None = 0, Punch = 1, Drill = 2, Glove = 3, Hand = 4 };

enum class FacialType { None = 0, Smile = 1, Angry = 2, Die = 3, Launch = 4, Scare = 5, CryPrincess = 6, SmilePrincess = 7 };

enum class SwitchType { None = 0, Ani = 1, Move = 2, Destory = 3, Bomb = 4, JointDisconnect = 5, JointDisconnectSplit = 6,
                        RigBodyTypeDynamic = 7, RigBodyTypeKinematic = 8, HingeUseMotor = 9, HingeDisconnect = 10 };

enum class ShieldDirection { None = 0, Right = 1, Left = 2 };

enum class AdsType { None = 0, RvAdsFail = 1, InterAdsFail = 2, RvSkipStage = 3, RvBoxOpen = 4, RvClearRewardGet = 5,
                     RvClearAddGold = 6, InterClearNext = 7, InterReplay = 8, RvPunchGet = 9, RvCharacterGet = 10,
                     InterExitStage = 11, RvUnLockGameMode = 12, RvUnLockGameModePopup = 13, RvUnLockBasePopup = 14,
                     RvInviteCharacterPopup = 15, RvDrillGet = 16, RvBaseMainGet = 17, RvSkipChallengeStage = 18,
                     RvUnLockChallengeMode = 19, InterStageEnd = 20, InterClearNextChallenge = 21 };

enum class ErrorType { Ads = 0, Internet = 1, Gold = 2, RestoreComplete = 3 };

enum class SoundType { None = 0, Button = 1, DieEnemy = 2, WeaponDrill = 3, Win = 4, Fail = 5, Rolling = 6 };

enum class MotionType { None = 0, Idle = 1, Scare = 2, Dance = 3 };

enum class ItemType { None = 0, Gold = 1, Ch = 2, Punch = 3, BaseSub = 4 };

enum class PriceType { None = 0, Gold = 1, Ads = 2 };

enum class AniEndEventType { None = 0, Remove = 1, Off = 2, Ani = 3, StageLoading = 4, ResultClear = 5 };

enum class ModeType { None = 0, Mode = 1, InvenCh = 2, InvenPunch = 3, BaseRoom = 4 };

enum class BaseItemType { None = 0, Main = 1, Sub = 2, Punch = 3 };

enum class BaseCharacterState { None = 0, Idle = 1, Walk = 2 };

enum class LocalizeUITextType { Text = 0, Text_Bubble = 1 };

// The name of an enum value as files and analytics write it ("InterClearNext").
const char* EnumName(AdsType v);
const char* EnumName(EffectType v);
const char* EnumName(ItemType v);

// Registers every enum above by name with the type registry (files may use names or numbers).
void RegisterGameEnums();
