#include "story/CinematicScene.hpp"

#include "platform/core/Archive.hpp"
#include "platform/core/Registry.hpp"
#include "platform/render/Animator.hpp"

REGISTER_COMPONENT(CinematicScene);

void CinematicScene::AnimationComplete() { SendMessageUpwards("SceneAnimationComplete", static_cast<Object*>(this)); }

void CinematicScene::Fields(Archive& a) { a("animator", animator); }
