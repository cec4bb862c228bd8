/*
 * Shows one stage's level path and moves an icon along it. SelectMap picks the visible map and its
 * highest reachable level, then puts the icon on level 0; SelectLevel places or tweens it to a
 * node, and AnimateLevel walks it through the path points in a coroutine. Both movers return their
 * duration at once, so a caller can wait for the icon to arrive.
 */
#include "screens/MapLevels.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/Archive.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Transform.hpp"
#include "platform/tween/NamedTween.hpp"

REGISTER_COMPONENT(MapLevelLevel);
REGISTER_COMPONENT(MapLevel);
REGISTER_COMPONENT(MapLevels);

void MapLevelLevel::Fields(Archive& a) { a("highlight", highlight)("path", path); }

void MapLevel::Fields(Archive& a) { a("levels", levels); }

void MapLevel::SetMaxLevel(int index) {
    // Index 2 lights nodes 0, 1 and 2; a negative index turns every highlight off.
    for (int k = 0; k < int(levels.size()); ++k)
        if (levels[k] && levels[k]->highlight) levels[k]->highlight->SetActive(k <= index);
}

void MapLevel::SelectLevel(int index) {
    SetMaxLevel(index);
    LevelSelected.Invoke(index);
}

void MapLevels::Fields(Archive& a) {
    a("maps", maps)("map", map)("stageIndex", stageIndex)("levelIndex", levelIndex)("maxLevelIndex", maxLevelIndex)(
        "icon", icon);
}

void MapLevels::Awake() { SelectMap(0, 0); }

void MapLevels::SelectMap(int stage, int maxLevel) {
    // Cleared first, so a stage outside the list ends with all maps hidden and no map selected.
    map = nullptr;
    for (int i = 0; i < int(maps.size()); ++i) {
        if (!maps[i]) continue;
        maps[i]->gameObject()->SetActive(i == stage);
        if (i == stage) map = maps[i];
    }
    stageIndex = stage;
    if (map) {
        map->SetMaxLevel(maxLevel);
        // The reachable level is capped to the nodes that exist: asking for 5 on a map of 4 levels
        // stores 3, and an empty map stores -1.
        maxLevelIndex = std::min(maxLevel, int(map->levels.size()) - 1);
    } else {
        maxLevelIndex = -1;
    }
    SelectLevel(0, false);
}

float MapLevels::SelectLevel(int index, bool isAnimated) {
    // std::clamp needs its upper bound no lower than its lower one, so a maxLevelIndex of -1 is
    // raised to 0. The count check below then hides the icon when there is no node to stand on.
    index = std::clamp(index, 0, std::max(maxLevelIndex, 0));
    if (icon) NamedTween::Stop(icon.get());
    int count = map ? int(map->levels.size()) : 0;
    if (index < count && map->levels[index] && icon) {
        icon->SetActive(true);
        Vector3 p = map->levels[index]->transform().position();
        if (isAnimated) {
            NamedTween::MoveTo(icon.get(), {{"x", p.x}, {"y", p.y}, {"time", 0.2f}, {"ignoretimescale", true}});
            levelIndex = index;
            return 0.2f;
        }
        icon->transform().SetPosition({p.x, p.y, icon->transform().position().z});
    } else if (icon) {
        icon->SetActive(false);
    }
    levelIndex = index;
    return 0;
}

float MapLevels::AnimateLevel(int from, int to, float speed) {
    StopCoroutine("AnimateLevelCo");
    if (icon) NamedTween::Stop(icon.get());
    std::vector<Vector2> points;
    int count = map ? int(map->levels.size()) : 0;
    // Indices outside the map give null, so the loops below skip them.
    auto node = [&](int k) -> MapLevelLevel* { return k >= 0 && k < count ? map->levels[k].get() : nullptr; };
    // Each level from `from` up to but not including `to` adds its whole path; the target adds
    // only its first point, where the icon comes to rest.
    for (int k = from; k < to; ++k)
        if (MapLevelLevel* level = node(k))
            for (auto& p : level->path)
                if (p) points.push_back({p->transform().position().x, p->transform().position().y});
    if (MapLevelLevel* last = node(to); last && !last->path.empty() && last->path[0])
        points.push_back({last->path[0]->transform().position().x, last->path[0]->transform().position().y});
    float length = 0;
    for (size_t i = 1; i < points.size(); ++i)
        length += std::hypot(points[i].x - points[i - 1].x, points[i].y - points[i - 1].y);
    // Leaves before the division below; the earlier walk has already been stopped.
    if (speed <= 0) return 0;
    StartCoroutine("AnimateLevelCo", AnimateLevelCo(points, speed));
    // Points (0,0), (3,4), (3,10) measure 5 + 6 = 11, so speed 2 gives 5.5 seconds.
    return length / speed;
}

// The path is taken by value because the coroutine outlives the local vector in AnimateLevel.
Routine MapLevels::AnimateLevelCo(std::vector<Vector2> path, float speed) {
    if (!icon || path.empty()) co_return;
    icon->transform().SetPosition({path[0].x, path[0].y, 0});
    for (size_t i = 0; i + 1 < path.size(); ++i) {
        float d = std::hypot(path[i + 1].x - path[i].x, path[i + 1].y - path[i].y);
        NamedTween::MoveTo(icon.get(),
                           {{"x", path[i + 1].x}, {"y", path[i + 1].y}, {"time", d / speed}, {"easetype", std::string("linear")}});
        // Waits exactly as long as the leg's tween, so the next leg starts from its end point.
        co_await WaitForSeconds{d / speed};
    }
}
