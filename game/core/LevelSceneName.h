#pragma once
// The scene name of a level catalogue entry, checked as it is read: a name that could never
// be a level (empty, the main scene, a path out of the resource folder) is a load error
// naming the entry, not a failure at the moment the level is played.
#include <string>

namespace engine {
class Archive;
}

void LevelSceneNameField(engine::Archive& a, std::string& sceneName);
