#pragma once
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/GameObject.hpp"

class HealthBarBossBar;

// The boss health bar at the top of the screen: one bar set per boss, one of them shown.
// Values are fractions 0..1 shown as the bars' local x scale; a hit leaves a white trail
// that drains, a recovery fills red up to the white. Animations step with the physics.
class HealthBarBoss : public Component {
    VOVIV_COMPONENT(HealthBarBoss, Component)
public:
    enum class Kind { Davized = 0, VirirovovEkanskuns = 1, Vigil = 2, Didodeza = 3, Zazovove = 4 };

    static constexpr float kFillSpeed = 1.0f;   // per second, red rising to the white
    static constexpr float kDrainSpeed = 0.8f;  // per second, white falling to the red
    static constexpr float kSlide = 0.3f;       // seconds to slide in or out
    static constexpr float kHiddenY = -2.f;

    std::vector<Ref<HealthBarBossBar>> bars;  // in Kind order
    std::vector<Ref<GameObject>> whiteBars, redBars;
    Ref<GameObject> whiteBar, redBar, icon;
    Coroutine valueRoutine;
    Ref<GameObject> whiteBar2, redBar2;
    Coroutine valueRoutine2;

    float value() const { return _value; }
    void value(float v) { _value = v; }
    float value2() const { return _value2; }
    void value2(float) {}  // the second value is not kept

    void Show(Kind kind, bool withAnimation);
    void Hide(bool withAnimation);
    void SetType(Kind kind);
    void SetValue(float value, bool withAnimation);
    void SetValue2(float value, bool withAnimation);

    void Awake() override;
    void Fields(Archive& a) override;

private:
    Routine SetValueCo(float value);
    Routine SetValue2Co(float value);
    void SetPair(GameObject* white, GameObject* red, Coroutine& routine, float value, bool withAnimation, bool second);

    float _value = 0;
    float _value2 = 0;
};
