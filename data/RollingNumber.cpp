#include "data/RollingNumber.h"

#include "data/NumberFormat.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/ui/Text.h"

#include <cmath>

void RollingNumber::Reflect(TypeBuilder<RollingNumber>& t) {
    t.Field("m_numberText", &RollingNumber::m_numberText);
    t.Field("m_During", &RollingNumber::m_During);
}

void RollingNumber::Show(float value) {
    m_shownValue = value;
    Text* label = m_numberText.get();
    if (!label) label = GetComponent<Text>();
    if (label) label->text = FormatN0(static_cast<long long>(value));
}

void RollingNumber::PlayToTime(float current, float next) {
    m_currentValue = current;
    m_nextValue = next;
    // A label that is not shown does not roll; its caller sets the final text.
    if (!gameObject()->activeInHierarchy()) return;
    if (isRolling) StopCoroutine(roll_);
    isRolling = true;
    roll_ = StartCoroutine(Roll());
}

void RollingNumber::RollTo(float next) { PlayToTime(m_shownValue, next); }

void RollingNumber::SetValue(float value) {
    if (isRolling) StopCoroutine(roll_);
    isRolling = false;
    m_currentValue = m_nextValue = value;
    Show(value);
}

// Deactivation stops the routine; a roll cut short shows its end, so a counter hidden while
// it rolls never comes back with a number in between.
void RollingNumber::OnDisable() {
    if (isRolling) Show(m_nextValue);
    isRolling = false;
}

Routine RollingNumber::Roll() {
    float end = m_nextValue;
    float value = m_currentValue;
    float distance = std::fabs(value - end);
    float timeLeft = m_During;
    co_await NextFrame();
    for (;;) {
        float step = m_During > 0 ? distance * Time::deltaTime() / m_During : distance;
        if (std::fabs(end - value) <= step) value = end;
        else value += end > value ? step : -step;
        Show(value);
        if (timeLeft < 0) {
            Show(end);
            isRolling = false;
            co_return;
        }
        timeLeft -= Time::deltaTime();
        co_await NextFrame();
    }
}
