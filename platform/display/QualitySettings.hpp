#pragma once
#include <functional>
#include <string>
#include <vector>

// The named quality levels and the vertical-sync count of the display. Listeners (the window)
// apply a change when it is made.
class QualitySettings {
public:
    static const std::vector<std::string>& names();
    static int GetQualityLevel();
    // Out-of-range levels are ignored.
    static void SetQualityLevel(int index, bool applyExpensiveChanges = true);
    static int vSyncCount();
    static void SetVSyncCount(int count);  // negative counts are taken as 0
    static void AddChangedListener(std::function<void()> listener);
    static void ResetForTests();
};
