#pragma once
// Owner of the overlay screens (lobby, in-stage screen, home base, loading screen) and the
// switches between them.
#include "core/SceneSingleton.h"
#include "engine/resources/TypeRegistry.h"

class UIManager : public SceneSingleton<UIManager> {
public:
    void Load(std::function<void()> callback) override;
    void LoadUI();
    void SetPlay(bool isAdd);
    static void Reflect(TypeBuilder<UIManager>&) {}
};
