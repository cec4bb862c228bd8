#pragma once
#include "gameplay/QAVSensor.hpp"

// A sensor that reacts to one given object instead of the player, and not while the player
// lies dead.
class QAVCustomSensor : public QAVSensor {
    VOVIV_COMPONENT(QAVCustomSensor, QAVSensor)
public:
    Ref<GameObject> customTrigger;

    void Fields(Archive& a) override {
        QAVSensor::Fields(a);
        a("customTrigger", customTrigger);
    }

    void OnTriggerEnter2D(Collider2D* other) override;
    void OnTriggerStay2D(Collider2D* other) override;
};
