/*
 * Runs the content loaders one after another and stops at the first problem, whose text goes back
 * in `error`. CheckContent wraps CheckAll and holds back the log lines written meanwhile, to
 * replay or drop them by the result. The content root must be set before the call, as every path
 * is taken from it.
 */
#include "app/ContentCheck.hpp"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "app/HandlerCheck.hpp"
#include "platform/audio/AudioClip.hpp"
#include "platform/core/Content.hpp"
#include "platform/core/Layers.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/SceneManager.hpp"
#include "platform/core/Template.hpp"
#include "platform/i18n/Localization.hpp"
#include "platform/render/Animator.hpp"
#include "platform/render/SortingLayer.hpp"
#include "platform/render/Sprite.hpp"
#include "state/RecordLibrary.hpp"

namespace {
// The .json files under a content folder, relative to the content root, in a stable order.
std::vector<std::string> JsonFiles(const std::string& folder) {
    namespace fs = std::filesystem;
    std::vector<std::string> out;
    std::error_code ec;
    const fs::path root(Content::Root());
    // The error_code forms keep a missing folder from throwing; it just gives an empty list, so a
    // content folder may be absent.
    for (auto it = fs::recursive_directory_iterator(root / folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        // generic_string writes forward slashes on every platform, which the handling of
        // "records/" in CheckAll relies on.
        if (it->is_regular_file(ec) && it->path().extension() == ".json")
            out.push_back(it->path().lexically_relative(root).generic_string());
    }
    // Directory order is unspecified; sorting makes the same broken content report the same file
    // each time.
    std::sort(out.begin(), out.end());
    return out;
}
}  // namespace

namespace {
bool CheckAll(std::string& error);
}  // namespace

bool CheckContent(std::string& error) {
    // The loaders log what they find; a failed check says it once, in its own line.
    std::vector<std::pair<LogLevel, std::string>> held;
    Debug::SetSink([&](LogLevel level, const std::string& line) { held.emplace_back(level, line); });
    bool ok = CheckAll(error);
    // The sink refers to `held`, so it has to be removed before this function returns.
    Debug::SetSink(nullptr);
    // On failure the held lines are dropped, because the caller prints `error` itself.
    if (ok)
        for (auto& [level, line] : held) Debug::Write(level, line);
    return ok;
}

namespace {
bool CheckAll(std::string& error) {
    error.clear();
    const std::vector<std::string> scenes = Content::SceneList(&error);
    if (scenes.empty()) return false;
    if (!LayerMask::error().empty()) return error = LayerMask::error(), false;
    if (!SortingLayer::error().empty()) return error = SortingLayer::error(), false;
    // The table may list several problems, one to a line; only the first is kept. Without a line
    // break, find gives npos and substr takes the whole text.
    if (const std::string& e = SpriteTable::errors(); !e.empty()) return error = e.substr(0, e.find('\n')), false;
    if (Content::Exists("audio/clips.json") && !AudioClip::ReloadTable(&error)) return false;
    if (!Localization::ContentErrors().empty()) return error = Localization::ContentErrors().front(), false;
    for (const std::string& f : JsonFiles("animators"))
        if (!Animator::CheckController(f, &error)) return false;
    for (const std::string& f : JsonFiles("records")) {
        std::string name = f.substr(std::string("records/").size());
        // Cuts ".json", so "records/items.json" ends as "items". JsonFiles returns no other
        // extension.
        name.resize(name.size() - 5);
        if (name.find('/') != std::string::npos) continue;  // the library reads records/NAME.json only
        // LoadFile is judged by the error text alone, so nothing may be left in it from before.
        error.clear();
        RecordLibrary::LoadFile(name, &error);
        if (!error.empty()) return false;
    }
    for (const char* folder : {"templates", "resources"})
        for (const std::string& f : JsonFiles(folder))
            if (!Template::Load(f, &error)) return false;
    if (!CheckSceneHandlers(error)) return false;
    return true;
}
}  // namespace
