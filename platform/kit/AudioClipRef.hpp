#pragma once
#include <functional>
#include <string>

#include "platform/core/Archive.hpp"
#include "platform/core/Math.hpp"

// A sound clip named by its entry in the clip table. The audio module plays it; until one is
// installed, Play does nothing.
struct AudioClipRef {
    std::string name;

    AudioClipRef() = default;
    AudioClipRef(std::string n) : name(std::move(n)) {}
    explicit operator bool() const { return !name.empty(); }
    bool operator==(const AudioClipRef&) const = default;

    void Play(Vector3 at = {}) const;

    using Player = std::function<void(const AudioClipRef&, Vector3)>;
    static void SetPlayer(Player player);
};

inline void Serialize(Archive& a, AudioClipRef& clip) { a.Value(clip.name); }
