#pragma once
#include <atomic>
#include <mutex>

// The one plain object of type T, made on first use. Its Init(), when it has one, runs once.
template <class T>
class SingletonPlain {
public:
    static T& Instance() {
        T* p = instance_.load(std::memory_order_acquire);
        if (!p) {
            std::lock_guard<std::mutex> lock(mutex_);
            p = instance_.load(std::memory_order_relaxed);
            if (!p) {
                p = new T();
                if constexpr (requires(T& t) { t.Init(); }) p->Init();
                instance_.store(p, std::memory_order_release);
            }
        }
        return *p;
    }

private:
    static inline std::atomic<T*> instance_{nullptr};
    static inline std::mutex mutex_;
};
