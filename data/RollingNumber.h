#pragma once
// A number label that counts up (or down) to a new value at a constant rate, reaching it
// after about `m_During` seconds whatever the distance.
//
// One roll at a time: a new PlayToTime stops the roll under way, so two rolls never fight
// over the label (the gold counter gets one per landing coin). RollTo starts from the value
// on the label, so a roll that takes over goes on from where the old one stood.
#include "engine/resources/TypeRegistry.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class Text;

class RollingNumber : public Behaviour {
public:
    void PlayToTime(float current, float next);
    // Rolls from the value shown now (the last one written by a roll or by Show) to `next`.
    void RollTo(float next);
    // Writes `value` at once, stopping a roll under way.
    void SetValue(float value);
    float DurinTime() const { return m_During; }
    // The value the label shows (as this component last wrote it).
    float ShownValue() const { return m_shownValue; }
    bool IsRolling() const { return isRolling; }

    void OnDisable() override;

    Ref<Text> m_numberText;
    float m_During = 1.0f;
    float m_currentValue = 0;
    float m_nextValue = 0;
    // A roll is under way.
    bool isRolling = false;

    static void Reflect(TypeBuilder<RollingNumber>& t);

private:
    Routine Roll();
    void Show(float value);
    Coroutine roll_;
    float m_shownValue = 0;
};
