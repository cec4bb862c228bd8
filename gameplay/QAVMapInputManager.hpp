#pragma once
#include "gameplay/QAVInputManager.hpp"

// The input manager on the cross-platform virtual input ("OK", "Run", "Action" and the
// virtual axes of the touch controls). Being a QAVInputManager, it is the run's one input
// manager when it is created first.
class QAVMapInputManager : public QAVInputManager {
    VOVIV_COMPONENT(QAVMapInputManager, QAVInputManager)
public:
    Ref<SceneMap> sceneMap;

    void Start() override;
    void Update() override;
};
