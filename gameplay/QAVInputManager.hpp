#pragma once
#include "platform/core/Delegate.hpp"
#include "platform/core/Singleton.hpp"

class CharacterBehaviour;
class RaycastController;
class SceneMap;

// The special action a level binds to the J key.
using QAVInputManager_SpecialActionCallback = Delegate<>;

// Keyboard and gamepad to character input, each frame: the axes move, J jumps (or runs the
// level's special action), Space pauses or skips a cut-scene, B opens the journal or gives a
// cut-scene's next line, and Space selects the focused stage on the world map. One instance
// for the whole run, shared with the virtual-input variant.
class QAVInputManager : public PersistentSingleton<QAVInputManager> {
    VOVIV_COMPONENT(QAVInputManager, Component)
public:
    static inline Ref<CharacterBehaviour> _player;
    static inline Ref<RaycastController> _controller;
    bool isMap = false;
    Ref<SceneMap> sceneMap;
    QAVInputManager_SpecialActionCallback actionCallback;
    bool isBlockingDefaultAction = false;

    void SetSpecialActionCallback(QAVInputManager_SpecialActionCallback callback, bool blockingDefaultAction);
    void ClearSpecialActionCallback();
    // Takes the game manager's current player (after a player swap).
    void UpdatePlayer();

    // Before the characters and every other behaviour of order 0, however late it was made
    // (a level started on its own makes it after the boy): a press moves him in its own frame.
    int ExecutionOrder() const override { return -1; }
    void Start() override;
    void Update() override;

protected:
    // Takes the game manager's player when none is held; false when there is none.
    bool HoldPlayer();
    bool PlayerInTheAir() const;

private:
    // The last axis values sent, so that a released key sends its 0 once.
    float sentHorizontal_ = 0, sentVertical_ = 0;
};
