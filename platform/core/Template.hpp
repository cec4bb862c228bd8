#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Archive.hpp"
#include "platform/core/Math.hpp"

class GameObject;
class Transform;
struct TemplateData;

// An object tree authored in content/templates/ or content/resources/, instantiated at run time.
class Template {
public:
    Template() = default;
    // "templates/Voviv.json", "Voviv" (templates/) or a resource path such as "QAV/QAVCheckPoint".
    static Template Load(const std::string& path, std::string* error = nullptr);
    explicit operator bool() const { return data_ != nullptr; }
    const std::string& path() const { return path_; }
    bool operator==(const Template& o) const { return data_ == o.data_; }
    const TemplateData* data() const { return data_.get(); }

private:
    std::string path_;
    std::shared_ptr<const TemplateData> data_;
};

void Serialize(Archive& a, Template& t);

// While one lives, every template loaded (or found in the cache) is noted in `loaded`.
class TemplateRecorder {
public:
    TemplateRecorder();
    ~TemplateRecorder();
    TemplateRecorder(const TemplateRecorder&) = delete;
    TemplateRecorder& operator=(const TemplateRecorder&) = delete;
    std::vector<Template> loaded;

private:
    TemplateRecorder* outer_;
};

// The tree built off-stage for a look at what it holds: nothing is activated and no creation
// callback runs. Null when it does not build.
std::unique_ptr<GameObject> BuildOffStage(const Template& t);

// Builds an instance of `t` off-stage now, for the next Instantiate of `t` to take: what that
// makes, its order among other objects and the moment its callbacks run stay as without it.
// Made while a scene loads, it spares the frame that instantiates. Instances not taken go with
// the scene.
void PrepareInstance(const Template& t);
int PreparedInstances(const Template& t);  // made and not taken yet

// Builds the tree, activates it (creation callbacks run before this returns) and returns
// its root; nullptr on a content error (logged).
GameObject* Instantiate(const Template& t, Transform* parent = nullptr);
GameObject* Instantiate(const Template& t, Vector3 position, Vector3 eulerAngles = {}, Transform* parent = nullptr);
// Copies a live object's authored fields into a new tree.
GameObject* Instantiate(GameObject* original, Transform* parent = nullptr);
GameObject* Instantiate(GameObject* original, Vector3 position, Vector3 eulerAngles = {}, Transform* parent = nullptr);

namespace Resources {
Template Load(const std::string& path);  // resources/PATH.json; empty (logged) when missing
}
