/*
 * Makes room for the wider of two texts, then slides the notice in with the base Show. Being an
 * override, it also runs when called through a Growl.
 */
#include "screens/GrowlMemo.hpp"

#include <algorithm>

#include "platform/core/Archive.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Transform.hpp"
#include "platform/ui/TextMesh.hpp"

REGISTER_COMPONENT(GrowlMemo);

void GrowlMemo::Show() {
    float w = 0;
    for (TextMesh* t : {textNew.get(), textPress.get()})
        if (t) w = std::max(w, t->bounds().size().x);
    // Up to 1.728 units fit. A width of 2 moves background and content to x = -0.272, so longer
    // text extends the card to the left.
    if (w > 1.728f) {
        for (Transform* t : {background.get(), content.get()})
            if (t) t->localPosition = Vector3(-(w - 1.728f), t->localPosition.y, 0);
    } else if (background) {
        background->localPosition = Vector3(0, background->localPosition.y, 0);
    }
    Growl::Show();
}

void GrowlMemo::Fields(Archive& a) {
    Growl::Fields(a);
    a("textNew", textNew)("textPress", textPress)("content", content)("background", background);
}
