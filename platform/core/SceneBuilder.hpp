#pragma once
// Platform-internal: turns object descriptions from content files into object trees.
#include <nlohmann/json.hpp>  // a template's description is held by value
#include <memory>
#include <string>
#include <vector>

#include "platform/core/JsonArchive.hpp"

class GameObject;

struct TemplateData {
    Json desc;  // the root object, templates merged
};

namespace SceneBuilder {
// Builds an off-scene tree. `file` and `parentPath` place errors; the first error stops.
std::unique_ptr<GameObject> Build(const Json& desc, const std::string& file, const std::string& parentPath,
                                  GameObject* scopeRoot, std::vector<PendingReference>& refs, std::string& error);
// Builds a description Flatten made (a template's) as an instance: its root is the scope of
// its references. The same tree as Build of the description marked "$scope", without copying it.
std::unique_ptr<GameObject> BuildInstance(const Json& flat, const std::string& file, std::vector<PendingReference>& refs,
                                          std::string& error);
// Merges template instances away, so `desc` names no template.
bool Flatten(const Json& desc, const std::string& file, Json& out, std::string& error, int depth = 0);
// Resolves references against the new trees and the objects already in the engine
// (only those kept across loads when `keptOnly`).
bool Resolve(std::vector<PendingReference>& refs, const std::vector<GameObject*>& newRoots, bool keptOnly,
             std::string& error);
// The JSON description of a live object's authored state.
Json Describe(GameObject* go, const GameObject* scopeRoot);
}  // namespace SceneBuilder
