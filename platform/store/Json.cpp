#include "platform/store/Json.hpp"

#include <nlohmann/json.hpp>

#include "platform/core/JsonArchive.hpp"

namespace JsonText {

bool OverlayWith(const std::string& text, const std::function<void(Archive&)>& fields, std::string* error) {
    Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        if (error) *error = "not JSON";
        return false;
    }
    if (!j.is_object()) {
        if (error) *error = "not a JSON object";
        return false;
    }
    JsonReader reader(j, false, "");
    fields(reader);
    return true;
}

bool ReadStrictWith(const std::string& text, const std::function<void(Archive&)>& fields, const std::string& where,
                    std::string* error) {
    Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        if (error) *error = where + ": not JSON";
        return false;
    }
    JsonReader reader(j, true, where);
    fields(reader);
    if (!reader.error().empty()) {
        if (error) *error = reader.error();
        return false;
    }
    return true;
}

std::string WriteWith(const std::function<void(Archive&)>& fields, int indent) {
    JsonWriter writer;
    fields(writer);
    return writer.result().dump(indent);
}

}  // namespace JsonText
