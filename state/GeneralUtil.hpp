#pragma once

class GeneralUtil {
public:
    // The last frame took half a second or more of game time.
    static bool IsFrameDropping();
};
