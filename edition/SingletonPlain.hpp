#pragma once
#include <atomic>
#include <memory>
#include <mutex>

// Base of a plain object of which the game wants one, made on first use under a lock (checked
// again inside it); its Init() runs once. It lives until the process ends.
template <class T>
class SingletonPlain {
public:
    virtual ~SingletonPlain() = default;
    virtual void Init() {}

    static T& _instance() {
        T* p = instance.load(std::memory_order_acquire);
        if (!p) {
            std::lock_guard<std::mutex> lock(threadSafeLock);
            p = instance.load(std::memory_order_relaxed);
            if (!p) {
                std::unique_ptr<T> made(new T());
                made->Init();  // a failure passes to the caller; nothing is kept
                p = made.release();
                instance.store(p, std::memory_order_release);
            }
        }
        return *p;
    }
    static T& Instance() { return _instance(); }

private:
    static inline std::atomic<T*> instance{nullptr};
    static inline std::mutex threadSafeLock;
};
