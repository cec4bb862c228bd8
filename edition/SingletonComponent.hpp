#pragma once
#include "platform/core/Object.hpp"
#include "platform/core/Singleton.hpp"

// The one component of type T: the first one loaded (inactive objects included), or a new
// one on the carrier object, which is created when missing. Never empty.
template <class T>
class SingletonComponent {
public:
    static constexpr const char* kCarrierName = "SingletonComponents";

    static T* Instance() {
        if (!cached_) cached_ = FindOrCreateOnCarrier<T>(kCarrierName);
        return cached_.get();
    }

private:
    static inline Ref<T> cached_;
};
