#pragma once
// A number label that counts up (or down) to a new value at a constant rate, reaching it
// after about `m_During` seconds whatever the distance.
#include "engine/resources/TypeRegistry.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class Text;

class RollingNumber : public Behaviour {
public:
    void PlayToTime(float current, float next);
    float DurinTime() const { return m_During; }

    Ref<Text> m_numberText;
    float m_During = 1.0f;
    float m_currentValue = 0;
    float m_nextValue = 0;
    bool isRolling = false;

    static void Reflect(TypeBuilder<RollingNumber>& t);

private:
    Routine Roll();
    void Show(float value);
};
