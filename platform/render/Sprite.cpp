/*
 * Reads sprite descriptions from sprites.json into a shared table and finds them by name. Loaded
 * fills the table on first use, and again after Reload or a change of content root, checking each
 * key of each entry. An entry with a bad value is reported and left out, while the others still
 * load. A Sprite holds just a name and looks its art up in the table each time, so it follows a
 * reload. Serialize stores that name and checks it when reading.
 */
#include "platform/render/Sprite.hpp"

#include <cmath>
#include <map>
#include <nlohmann/json.hpp>

#include "platform/core/JsonParse.hpp"

#include "platform/core/Archive.hpp"
#include "platform/core/Content.hpp"
#include "platform/core/FileRead.hpp"
#include "platform/core/Log.hpp"

namespace {
struct Table {
    bool loaded = false;
    std::string root;
    // The transparent comparator lets Find search with a string_view without building a string;
    // the map also keeps names sorted.
    std::map<std::string, SpriteArt, std::less<>> sprites;
    std::string errors;
};
Table& T() {
    static Table t;
    return t;
}

// A number that fits a float and is not absurd for a drawing.
bool Small(const nlohmann::json& j, float& out) {
    if (!j.is_number()) return false;
    double d = j.get<double>();
    // Written as a negated test so that NaN, which fails every comparison, is refused too; exactly
    // 1e6 passes.
    if (!(std::fabs(d) <= 1e6)) return false;
    out = static_cast<float>(d);
    return true;
}

// Reads hex text, with or without '#', or an array of 3 or 4 numbers. "#FF8000" gives 1, about
// 0.502, 0 and alpha 1. Array numbers are taken as they are, not divided by 255, and may lie
// outside 0 to 1.
std::optional<Color> ParseColor(const nlohmann::json& j) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        if (!s.empty() && s[0] == '#') s.erase(0, 1);
        if (s.size() != 6 && s.size() != 8) return std::nullopt;
        float ch[4] = {1, 1, 1, 1};
        // Six digits give three rounds, which leaves alpha at its preset 1; eight digits set it as
        // well.
        for (size_t i = 0; i < s.size() / 2; ++i) {
            char* end = nullptr;
            std::string byte = s.substr(2 * i, 2);
            long v = std::strtol(byte.c_str(), &end, 16);
            // strtol stops at the first character that is not a hex digit, so anything left over
            // refuses the colour.
            if (!end || *end) return std::nullopt;
            ch[i] = static_cast<float>(v) / 255.f;
        }
        return Color{ch[0], ch[1], ch[2], ch[3]};
    }
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        float ch[4] = {1, 1, 1, 1};
        for (size_t i = 0; i < j.size(); ++i) {
            if (!Small(j[i], ch[i])) return std::nullopt;
        }
        return Color{ch[0], ch[1], ch[2], ch[3]};
    }
    return std::nullopt;
}

std::optional<Vector2> ParseVec(const nlohmann::json& j) {
    Vector2 v;
    if (!j.is_array() || j.size() != 2 || !Small(j[0], v.x) || !Small(j[1], v.y)) return std::nullopt;
    return v;
}

const Table& Loaded() {
    Table& t = T();
    if (t.loaded && t.root == Content::Root()) return t;
    // Replacing the table frees the old entries, so a SpriteArt pointer from SpriteTable::Find
    // must not be kept across a reload.
    t = Table{};
    t.loaded = true;
    t.root = Content::Root();
    const std::string file = Content::PathOf("sprites.json");
    std::string unread;
    auto text = Content::ReadText("sprites.json", &unread);
    // A file that does not exist gives an empty table without an error; one that exists but cannot
    // be read sets the error text.
    if (!text) {
        if (!FileRead::Missing(file)) t.errors = file + ": cannot be read (" + unread + ")";
        return t;
    }
    nlohmann::json j;
    std::string why;
    if (!JsonParse::Parse(*text, j, &why)) {
        t.errors = file + ": not JSON: " + why;
        Debug::LogError(t.errors);
        return t;
    }
    // Looked for in the raw text, because the parsed object holds just one value per key. Loading
    // goes on afterwards with the error kept.
    if (const std::string twice = JsonParse::FindDuplicateKey(*text); !twice.empty()) {
        // A second entry of one name would silently replace the first one's art.
        t.errors = file + ": '" + twice + "' is listed twice";
        Debug::LogError(t.errors);
    }
    if (!j.is_object() || !j.contains("sprites") || !j["sprites"].is_object()) {
        t.errors = file + ": expects {\"sprites\": {\"name\": {...}, ...}}";
        Debug::LogError(t.errors);
        return t;
    }
    for (auto& item : j["sprites"].items()) {
        // Not a structured binding: clang 14 does not let a lambda capture one.
        const std::string name = item.key();
        auto& e = item.value();
        // Logs each problem by itself and also adds it to errors, one per line, so a single load
        // reports them all.
        auto bad = [&](const std::string& what) {
            std::string line = file + ": sprite '" + name + "': " + what;
            t.errors += (t.errors.empty() ? "" : "\n") + line;
            Debug::LogError(line);
        };
        if (!e.is_object()) {
            bad("expects an object");
            continue;
        }
        SpriteArt art;
        art.name = name;
        // Turns false at the first bad key, but the loop goes on so that the entry's other
        // mistakes are reported in the same load.
        bool ok = true;
        for (auto& [key, v] : e.items()) {
            if (key == "shape") {
                std::string s = v.is_string() ? v.get<std::string>() : "";
                if (s == "rect") art.shape = SpriteArt::Shape::Rect;
                else if (s == "ellipse") art.shape = SpriteArt::Shape::Ellipse;
                else if (s == "triangle") art.shape = SpriteArt::Shape::Triangle;
                else if (s == "diamond") art.shape = SpriteArt::Shape::Diamond;
                else ok = false, bad("shape expects rect, ellipse, triangle or diamond");
            } else if (key == "size" || key == "pivot" || key == "tileSize") {
                auto p = ParseVec(v);
                // Both sizes must be above 0 on each axis; a pivot may be zero or negative.
                if (!p || (key != "pivot" && (p->x <= 0 || p->y <= 0))) ok = false, bad(key + " expects [x, y] (size above 0)");
                else (key == "size" ? art.size : key == "pivot" ? art.pivot : art.tileSize) = *p;
            } else if (key == "color" || key == "outline") {
                auto c = ParseColor(v);
                if (!c) ok = false, bad(key + " expects \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b(, a)]");
                else if (key == "color") art.color = *c;
                else art.outline = *c;
            } else if (key == "art") {
                if (!v.is_string() || v.get<std::string>().empty()) ok = false, bad("art expects a file name");
                else art.frames = {v.get<std::string>()};
            } else if (key == "frames") {
                bool good = v.is_array() && !v.empty();
                if (good)
                    for (auto& f : v) good = good && f.is_string() && !f.get<std::string>().empty();
                if (!good) ok = false, bad("frames expects a list of file names");
                else art.frames = v.get<std::vector<std::string>>();
            } else if (key == "edge") {
                if (!v.is_string()) ok = false, bad("edge expects a file name");
                else art.edge = v.get<std::string>();
            } else if (key == "fps" || key == "edgeHeight") {
                if (!v.is_number() || !(v.get<float>() > 0)) ok = false, bad(key + " expects a number above 0");
                else (key == "fps" ? art.fps : art.edgeHeight) = v.get<float>();
            } else if (key == "detail") {
                if (!v.is_number() || !(v.get<float>() > 0) || v.get<float>() > 1) ok = false, bad("detail expects a number above 0, at most 1");
                else art.detail = v.get<float>();
            } else if (key == "tile") {
                if (!v.is_boolean()) ok = false, bad("tile expects true or false");
                else art.tile = v.get<bool>();
            } else if (key == "label") {
                if (!v.is_string()) ok = false, bad("label expects a text");
                else art.label = v.get<std::string>();
            } else {
                ok = false;
                bad("unknown key '" + key + "'");
            }
        }
        // These fallbacks wait until all keys are read, since they depend on which ones were
        // given: an edge without a height gets 0.3, and a tile size that was not set takes the
        // sprite's size.
        if (!art.edge.empty() && art.edgeHeight <= 0) art.edgeHeight = 0.3f;
        if (art.tileSize.x <= 0) art.tileSize = art.size;
        // Absent picture files do not refuse the sprite; their names are gathered in missing for
        // whoever uses the art.
        for (auto& f : art.frames)
            if (!Content::Exists("art/" + f)) art.missing.push_back(f);
        if (!art.edge.empty() && !Content::Exists("art/" + art.edge)) art.missing.push_back(art.edge);
        if (ok) t.sprites.emplace(name, std::move(art));
    }
    return t;
}
}  // namespace

// An unknown name gives an empty Sprite, whose art() is null.
Sprite Sprite::Find(std::string_view name) {
    Sprite s;
    if (SpriteTable::Find(name)) s.name_ = std::string(name);
    return s;
}

const SpriteArt* Sprite::art() const { return name_.empty() ? nullptr : SpriteTable::Find(name_); }

// Null and an empty name both read as no sprite. An unknown name fails the archive and leaves v
// empty. When writing, the work ends once the name is passed on.
void Serialize(Archive& a, Sprite& v) {
    if (a.reading() && a.Peek() == Archive::Kind::Null) {
        v = Sprite{};
        return;
    }
    std::string name = v.name();
    a.Value(name);
    if (!a.reading()) return;
    if (name.empty()) {
        v = Sprite{};
        return;
    }
    v = Sprite::Find(name);
    if (!v) a.Fail("unknown sprite '" + name + "' (see sprites.json)");
}

// Returns null for an unknown name; otherwise the pointer leads into the table and lasts until its
// next load.
const SpriteArt* SpriteTable::Find(std::string_view name) {
    const Table& t = Loaded();
    auto it = t.sprites.find(name);
    return it == t.sprites.end() ? nullptr : &it->second;
}

// Names come out in alphabetical order, without the entries that were refused.
std::vector<std::string> SpriteTable::Names() {
    std::vector<std::string> out;
    for (auto& [n, s] : Loaded().sprites) out.push_back(n);
    return out;
}

const std::string& SpriteTable::errors() { return Loaded().errors; }

// Only clears the flag, so existing art pointers hold until the next lookup loads the table again.
void SpriteTable::Reload() { T().loaded = false; }
