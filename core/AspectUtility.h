#pragma once
// Compares the screen's shape with the layout's (x : y, the portrait frame the stages and
// screens are laid out in) when it is created, and keeps the
// inset the side walls of a stage use on screens wider than the layout. The viewport
// rectangle is only computed and stored, never applied to the camera; a black background
// camera drawing nothing sits behind every other one when the shapes differ. The layout's
// ratio becomes every camera's minimum aspect, so a taller screen shows the layout's full width.
#include "engine/resources/TypeRegistry.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class Camera;

class AspectUtility : public Behaviour {
public:
    void Awake() override;
    // The computation, on a given screen size (Awake uses the real one).
    void Fit(int screenWidth, int screenHeight);

    int x = 9;
    int y = 16;

    static float wantedAspectRatio;
    static float currentAspectRatio;
    static Ref<Camera> cam;
    static Ref<Camera> backgroundCam;
    static float RectX, RectY, RectW, RectH;
    static float Inset;

    static void Reflect(TypeBuilder<AspectUtility>& t);
};
