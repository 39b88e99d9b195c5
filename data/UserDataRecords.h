#pragma once
// The four saved records. Each is stored as one encrypted JSON object (see SaveSlot) whose
// fields appear in exactly this declaration order: existing saves are read by name, and
// the first-run slots must come out byte for byte as they always have. Keep the order.
#include <vector>

// Slot "GameData".
struct UserData {
    int playStage = 0;      // stage count from which old saves build mode-1 progress
    int lastClearStage = 0; // kept, unused
    int gold = 0;
    int allClear = 0;       // kept, unused
    int buyRemoveAds = 0;   // 1 after the remove-ads purchase
    int buyAllBundle = 0;   // 1 after the all-items bundle purchase
    bool operator==(const UserData&) const = default;
};

// Slot "GameItemData".
struct UserItemData {
    int equipChId = 1;
    int equipPunchId = 1;
    std::vector<int> chList;        // owned characters, in order of gain
    std::vector<int> punchList;     // owned punches
    std::vector<int> chNotiList;    // characters with a new-item badge
    std::vector<int> punchNotiList; // punches with a new-item badge
    bool operator==(const UserItemData&) const = default;
};

// Slot "GameBaseItemData".
struct UserBaseItemData {
    int lastVisitorId = 0;
    std::vector<int> mainObjectList; // home-base main objects owned (base item Index)
    std::vector<int> subObjectList;  // home-base sub objects owned
    std::vector<int> visitorList;    // visitors that have joined
    bool operator==(const UserBaseItemData&) const = default;
};

// Slot "GameRewardData": the reward bar.
struct UserRewardStepData {
    int index = 1;                           // kept, unused
    int currentStep = 0;                     // steps on the bar for the current item
    std::vector<int> chMaxStepList;          // completed on the bar, not owned yet
    std::vector<int> punchMaxStepList;
    std::vector<int> chUnLockRewardList;     // awarded in this cycle, owned or not
    std::vector<int> punchUnLockRewardList;
    std::vector<int> baseSubItemRewardList;
    bool operator==(const UserRewardStepData&) const = default;
};
