#pragma once
// The start-up handshake: tables first, then the managers' load steps in a fixed order,
// then the string table and GameManager::InitGame.
#include "core/SceneSingleton.h"
#include "engine/resources/TypeRegistry.h"

#include <functional>
#include <vector>

class LoadingManager : public SceneSingleton<LoadingManager> {
public:
    void Start() override;
    void LoadManager();
    void LoadComplete();

    int loadCount = 0;
    std::vector<std::function<void(std::function<void()>)>> loadList;

    static void Reflect(TypeBuilder<LoadingManager>&) {}
};
