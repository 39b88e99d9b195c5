#pragma once
// The device's haptics plug-in. On the desktop an impulse is counted and written to the
// service log.
class Haptics {
public:
    static void MediumImpact();
    static int impulseCount();
    static void ResetCount();
};
