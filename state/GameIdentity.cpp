/*
 * Sets the folder name, the window title and the kit's layers in one call; obstacles take two
 * layers by number, one-way platforms two by name.
 */
#include "state/GameIdentity.hpp"

#include "platform/core/Application.hpp"
#include "platform/kit/KitLayers.hpp"

namespace GameIdentity {

void Apply() {
    Application::SetFolderName("voviv");
    Application::SetWindowTitle("voviv");
    KitLayers layers;
    layers.player = 9;          // "Player"
    layers.obstacles = {12, 13};  // "Obstacles", "ObstaclesNoBlood"
    layers.oneWayPlatforms = {"OneWayPlatforms", "MovingOneWayPlatforms"};
    KitLayers::Set(std::move(layers));
}

}  // namespace GameIdentity
