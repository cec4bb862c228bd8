#include "story/CinematicGUI.hpp"

#include "platform/core/Archive.hpp"
#include "platform/core/Registry.hpp"
#include "story/CinematicTextCaptionBase.hpp"

REGISTER_COMPONENT(CinematicGUI);
REGISTER_COMPONENT(CinematicTextCaptionBase);

void CinematicGUI::Fields(Archive& a) { a("textCaption", textCaption)("blocker", blocker); }
