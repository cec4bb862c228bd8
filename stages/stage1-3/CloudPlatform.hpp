#pragma once
#include "platform/core/Archive.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Routine.hpp"

#include "platform/render/ParticleSystem.hpp"

// One cloud of the cloud walk: it rises into place with a puff, and later disperses and goes
// back to the object pool. It carries the boy from the moment it is shown until it disperses.
class CloudPlatform : public Component {
    VOVIV_COMPONENT(CloudPlatform, Component)
public:
    static constexpr float kRise = 2;
    static constexpr float kRiseTime = 1.5f;
    static constexpr float kDisperseTime = 15;
    static constexpr int kPuff = 30;

    float positionY = 0;
    Ref<ParticleSystem> particle;

    void Fields(Archive& a) override { a("positionY", positionY)("particle", particle); }
    static void DeclareMessages(MessageBinder<CloudPlatform>& m) { m.Routine("HideCo", &CloudPlatform::HideCo); }

    void Show(float positionX, float positionY);
    void Hide();
    Routine HideCo();

private:
    void SetSolid(bool solid);
};
