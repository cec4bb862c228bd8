#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Archive.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Messages.hpp"

// An animator controller from content/animators/NAME.json:
//   {"parameters": [{"name": "isShown", "type": "bool", "default": false},
//                   {"name": "state", "type": "int"}, {"name": "speedX", "type": "float"},
//                   {"name": "hit", "type": "trigger"}],
//    "entry": "Hidden",
//    "states": [{"name": "Hidden", "length": 0.5, "loop": false, "speed": 1, "sprite": "x",
//                "events": [{"time": 0.5, "function": "AnimationEnd"},
//                           {"time": 0.2, "function": "FootStep", "int": 0}],
//                "transitions": [{"to": "Shown", "conditions": [{"parameter": "isShown", "mode": "If"}],
//                                 "exitTime": 1}]}],
//    "anyState": [transitions]}
// Condition modes: "If", "IfNot" (bools, triggers), "Greater", "Less", "Equals", "NotEqual"
// (with "threshold"). A transition with "exitTime" waits until the state's normalised time
// reaches it; without conditions it needs one. Events call handlers by name on the object.
struct AnimatorController;

struct AnimatorStateInfo {
    int shortNameHash = 0;
    int fullPathHash = 0;
    float normalizedTime = 0;  // whole loops plus the fraction of the current one
    float length = 0;          // seconds at speed 1
    float speed = 1;
    bool loop = false;
    std::string name;
    bool IsName(std::string_view n) const { return n == name; }
};

class Animator : public Component {
    VOVIV_COMPONENT(Animator, Component)
public:
    static int StringToHash(std::string_view name);

    float speed = 1;
    bool logWarnings = true;

    bool SetController(const std::string& path, std::string* error = nullptr);
    // Reads a controller file as SetController would, without an animator (content checks).
    static bool CheckController(const std::string& path, std::string* error = nullptr);
    bool hasController() const { return controller_ != nullptr; }
    // The sprite its entry state puts on the object's renderer; empty when it sets none.
    std::string entrySprite() const;
    // Every sprite its states put on the renderer, the entry state's first.
    std::vector<std::string> stateSprites() const;

    bool GetBool(std::string_view name) const;
    bool GetBool(int id) const;
    int GetInteger(std::string_view name) const;
    int GetInteger(int id) const;
    float GetFloat(std::string_view name) const;
    float GetFloat(int id) const;
    void SetBool(std::string_view name, bool value);
    void SetBool(int id, bool value);
    void SetInteger(std::string_view name, int value);
    void SetInteger(int id, int value);
    void SetFloat(std::string_view name, float value);
    void SetFloat(int id, float value);
    // Damped: moves toward `value` as a smooth damp with `dampTime` over `deltaTime`.
    void SetFloat(std::string_view name, float value, float dampTime, float deltaTime);
    void SetFloat(int id, float value, float dampTime, float deltaTime);
    void SetTrigger(std::string_view name);
    void SetTrigger(int id);
    void ResetTrigger(std::string_view name);
    void ResetTrigger(int id);
    bool HasParameter(std::string_view name) const;

    // Jumps to a state (by name or hash) at a normalised time; layer is always 0.
    void Play(std::string_view stateName, int layer = -1, float normalizedTime = 0);
    void Play(int stateHash, int layer = -1, float normalizedTime = 0);
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;
    // Back to the entry state with every parameter at its default.
    void Rebind();
    // Advances by `deltaTime` scaled seconds now (0 applies pending transitions only).
    void Update(float deltaTime);

    void Fields(Archive& a) override;
    void OnEnable() override { Rebind(); }
    void Update() override;
    int ExecutionOrder() const override { return 10000; }  // after the behaviours that drive it

private:
    struct Param {
        int type;  // 0 bool, 1 int, 2 float, 3 trigger
        float value;
        float velocity;
    };
    Param* Find(int id, int type, std::string_view what);
    const Param* Find(int id, int type, std::string_view what) const;
    void Enter(int state, float normalizedTime);
    void FireEvents(float from, float to);
    void ApplyLook();
    float Phase() const;  // 0..1 through the current clip

    std::string controllerPath_;
    std::shared_ptr<const AnimatorController> controller_;
    std::vector<Param> params_;
    int state_ = -1;
    float time_ = 0;  // seconds into the state (scaled by the state's speed)
    bool entered_ = false;
};
