// A scenario set up from a fuzzed script and fuzzed unit data, then played
// for three turn ends. The input holds up to five parts split at NUL bytes:
// the script, plane.dat, ship.dat, the player's side file (every j*.dat) and
// the computer's (every a*.dat); a part left out is the demo's own. The
// pictures are the demo's.
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/recording_frontend.h"
#include "scenario/bundled_scenarios.h"
#include "scenario/setup.h"
#include "turn/turn_sequence.h"

namespace fs = std::filesystem;

namespace {

constexpr int kTurnEnds = 3;
constexpr int kVariants = 12;

// A copy of the demo in a folder of its own, made once.
const fs::path& ScenarioCopy() {
    static const fs::path copy = [] {
        fs::path folder = fs::temp_directory_path() / ("velmora-fuzz-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::copy(velmora::DemoScenarioFile().parent_path().parent_path(), folder,
                 fs::copy_options::recursive);
        return folder;
    }();
    return copy;
}

std::string Original(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Write(const fs::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path& root = ScenarioCopy();
    const fs::path snr_folder = root / "Strait";
    const fs::path ship_data = snr_folder / "ShipData";
    static const std::array<std::string, 5> originals{
        Original(snr_folder / "strait.snr"), Original(root / "plane.dat"),
        Original(root / "ship.dat"), Original(ship_data / "j0.dat"), Original(ship_data / "a0.dat")};

    std::array<std::string, 5> parts = originals;
    std::string_view input(reinterpret_cast<const char*>(data), size);
    for (std::size_t part = 0; part < parts.size() && !input.empty(); ++part) {
        std::size_t end = input.find('\0');
        parts[part] = std::string(input.substr(0, end));
        input = end == std::string_view::npos ? std::string_view() : input.substr(end + 1);
    }
    Write(snr_folder / "strait.snr", parts[0]);
    Write(root / "plane.dat", parts[1]);
    Write(root / "ship.dat", parts[2]);
    for (int n = 0; n < kVariants; ++n) {
        Write(ship_data / ("j" + std::to_string(n) + ".dat"), parts[3]);
        Write(ship_data / ("a" + std::to_string(n) + ".dat"), parts[4]);
    }
    auto state = std::make_unique<velmora::GameState>();
    velmora::RecordingFrontend frontend;
    if (!velmora::SetupScenario(*state, frontend, snr_folder / "strait.snr", 1)) return 0;
    for (int i = 0; i < kTurnEnds; ++i) velmora::EndTurn(*state, frontend);
    return 0;
}
