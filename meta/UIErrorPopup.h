#pragma once
// Short animated notices, one per ErrorType (indexed by its value): in practice the one for
// too little gold. A notice plays its clip "UI_ErrorPopup_01", which ends it; a second error
// of the same kind while it plays starts it again.
#include "core/GameEnums.h"
#include "engine/resources/TypeRegistry.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

#include <vector>

class UIErrorPopup : public Behaviour {
public:
    void Init();
    void SetErropType(ErrorType type);

    std::vector<Ref<GameObject>> errors;
    static constexpr const char* kClip = "UI_ErrorPopup_01";

    static void Reflect(TypeBuilder<UIErrorPopup>& t);

private:
    void SetErropTypeByValue(int type) { SetErropType(static_cast<ErrorType>(type)); }
};
