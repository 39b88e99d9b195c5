#pragma once
// What the four mode-unlock popups share: opening a next mode for a rewarded ad, going to
// play a mode that was unlocked for free, and closing back to the result buttons. The
// popups differ only in the mode they name (the princess ones serve the step from mode 2
// to mode 4).
//
// Each grant is written before the screen moves on: the event, the 200 gold and the unlock
// key are in the store before the lobby opens.
class GameObject;

class ModeUnlockFlow {
public:
    // The next mode after `mode`: m + 1, except after mode 2, which leads to mode 4.
    static int NextMode(int mode) { return mode == 2 ? 4 : mode + 1; }

    // Reward of the "mission_mfzs" ad: mode `n` is unlocked (with its gold and event) and
    // the stage is left for the lobby, which starts mode `n`.
    static void UnlockByAd(int n, int gold);
    // Mode `n` is already unlocked: leave for the lobby, which starts it.
    static void GoPlay(int n);
    // Back to the result buttons; hides `popup`.
    static void Close(GameObject* popup);
};
