/*
 * Registers the certificate's component and binds its five text references by name, so that
 * ScreenDead can fill them.
 */
#include "screens/ScreenDeadPanel.hpp"

#include "platform/core/Archive.hpp"
#include "platform/core/Registry.hpp"
#include "platform/ui/TextMesh.hpp"

REGISTER_COMPONENT(ScreenDeadPanel);

void ScreenDeadPanel::Fields(Archive& a) {
    a("textBornDate", textBornDate)("textDeadDate", textDeadDate)("textDeathBy", textDeathBy)(
        "textLocation", textLocation)("textNote", textNote);
}
