/*
 * Declares the resolution lists, the indices into them and the routines that apply an entry.
 * InitResolutions fills the lists, so indices mean something only after it has run.
 */
#pragma once
#include <array>
#include <vector>

#include "platform/core/Math.hpp"
#include "platform/core/Singleton.hpp"
#include "platform/display/Display.hpp"

// The 16:9 resolutions the options screen offers, and applying the one chosen.
class ResolutionManager : public PersistentSingleton<ResolutionManager> {
    VOVIV_COMPONENT(ResolutionManager, PersistentSingleton<ResolutionManager>)
public:
    static inline bool FixedAspectRatio = true;
    static inline float TargetAspectRatio = 1.7777778f;
    static inline float WindowedAspectRatio = 1.7777778f;

    Resolution DisplayResolution;
    std::vector<Vector2> WindowedResolutions;
    std::vector<Vector2> FullscreenResolutions;  // ascending by width
    // -1 once InitResolutions has run with no windowed entries.
    int currWindowedRes = 0;
    int currFullscreenRes = 0;

    void Start() override;
    void InitResolutions();
    void SetResolution(int index, bool fullscreen);
    void ToggleFullscreen();
    void printResolution();

    Routine StartRoutine();
    Routine SetResolutionAfterResize(Vector2 size);

private:
    // Widths in pixels; InitResolutions derives each height from TargetAspectRatio and skips
    // widths beyond the display's.
    std::array<int, 5> resolutions{800, 1280, 1366, 1600, 1920};
};
