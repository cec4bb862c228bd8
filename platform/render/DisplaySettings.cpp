/*
 * Asks the installed source for fresh settings on each call and replaces a size out of range as a
 * pair, so 1920x100 becomes 1280x720 while the other settings stay.
 */
#include "platform/render/DisplaySettings.hpp"

namespace {
std::function<DisplaySettings()>& Source() {
    static std::function<DisplaySettings()> s;
    return s;
}
}  // namespace

DisplaySettings DisplaySettings::Current() {
    DisplaySettings d = Source() ? Source()() : DisplaySettings{};
    if (d.width < 320 || d.height < 200 || d.width > 8192 || d.height > 8192) {
        d.width = 1280;
        d.height = 720;
    }
    return d;
}

void DisplaySettings::SetSource(std::function<DisplaySettings()> source) { Source() = std::move(source); }
