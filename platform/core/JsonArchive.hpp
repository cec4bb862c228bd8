#pragma once
// Platform-internal: JSON readers and writers behind Archive. Game code uses store/Json.hpp.
// Only the forward declarations: a .cpp that builds or reads JSON values includes
// <nlohmann/json.hpp> itself, so the library's full header stays out of everything else.
#include <nlohmann/json_fwd.hpp>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Archive.hpp"

using Json = nlohmann::ordered_json;

struct PendingReference {
    std::string path;
    std::function<bool(GameObject*)> assign;
    GameObject* owner = nullptr;      // the object whose component holds the field
    GameObject* scopeRoot = nullptr;  // root of the template instance the field came from
    std::string where;                // for errors
};

// Reads a JSON value into fields. Strict: unknown keys and wrong types are content errors
// (the first one is kept). Lenient: a missing key keeps the field, an unknown or wrongly
// typed key is ignored. Both: a number out of its field's range is an error.
class JsonReader : public Archive {
public:
    JsonReader(const Json& root, bool strict, std::string where);
    bool reading() const override { return true; }
    Kind Peek() const override;
    void Value(bool& v) override;
    void Value(int& v) override;
    void Value(int64_t& v) override;
    void Value(uint32_t& v) override;
    void Value(float& v) override;
    void Value(double& v) override;
    void Value(std::string& v) override;
    bool BeginObject() override;
    void EndObject() override;
    size_t BeginArray(size_t) override;
    void BeginElement(size_t index) override;
    void EndElement() override;
    void EndArray() override;
    void Reference(std::string& path, std::function<bool(GameObject*)> assign) override;
    void Fail(const std::string& message) override;
    bool ListHasWrongElement() const override { return stack_.back().wrongElement; }
    bool BeginField(const char* key) override;
    void EndField() override;

    // Keys the caller handles itself (e.g. "type" of a component).
    void Consume(const std::string& key);
    const std::string& error() const { return error_; }
    // Lenient: the first value that was dropped for its type (null included), with its place;
    // empty when every value present was read.
    const std::string& lost() const { return lost_; }
    std::vector<PendingReference>& references() { return refs_; }
    GameObject* owner = nullptr;
    GameObject* scopeRoot = nullptr;

    enum class Read { Ok, WrongType, OutOfRange };

private:
    struct Frame {
        const Json* node;
        std::string_view label;  // the field's key, held by the parent node
        long index = -1;         // an element's place in its list
        std::vector<const std::string*> consumed;  // keys of `node` read or taken by the caller
        bool wrongType = false;     // the value itself is not of the type read
        bool wrongElement = false;  // a list: one of its elements is not
    };
    const Json* Current() const { return stack_.empty() ? nullptr : stack_.back().node; }
    std::string Where() const;
    void TypeError(const char* expected);
    void Number(Read r, const char* expected);
    std::vector<Frame> stack_;
    bool strict_;
    std::string where_;
    std::string error_;
    std::string lost_;
    std::vector<PendingReference> refs_;
    static const Json kMissing;
};

// Writes fields as JSON with keys in declaration order; floats in their shortest
// single-precision text.
class JsonWriter : public Archive {
public:
    explicit JsonWriter(const GameObject* scopeRoot = nullptr);
    ~JsonWriter() override;
    bool reading() const override { return false; }
    Kind Peek() const override { return Kind::Missing; }
    void Value(bool& v) override;
    void Value(int& v) override;
    void Value(int64_t& v) override;
    void Value(uint32_t& v) override;
    void Value(float& v) override;
    void Value(double& v) override;
    void Value(std::string& v) override;
    bool BeginObject() override;
    void EndObject() override;
    size_t BeginArray(size_t count) override;
    void BeginElement(size_t index) override;
    void EndElement() override;
    void EndArray() override;
    void Reference(std::string& path, std::function<bool(GameObject*)>) override;
    std::string PathOf(const GameObject* go) const override;
    void Fail(const std::string&) override {}
    bool BeginField(const char* key) override;
    void EndField() override;

    Json& result() { return *root_; }

private:
    std::unique_ptr<Json> root_;
    std::vector<Json*> stack_;
    const GameObject* scopeRoot_;
};

// Shortest text of a float that reads back as the same float, as a JSON number.
Json FloatToJson(float v);
