#pragma once
#include <cstring>
#include <functional>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/core/Object.hpp"

// A callback bound to a target object and one of its methods. It holds the target weakly
// (a call on a destroyed target does nothing) and two delegates are equal when they name the
// same target and method, so a listener removes exactly what it added.
template <class... Args>
class Delegate {
public:
    Delegate() = default;

    template <class T>
    Delegate(T* target, void (T::*method)(Args...)) : target_(static_cast<Object*>(target)), free_(false) {
        static_assert(sizeof(method) <= sizeof(methodBytes_), "method pointer too large");
        std::memcpy(methodBytes_, &method, sizeof(method));
        methodType_ = &typeid(method);
        Ref<Object> weak = target_;
        call_ = [weak, target, method](Args... args) {
            if (weak) (target->*method)(std::forward<Args>(args)...);
        };
    }

    // A free function or lambda: equal only to copies of itself.
    explicit Delegate(std::function<void(Args...)> fn) : call_(std::move(fn)), free_(true), id_(NextId()) {}

    explicit operator bool() const { return static_cast<bool>(call_) && (free_ || static_cast<bool>(target_)); }
    void operator()(Args... args) const {
        if (*this) call_(std::forward<Args>(args)...);
    }
    bool operator==(const Delegate& o) const {
        if (free_ || o.free_) return free_ == o.free_ && id_ == o.id_;
        return target_.get() == o.target_.get() && methodType_ == o.methodType_ &&
               std::memcmp(methodBytes_, o.methodBytes_, sizeof(methodBytes_)) == 0;
    }

private:
    static unsigned long NextId() {
        static unsigned long next = 0;
        return ++next;
    }
    Ref<Object> target_;
    char methodBytes_[2 * sizeof(void*)] = {};
    const std::type_info* methodType_ = nullptr;
    std::function<void(Args...)> call_;
    bool free_ = true;
    unsigned long id_ = 0;
};

// A list of delegates, called in the order added.
template <class... Args>
class Event {
public:
    void Add(Delegate<Args...> d) { list_.push_back(std::move(d)); }
    void Remove(const Delegate<Args...>& d) {
        for (auto it = list_.begin(); it != list_.end(); ++it)
            if (*it == d) {
                list_.erase(it);
                return;
            }
    }
    void Clear() { list_.clear(); }
    bool empty() const { return list_.empty(); }
    size_t size() const { return list_.size(); }
    void Invoke(Args... args) const {
        auto copy = list_;  // a listener may add or remove while we call
        for (auto& d : copy) d(args...);
    }

private:
    std::vector<Delegate<Args...>> list_;
};
