// Where the scenarios shipped with the game are, wherever it is installed.
#pragma once

#include <filesystem>

namespace velmora {

// The folder of bundled scenarios: share/velmora/scenarios of the prefix the
// program is installed in, else the "scenarios" link that the build tree
// keeps beside its programs. Empty when neither exists.
std::filesystem::path BundledScenariosFolder();

// The bundled demo's script inside BundledScenariosFolder() (empty when the
// folder is not found).
std::filesystem::path DemoScenarioFile();

}  // namespace velmora
