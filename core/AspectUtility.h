#pragma once
// Compares the screen's shape with the game's portrait frame (x : y, 9:16: the stages and
// screens are built for it) when it is created, and keeps the inset the side walls of a stage
// use on screens wider than that frame. The viewport rectangle is only computed and stored,
// never applied to the camera; a black background camera drawing nothing sits behind every
// other one when the shapes differ. The frame's ratio becomes every camera's minimum aspect,
// so a taller screen still shows the frame's full width.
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
