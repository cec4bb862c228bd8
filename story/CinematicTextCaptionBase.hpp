#pragma once
#include <string>

#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"
#include "story/Cinematic.hpp"

// A caption view as the storyboard player drives it: one line of text in a speaker's style,
// faded in and out. The defaults do nothing.
class CinematicTextCaptionBase : public Component {
    VOVIV_COMPONENT(CinematicTextCaptionBase, Component)
public:
    virtual void SetText(const std::string& textString, Cinematic::CharType charType) {
        (void)textString, (void)charType;
    }
    virtual void SetText(const std::string& textString) { (void)textString; }
    virtual void Fade(float alpha, float duration) { (void)alpha, (void)duration; }
    virtual Vector3 GetTextPosition() { return {}; }
    virtual void SetTextPosition(Vector3 value) { (void)value; }
};
