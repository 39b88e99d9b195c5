#pragma once
// The publisher SDK's tool manager: leaving the app the way the channel wants it.
class QvToolManager {
public:
    void ExitApplication();
};
