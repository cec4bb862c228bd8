/*
 * Slides the object along local x between HiddenX and 0. With the default margin of 5, the hidden
 * place is x = -5 for Left and 5 for Right; Start jumps there and keeps y and z.
 */
#include "screens/Growl.hpp"

#include "platform/core/Archive.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Registry.hpp"
#include "platform/tween/NamedTween.hpp"

REGISTER_COMPONENT(Growl);

void Growl::Start() {
    Vector3 p = transform().localPosition;
    transform().localPosition = Vector3(HiddenX(), p.y, p.z);
}

void Growl::Show() {
    NamedTween::MoveTo(gameObject(), {{"x", 0.f}, {"time", 2.f}, {"easetype", std::string("easeInCubic")}, {"islocal", true}});
}

void Growl::Hide() { NamedTween::MoveTo(gameObject(), {{"x", HiddenX()}, {"time", 1.f}, {"islocal", true}}); }

void Growl::Fields(Archive& a) { a("position", position)("hideMargin", hideMargin); }
