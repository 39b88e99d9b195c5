#pragma once
// Sizes its own rectangle to what its content asks for (LayoutUtility: the layout group on
// the same object, or its text or picture), per axis: the min size, the preferred size, or
// left alone. A scroll list's content with a VerticalLayoutGroup and a PreferredSize vertical
// fit grows with its cells. Fitters run once a frame before the layout groups, deepest first.
//
// Fields: "horizontalFit", "verticalFit" ("Unconstrained", "MinSize", "PreferredSize").
#include "engine/scene/Behaviour.h"

template <typename C> class TypeBuilder;

enum class FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };

class ContentSizeFitter : public Behaviour {
public:
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    // Applies the fit now.
    void Fit();
    // The fitting pass over every enabled fitter, deepest first.
    static void RunFitters();

    void OnEnable() override;
    void OnDisable() override;
    static void Reflect(TypeBuilder<ContentSizeFitter>& t);
};
