// Save slots: the game state as record images, its texts, the weather and
// the generator, signed, versioned and checksummed (docs/save-format.md).
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frontend/frontend.h"
#include "model/game_state.h"

namespace velmora {

inline constexpr int kSaveSlots = 5;
// The slot the game writes at every turn end ("オートセーブ").
inline constexpr int kAutoSaveSlot = 0;
// Version 3 adds the scenario script and the message log; version 2 files
// are still read (no scenario named, an empty log). Version 4 appends the
// order log after the message log; older files load with a log that says
// the orders before them are not known.
inline constexpr std::uint32_t kSaveFormatVersion = 4;
inline constexpr std::uint32_t kOldestReadableSaveVersion = 2;

// $XDG_DATA_HOME/velmora, else ~/.local/share/velmora.
std::filesystem::path DefaultSaveDirectory();

// dir/"Save1.dat" .. dir/"Save5.dat", dir/"AutoSave.dat" for slot 0: saving
// and loading use the same name.
std::filesystem::path SlotPath(const std::filesystem::path& dir, int slot);

// What a slot holds, for the menus and for loading before any set-up.
struct SlotSummary {
    enum class Kind { kEmpty, kNotASave, kSave };
    Kind What = Kind::kEmpty;
    int Turn = 0;
    int Hour = 0;
    std::string ScenarioFile;
    std::filesystem::file_time_type Written{};
};
SlotSummary DescribeSlot(const std::filesystem::path& dir, int slot);

// The file's bytes for a state.
std::vector<std::uint8_t> EncodeSave(const GameState& state);

// Applies a file's bytes onto a copy of base (the scenario tables the file
// does not hold come from base); nothing when the bytes are not a save.
std::unique_ptr<GameState> DecodeSave(const std::vector<std::uint8_t>& bytes,
                                      const GameState& base);
// The same; when the file is whole but a field lies outside its limit
// (model/limits.h), field_outside names it.
std::unique_ptr<GameState> DecodeSave(const std::vector<std::uint8_t>& bytes,
                                      const GameState& base, std::string* field_outside);

// The order log written beside a slot as text: "Save3.orders.txt",
// "AutoSave.orders.txt".
std::filesystem::path SlotOrdersPath(const std::filesystem::path& dir, int slot);

// How long a save waits for another game writing the same slot or file.
inline constexpr std::chrono::milliseconds kSlotLockWait{5000};

// Writes slot 1..5 through a temporary file renamed over the slot. On failure
// shows "エラー" with the file and the reason, keeps the old slot, returns false;
// another game still saving into the slot after lock_wait is such a failure
// (SlotBusyMessage).
bool SaveGame(const GameState& state, Frontend& frontend, const std::filesystem::path& dir,
              int slot, std::chrono::milliseconds lock_wait = kSlotLockWait);

// Reads slot 0..5. A slot with no file says so; a file that is not a whole
// save of this version is refused with "エラー". Either way the state is left
// untouched.
bool LoadGame(GameState& state, Frontend& frontend, const std::filesystem::path& dir, int slot);
// The same, with the scenario tables the file does not hold taken from base.
bool LoadGameOnto(GameState& state, const GameState& base, Frontend& frontend,
                  const std::filesystem::path& dir, int slot);

// Writes a file as the slots are written (a temporary file renamed over
// it, synced); the reason on failure.
std::optional<std::string> WriteFileReplacing(const std::filesystem::path& target,
                                              const std::vector<std::uint8_t>& bytes);

// The message for slot 1..5 ("セーブ3") or the autosave, when it holds no file.
std::string EmptySlotMessage(int slot);
// Why a save into the slot was refused while another game kept saving into it.
std::string SlotBusyMessage(int slot);
// "セーブ3" or "オートセーブ".
std::string SlotName(int slot);

}  // namespace velmora
