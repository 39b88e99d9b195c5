#pragma once
// The design tables, read once at start-up.
#include "core/SceneSingleton.h"
#include "engine/resources/TypeRegistry.h"

#include <functional>

class TableManager : public SceneSingleton<TableManager> {
public:
    void LoadGameTable(std::function<void()> finish) {
        if (finish) finish();
    }
    static void Reflect(TypeBuilder<TableManager>&) {}
};
