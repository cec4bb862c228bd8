#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/GameObject.hpp"
#include "platform/core/Math.hpp"
#include "platform/core/Object.hpp"

// Visits the authored fields of a component or record, for reading (scene files, JSON
// overlays) and writing (pretty JSON, debug printing). A class lists its fields once:
//   void Fields(Archive& a) { a("speed", speed)("target", target); }
class Archive {
public:
    virtual ~Archive() = default;
    virtual bool reading() const = 0;

    template <class T>
    Archive& operator()(const char* key, T& value);

    // What the value at hand is, when reading.
    enum class Kind { Missing, Null, Bool, Number, String, Array, Object };
    virtual Kind Peek() const = 0;

    virtual void Value(bool& v) = 0;
    virtual void Value(int& v) = 0;
    virtual void Value(int64_t& v) = 0;
    virtual void Value(uint32_t& v) = 0;
    virtual void Value(float& v) = 0;
    virtual void Value(double& v) = 0;
    virtual void Value(std::string& v) = 0;

    virtual bool BeginObject() = 0;
    virtual void EndObject() = 0;
    virtual size_t BeginArray(size_t writeCount) = 0;
    virtual void BeginElement(size_t index) = 0;
    virtual void EndElement() = 0;
    virtual void EndArray() = 0;

    // A reference to a scene object by path. Reading records `assign`, called once the
    // scene is built; it returns false when the object lacks what the field needs.
    virtual void Reference(std::string& path, std::function<bool(GameObject*)> assign) = 0;
    // Writing: the path under which an object is written.
    virtual std::string PathOf(const GameObject* go) const;

    // A content problem at the current field (strict readers stop the load with it).
    virtual void Fail(const std::string& message) = 0;
    // Reading a list: whether one of its elements so far was itself of the wrong type.
    virtual bool ListHasWrongElement() const { return false; }

    virtual bool BeginField(const char* key) = 0;
    virtual void EndField() = 0;
};

// A transform reference held weakly through its object.
class TransformRef {
public:
    TransformRef() = default;
    TransformRef(Transform* t);
    Transform* get() const;
    Transform* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    operator Transform*() const { return get(); }
    Ref<GameObject> object;
};

// Serialize overloads; other platform modules add their own types (ADL finds them).
inline void Serialize(Archive& a, bool& v) { a.Value(v); }
inline void Serialize(Archive& a, int& v) { a.Value(v); }
inline void Serialize(Archive& a, int64_t& v) { a.Value(v); }
inline void Serialize(Archive& a, uint32_t& v) { a.Value(v); }
inline void Serialize(Archive& a, float& v) { a.Value(v); }
inline void Serialize(Archive& a, double& v) { a.Value(v); }
inline void Serialize(Archive& a, std::string& v) { a.Value(v); }
void Serialize(Archive& a, Vector2& v);
void Serialize(Archive& a, Vector3& v);
void Serialize(Archive& a, Color& v);
void Serialize(Archive& a, Rect& v);
void Serialize(Archive& a, Ref<GameObject>& v);
void Serialize(Archive& a, TransformRef& v);

template <class E>
    requires std::is_enum_v<E>
void Serialize(Archive& a, E& v) {
    int i = static_cast<int>(v);
    a.Value(i);
    if (a.reading()) v = static_cast<E>(i);
}

template <class T>
concept HasFields = requires(T& t, Archive& a) { t.Fields(a); };

template <class T>
    requires HasFields<T>
void Serialize(Archive& a, T& v) {
    if (a.BeginObject()) {
        v.Fields(a);
        a.EndObject();
    }
}

template <class T>
void Serialize(Archive& a, std::vector<T>& v) {
    if (a.reading() && a.Peek() != Archive::Kind::Array) {
        a.BeginArray(0);  // reports the wrong type; the list keeps what it held
        return;
    }
    // A wrongly typed element makes the list wrongly typed as a whole: it keeps what it held.
    std::vector<T> kept;
    if (a.reading()) kept = v;
    size_t n = a.BeginArray(v.size());
    if (a.reading()) {
        v.clear();
        v.resize(n);
    }
    for (size_t i = 0; i < n && i < v.size(); ++i) {
        a.BeginElement(i);
        if constexpr (std::is_same_v<T, bool>) {
            bool b = v[i];
            Serialize(a, b);
            v[i] = b;
        } else {
            Serialize(a, v[i]);
        }
        a.EndElement();
    }
    a.EndArray();
    if (a.reading() && a.ListHasWrongElement()) v = std::move(kept);
}

// A component reference: the object at the path must carry a T.
template <class T>
    requires std::is_base_of_v<Component, T>
void Serialize(Archive& a, Ref<T>& v) {
    std::string path;
    if (!a.reading() && v) path = a.PathOf(v->gameObject());
    a.Reference(path, [&v](GameObject* g) -> bool {
        T* c = g ? g->GetComponent<T>() : nullptr;
        v = c;
        return c != nullptr;
    });
}

template <class T>
Archive& Archive::operator()(const char* key, T& value) {
    if (BeginField(key)) {
        Serialize(*this, value);
        EndField();
    }
    return *this;
}
