#pragma once
#include <vector>

#include "platform/core/Delegate.hpp"
#include "platform/core/Singleton.hpp"

class CutScene;
class VovivCharacter;

// Called with the cut-scene that the player skipped.
using QAVCutSceneManager_CutSceneStop = Delegate<CutScene*>;
using CutSceneStop = QAVCutSceneManager_CutSceneStop;

// The one persistent manager through which level scripts and the level input reach the
// cut-scene that is playing.
class QAVCutSceneManager : public PersistentSingleton<QAVCutSceneManager> {
    VOVIV_COMPONENT(QAVCutSceneManager, PersistentSingleton<QAVCutSceneManager>)
public:
    QAVCutSceneManager_CutSceneStop OnCutSceneStop;
    std::vector<Ref<CutScene>> cutScenes;  // not used
    Ref<CutScene> activeCutScene;
    Ref<VovivCharacter> player;

    // From the play until the level script stops it, completion included.
    bool isPlaying() const { return _isPlaying; }

    void PlayCutScene(CutScene* cutScene);
    void PlayCutScene(CutScene* cutScene, QAVCutSceneManager_CutSceneStop onCutSceneStop);
    void StopCutScene();
    // The level input's proceed key.
    void CallProceedCutScene();
    // The level input's skip key: true when the active cut-scene was skippable and is stopped.
    bool CallOnCutSceneStop();

    void Start() override;

private:
    bool _isPlaying = false;
};
