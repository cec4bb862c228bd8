/*
 * Gathers the components of a background object once, at construction, so that they can be
 * switched later without searching the hierarchy again. Anything added to the object afterwards is
 * therefore not switched. References are tested before use, and an empty one is skipped. The alias
 * at the end exists only when all four engine headers are present.
 */
#pragma once
#include <vector>

#include "platform/core/Archive.hpp"
#include "platform/core/GameObject.hpp"

// Switches every renderer, animator, audio source and 2D collider of a background object and
// its children on or off together. The four component kinds are parameters so that the class
// does not depend on which engine modules are built.
template <class TRenderer, class TAnimator, class TAudioSource, class TCollider2D>
class BasicLevelBackgroundData {
public:
    explicit BasicLevelBackgroundData(GameObject* parent) {
        // A null parent leaves the lists empty, the position at zero and the object inactive.
        if (!parent) return;
        Gather(parent, _Renderers);
        Gather(parent, _Animators);
        Gather(parent, _AudioSource);
        Gather(parent, _Colliders);
        _Transform = TransformRef(&parent->transform());
        // Assumed, not measured: nothing is switched here, so a component that was disabled
        // beforehand stays so until SetActive is called.
        _IsActive = true;
    }

    bool IsActive() const { return _IsActive; }
    Vector3 Position() const { return _Transform ? _Transform->position() : Vector3::zero(); }

    void SetActive(bool active) {
        // No earlier state is remembered, so SetActive(true) also turns on components that were
        // individually off before.
        Switch(_Renderers, active);
        Switch(_Animators, active);
        Switch(_AudioSource, active);
        Switch(_Colliders, active);
        _IsActive = active;
    }

private:
    template <class T>
    static void Gather(GameObject* parent, std::vector<Ref<T>>& out) {
        for (T* c : parent->GetComponentsInChildren<T>(true)) out.emplace_back(c);
    }
    template <class T>
    static void Switch(std::vector<Ref<T>>& list, bool on) {
        for (auto& c : list)
            if (c) c->SetEnabled(on);
    }

    std::vector<Ref<TRenderer>> _Renderers;
    std::vector<Ref<TAnimator>> _Animators;
    std::vector<Ref<TAudioSource>> _AudioSource;
    std::vector<Ref<TCollider2D>> _Colliders;
    TransformRef _Transform;
    bool _IsActive = false;
};

#if __has_include("platform/render/Renderer.hpp") && __has_include("platform/render/Animator.hpp") && \
    __has_include("platform/audio/AudioSource.hpp") && __has_include("platform/physics/Collider2D.hpp")
#include "platform/audio/AudioSource.hpp"
#include "platform/physics/Collider2D.hpp"
#include "platform/render/Animator.hpp"
#include "platform/render/Renderer.hpp"
using LevelBackgroundData = BasicLevelBackgroundData<Renderer, Animator, AudioSource, Collider2D>;
#endif
