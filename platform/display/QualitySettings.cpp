/*
 * Holds the quality level and vertical-sync count in one process-wide state; a setter stores a
 * value that differs from the current one, then calls the listeners, which can therefore read the
 * new value back.
 */
#include "platform/display/QualitySettings.hpp"

namespace {
struct State {
    int level = 2;
    int vSync = 1;
    std::vector<std::function<void()>> listeners;
};
State& S() {
    static State s;
    return s;
}
void Changed() {
    // Runs over a copy, since a listener that adds another could reallocate the vector being
    // walked.
    auto copy = S().listeners;
    for (auto& l : copy) l();
}
}  // namespace

const std::vector<std::string>& QualitySettings::names() {
    static const std::vector<std::string> kNames{"Low", "Medium", "High"};
    return kNames;
}

int QualitySettings::GetQualityLevel() { return S().level; }

void QualitySettings::SetQualityLevel(int index, bool) {
    if (index < 0 || index >= int(names().size()) || index == S().level) return;
    S().level = index;
    Changed();
}

int QualitySettings::vSyncCount() { return S().vSync; }

void QualitySettings::SetVSyncCount(int count) {
    if (count < 0) count = 0;
    if (count == S().vSync) return;
    S().vSync = count;
    Changed();
}

void QualitySettings::AddChangedListener(std::function<void()> listener) { S().listeners.push_back(std::move(listener)); }

void QualitySettings::ResetForTests() {
    S().level = 2;
    S().vSync = 1;
}
