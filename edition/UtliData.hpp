#pragma once
#include "edition/SingletonPlain.hpp"

// The edition's plain run-wide state, reached as SingletonPlain<UtliData>::Instance().
class UtliData {
public:
    // Cleared by a tabbed screen's touch close button; the special-run screen closes when it
    // finds it clear and sets it again.
    bool UIHideScreenRun = true;

    // Whether the pointer is over an element of the interface canvas, so taps on the world
    // behind it are not taken.
    bool IsonPhyUI() const;
};
