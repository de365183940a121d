#include "scenario/bundled_scenarios.h"

#include <system_error>

namespace velmora {

namespace fs = std::filesystem;

namespace {

// The running program's folder; /proc/self/exe follows the program wherever
// the installed tree was copied or unpacked.
fs::path ProgramFolder() {
    std::error_code error;
    fs::path exe = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::path() : exe.parent_path();
}

bool IsFolder(const fs::path& path) {
    std::error_code error;
    return fs::is_directory(path, error);
}

}  // namespace

fs::path BundledScenariosFolder() {
    const fs::path program = ProgramFolder();
    if (program.empty()) return {};
    // Installed: the build sets the way from the programs' folder to the
    // data (../share/velmora/scenarios from bin/ or games/). In the build
    // tree a "scenarios" link beside the programs leads to the sources'.
    for (const fs::path& folder :
         {program / VELMORA_SCENARIOS_FROM_BINDIR, program / "scenarios"}) {
        if (IsFolder(folder)) return folder.lexically_normal();
    }
    return {};
}

fs::path DemoScenarioFile() {
    const fs::path folder = BundledScenariosFolder();
    return folder.empty() ? fs::path() : folder / "demo" / "Strait" / "strait.snr";
}

}  // namespace velmora
