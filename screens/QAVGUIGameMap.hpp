#pragma once
#include "screens/QAVGUIGame.hpp"

// The world map's HUD: the mode icons only (no timers, counter or boss bar).
class QAVGUIGameMap : public QAVGUIGame {
    VOVIV_COMPONENT(QAVGUIGameMap, QAVGUIGame)
public:
    // The goldfish icon in a goldfish run, the narrative icon in a narrative run.
    void SedEvenIcon();

    void Awake() override;
    void Start() override;
    void Update() override {}
    void FixedUpdate() override {}
    void OnDestroy() override;
};
