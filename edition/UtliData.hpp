#pragma once
#include "edition/SingletonPlain.hpp"
#include "platform/core/Delegate.hpp"

// The edition's small utility service: the one entry point for a rewarded video, the
// pointer-over-interface test of scene tap targets and a latch of the special-run screen.
class UtliData : public SingletonPlain<UtliData> {
public:
    bool UIHideScreenRun = true;

    // A rewarded video without a daily limit; `unia` runs on the host's reward.
    void VideoPlay(Delegate<> unia);
    // Whether the pointer (the mouse, or the current touch) is over an interface element.
    bool IsonPhyUI() const;
};
