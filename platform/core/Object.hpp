#pragma once
#include <memory>
#include <string>
#include <type_traits>

// Base of everything that lives in a scene. Destruction clears a shared life token, so
// every Ref<T> to the object reads as empty from then on instead of dangling.
class Object {
public:
    Object() : life_(std::make_shared<int>(0)) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    // What log lines call it.
    virtual std::string Describe() const { return "object"; }
    const std::weak_ptr<int>& LifeToken() const { return weak_; }
    bool IsAlive() const { return life_ != nullptr; }
    // Only the engine calls this, right before it frees the object.
    void EndLife() { life_.reset(); }

private:
    std::shared_ptr<int> life_;
    std::weak_ptr<int> weak_ = life_;
};

// A weak handle: empty once its target has been destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) { Set(p); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) {
        Set(o.get());
    }
    Ref& operator=(T* p) {
        Set(p);
        return *this;
    }
    Ref& operator=(std::nullptr_t) {
        ptr_ = nullptr;
        life_.reset();
        return *this;
    }

    T* get() const { return (ptr_ && !life_.expired()) ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    operator T*() const { return get(); }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

private:
    void Set(T* p) {
        ptr_ = p;
        if (p)
            life_ = static_cast<const Object*>(p)->LifeToken();
        else
            life_.reset();
    }
    T* ptr_ = nullptr;
    std::weak_ptr<int> life_;
};
