#pragma once
// The input phase of the frame: platform events become touches, keys and window requests,
// then Input's view for the frame is built (Input::Update). It runs first of all systems.
//
// From SDL: quit and window close ask the application to quit; a resize goes to the render
// module; the left mouse button is finger 0 (SDL's mouse events made from touches are
// ignored, the touches themselves are used); SDL touch events are further fingers (their
// normalised positions are scaled to the screen); keys are mapped to KeyCode (the Android
// back key is Escape) and auto-repeat is ignored. Going to the background, being minimised,
// hidden or losing focus saves the settings store (SettingsStore::Save, its checkpoint).
#include "engine/scene/Scene.h"

#include <unordered_map>

union SDL_Event;

class InputSystem : public SceneSystem {
public:
    static InputSystem& Instance();
    // Joins the scene (once); called by everything that queues input.
    static void EnsureRegistered();

    void OnInput() override;
    int Order() const override { return -1000; }

    // One platform event (exposed for tests that feed SDL events).
    void Handle(const SDL_Event& e);

private:
    InputSystem() = default;
    std::unordered_map<long long, int> fingers_; // SDL finger id -> our finger id
    bool mouseDown_ = false;
};
