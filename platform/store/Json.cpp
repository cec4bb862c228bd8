/*
 * Turns JSON text into records and back by running the caller's field list against a reader or a
 * writer. The same list serves both directions, so key names cannot drift apart between loading
 * and saving. Both readers parse first and call the list only once that has succeeded.
 */
#include "platform/store/Json.hpp"

#include <nlohmann/json.hpp>

#include "platform/core/JsonArchive.hpp"
#include "platform/core/JsonParse.hpp"

namespace JsonText {

bool OverlayWith(const std::string& text, const std::function<void(Archive&)>& fields, std::string* error,
                 std::string* lost) {
    Json j;
    std::string why;
    if (!JsonParse::Parse(text, j, &why)) {
        if (error) *error = "not JSON: " + why;
        return false;
    }
    if (!j.is_object()) {
        if (error) *error = "not a JSON object";
        return false;
    }
    JsonReader reader(j, false, "");
    fields(reader);
    // Filled in before the error check, so the caller gets it even when the overlay fails.
    if (lost) *lost = reader.lost();
    if (!reader.error().empty()) {
        if (error) *error = reader.error();
        return false;
    }
    return true;
}

bool ReadStrictWith(const std::string& text, const std::function<void(Archive&)>& fields, const std::string& where,
                    std::string* error) {
    Json j;
    std::string why;
    if (!JsonParse::Parse(text, j, &why)) {
        if (error) *error = where + ": not JSON: " + why;
        return false;
    }
    // There is no object check here as in OverlayWith; the strict reader is handed whatever was
    // parsed.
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
