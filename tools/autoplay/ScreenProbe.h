#pragma once
// What is on the screen, for the tools that play the game (the kill test, the monkey, the
// replay test): the buttons a finger would press, where they are, the launch joystick. All
// positions are screen pixels (origin bottom left), as Input takes them.
#include "engine/scene/Math.h"

#include <string>
#include <vector>

class Button;
class GameObject;

struct ScreenButton {
    Button* button = nullptr;
    std::string path;        // from the scene root: "Canvas/Safe/Play/ResultClear/Panel/Continue"
    Vector2 centre{0, 0};
};

class ScreenProbe {
public:
    // Buttons that are active, interactable, on the screen and the topmost thing at their
    // centre (a tap there reaches them), in scene order.
    static std::vector<ScreenButton> Buttons();
    // The first of `buttons` whose path ends with one of `names` (tried in order), or null.
    static const ScreenButton* Pick(const std::vector<ScreenButton>& buttons, const std::vector<std::string>& names);
    static bool CentreOf(GameObject* go, Vector2& screen);
    static std::string PathOf(const GameObject* go);
    static bool Active(const std::string& path);
    // The centre and radius of the launch joystick's ring, while it is shown.
    static bool Joystick(Vector2& centre, float& radius);
    // The buttons that end the game (the exit panel's "sure", the damaged-data screen's
    // quit): never pressed by the tools, nor the back key where it quits.
    static bool IsQuit(const std::string& path);
    static bool OverQuit(Vector2 screen);
    static bool BackKeyQuits();
};
