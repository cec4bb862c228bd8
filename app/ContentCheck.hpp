#pragma once
#include <string>

// Reads every content file the game can reach (scene list, layers, sprites, clips, animators,
// terms, templates, resources, records) before the first scene, so a broken file stops the run
// at start with its name and place instead of when play first needs it. False with the first
// problem.
bool CheckContent(std::string& error);
