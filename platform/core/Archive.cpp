/*
 * Reads and writes the maths types and object references through one Archive interface, the same
 * function serving both directions. Vectors and colours are written as objects with named fields
 * but may also be read from plain number arrays, and colours from hex text. References travel as
 * paths and are bound by a callback.
 */
#include "platform/core/Archive.hpp"

#include "platform/core/GameObject.hpp"

std::string Archive::PathOf(const GameObject* go) const { return go ? "/" + go->Path() : std::string(); }

TransformRef::TransformRef(Transform* t) : object(t ? t->gameObject() : nullptr) {}
Transform* TransformRef::get() const {
    GameObject* g = object.get();
    return g ? &g->transform() : nullptr;
}

namespace {
template <size_t N>
void Floats(Archive& a, float* v[N], const char* const names[N], size_t required) {
    if (a.reading() && a.Peek() == Archive::Kind::Array) {
        size_t n = a.BeginArray(0);
        if (n < required || n > N) a.Fail("expects " + std::to_string(required) + " to " + std::to_string(N) + " numbers");
        // The bound on N keeps an overlong list inside v if Fail returns. Fields past the end of a
        // short list keep their values: [1, 2] into a Vector3 leaves z alone.
        for (size_t i = 0; i < n && i < N; ++i) {
            a.BeginElement(i);
            a.Value(*v[i]);
            a.EndElement();
        }
        a.EndArray();
        return;
    }
    if (a.BeginObject()) {
        for (size_t i = 0; i < N; ++i) a(names[i], *v[i]);
        a.EndObject();
    }
}
}  // namespace

void Serialize(Archive& a, Vector2& v) {
    float* p[2] = {&v.x, &v.y};
    static const char* const n[2] = {"x", "y"};
    Floats<2>(a, p, n, 2);
}

void Serialize(Archive& a, Vector3& v) {
    float* p[3] = {&v.x, &v.y, &v.z};
    static const char* const n[3] = {"x", "y", "z"};
    Floats<3>(a, p, n, 2);
}

void Serialize(Archive& a, Color& v) {
    if (a.reading() && a.Peek() == Archive::Kind::String) {
        // "#RRGGBB" or "#RRGGBBAA"
        std::string s;
        a.Value(s);
        auto hex = [](char c) -> int {
            if (c >= '0' && c <= '9') return c - '0';
            if (c >= 'a' && c <= 'f') return c - 'a' + 10;
            if (c >= 'A' && c <= 'F') return c - 'A' + 10;
            return -1;
        };
        if (!s.empty() && s[0] == '#') s.erase(0, 1);
        if (s.size() != 6 && s.size() != 8) {
            a.Fail("expects a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
            return;
        }
        // Alpha starts at 1 for the six-digit form. "#FF8000" gives 1, 128 / 255 = about 0.502,
        // and 0; v is set only after every digit has passed.
        float ch[4] = {1, 1, 1, 1};
        for (size_t i = 0; i < s.size() / 2; ++i) {
            int hi = hex(s[2 * i]), lo = hex(s[2 * i + 1]);
            if (hi < 0 || lo < 0) {
                a.Fail("expects a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
                return;
            }
            ch[i] = static_cast<float>(hi * 16 + lo) / 255.f;
        }
        v = {ch[0], ch[1], ch[2], ch[3]};
        return;
    }
    float* p[4] = {&v.r, &v.g, &v.b, &v.a};
    static const char* const n[4] = {"r", "g", "b", "a"};
    Floats<4>(a, p, n, 3);
}

void Serialize(Archive& a, Rect& v) {
    if (a.BeginObject()) {
        a("x", v.x)("y", v.y)("width", v.width)("height", v.height);
        a.EndObject();
    }
}

void Serialize(Archive& a, Ref<GameObject>& v) {
    std::string path;
    if (!a.reading() && v) path = a.PathOf(v.get());
    // The callback keeps a reference to v and runs once the scene is built, so the field must
    // still be at the same address then.
    a.Reference(path, [&v](GameObject* g) {
        v = g;
        return g != nullptr;
    });
}

void Serialize(Archive& a, TransformRef& v) { Serialize(a, v.object); }
