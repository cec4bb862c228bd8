#pragma once
#include "platform/core/GameObject.hpp"
#include "platform/core/Math.hpp"
#include "platform/core/Template.hpp"

// Instances of templates, reused. A spawn hands out a recycled instance of the template when
// there is one (switched on again, so its enable callbacks run) and instantiates a new one
// otherwise (its creation callbacks run before Spawn returns). Every instance knows its
// template. Pooled objects wait switched off under the scene's "ObjectPool" object and go
// with the scene.
namespace ObjectPool {
// At a world position, as a root object, with the template's own rotation and scale.
GameObject* Spawn(const Template& t, Vector3 position);
// Under `parent` at a local position.
GameObject* Spawn(const Template& t, Transform* parent, Vector3 localPosition = {});
// Switches the object off and keeps it for the next spawn. A second recycle of the same object
// does nothing; an object the pool did not make is destroyed.
void Recycle(GameObject* go);
// The template an instance was spawned from; empty for other objects.
Template TemplateOf(const GameObject* go);
bool IsSpawned(const GameObject* go);  // handed out and not recycled since
int CountSpawned(const Template& t);
int CountPooled(const Template& t);
}  // namespace ObjectPool
