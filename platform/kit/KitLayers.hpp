#pragma once
#include <string>
#include <vector>

// The game's layers the kit works with. The game gives them once at start.
struct KitLayers {
    int player = 0;                            // the character's own layer
    std::vector<int> obstacles;                // what a hit stops the character colliding with for a while
    std::vector<std::string> oneWayPlatforms;  // layers whose platforms hold only from above

    static const KitLayers& Get();
    static void Set(KitLayers layers);
};
