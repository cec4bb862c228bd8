#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Archive.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Messages.hpp"

// A handler named in a scene file: the method `method` of every component on `target` that
// answers it, with `argument` when one is given (a number, text or bool), else with the
// event's own value (a slider's new value), else with none.
//   "onClick": [{"target": "/Canvas/Dead", "method": "OnClickReplay"},
//               {"target": "..", "method": "ExitBtnListInfo", "argument": 1}]
struct PersistentCall {
    Ref<GameObject> target;
    std::string method;
    MessageArg argument;  // monostate: none given
    void Fields(Archive& a);
};

// A click or value event: handlers from the scene, then handlers added in code, in order.
template <class... A>
class UIEvent {
public:
    using Listener = std::function<void(A...)>;
    // Returns an id for RemoveListener.
    int AddListener(Listener fn) {
        listeners_.push_back({++next_, std::move(fn)});
        return next_;
    }
    void RemoveListener(int id) { std::erase_if(listeners_, [id](const auto& l) { return l.first == id; }); }
    void RemoveAllListeners() { listeners_.clear(); }
    int listenerCount() const { return static_cast<int>(listeners_.size()); }

    void Invoke(A... args) {
        for (const PersistentCall& call : persistent) {
            GameObject* go = call.target.get();
            if (!go || call.method.empty()) continue;
            MessageArg arg = call.argument;
            if constexpr (sizeof...(A) == 1) {
                if (std::holds_alternative<std::monostate>(arg)) arg = MessageArg(args...);
            }
            go->SendMessage(call.method, arg, true);
        }
        // A listener may add or remove listeners: run over a copy.
        auto copy = listeners_;
        for (auto& [id, fn] : copy) fn(args...);
    }

    std::vector<PersistentCall> persistent;

private:
    std::vector<std::pair<int, Listener>> listeners_;
    int next_ = 0;
};

template <class... A>
void Serialize(Archive& a, UIEvent<A...>& e) {
    Serialize(a, e.persistent);
}
