/*
 * Compares the frame's delta time with a fixed limit; exactly 0.5 counts.
 */
#include "state/GeneralUtil.hpp"

#include "platform/core/Time.hpp"

bool GeneralUtil::IsFrameDropping() { return Time::deltaTime() >= 0.5f; }
