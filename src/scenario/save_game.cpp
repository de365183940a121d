#include "scenario/save_game.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <system_error>
#include <thread>

#include "files/paths.h"
#include "model/limits.h"
#include "scenario/record_image.h"
#include "scenario/save_limits.h"
#include "turn/turn_sequence.h"

namespace velmora {
namespace fs = std::filesystem;

namespace {

constexpr std::array<std::uint8_t, 8> kSignature{'V', 'L', 'M', 'R', 'S', 'A', 'V', 'E'};
constexpr std::size_t kHeaderSize = kSignature.size() + 4 + 4;  // signature, version, file size
constexpr std::size_t kChecksumSize = 4;
constexpr std::string_view kNotASave = "このファイルはセーブファイルではありません。";

// Fleets of FleetTable and ContactTable, whose salvo weapon key shares the
// bytes of FlagshipWeapon in the image and is therefore stored again.
constexpr int kFleetRecords = kFleetCount + kContactCount;

// Builds the file: fixed-size record part, then the string table, then the checksum.
class SaveWriter {
  public:
    void Int(std::int32_t v) {
        auto u = static_cast<std::uint32_t>(v);
        for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
    }
    void Byte(const std::uint8_t& v, std::string_view) { Int(v); }
    void Flag(const bool& v, std::string_view) { Int(v ? 1 : 0); }
    void U64(std::uint64_t v) {
        for (int i = 0; i < 8; ++i) bytes_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void Generator(const Rng& rng) {
        RngState s = rng.State();
        U64(s.state);
        U64(s.increment);
    }
    template <std::size_t N>
    void Text(const ShortString<N>& text) {
        Int(static_cast<std::int32_t>(texts_.Store(text.str())));
    }
    void Text(const std::string& text) { Int(static_cast<std::int32_t>(texts_.Store(text))); }
    template <class Record, class WriteFn>
    void Image(const Record& record, std::size_t size, WriteFn write) {
        std::size_t at = bytes_.size();
        bytes_.resize(at + size, 0);
        write(record, std::span<std::uint8_t>(bytes_.data() + at, size), texts_);
    }
    // Text fields written so far: no save holds more string-table entries.
    std::size_t TextFields() const { return texts_.Fields(); }
    void Fleet(const TFleet& f) { Image(f, kFleetImageSize, WriteFleetImage); }
    void Ship(const TShip& s) { Image(s, kShipImageSize, WriteShipImage); }
    void Event(const TEData& e) { Image(e, kEventImageSize, WriteEventImage); }
    void Telop(const TTelop& t) { Image(t, kTelopImageSize, WriteTelopImage); }

    std::vector<std::uint8_t> Finish(const std::vector<LogEntry>& log, const std::string& orders) {
        Int(static_cast<std::int32_t>(texts_.Entries().size()));
        for (const std::string& entry : texts_.Entries()) Bytes(entry);
        Int(static_cast<std::int32_t>(log.size()));
        for (const LogEntry& entry : log) {
            Int(entry.Turn);
            Int(entry.Hour);
            Bytes(entry.Text);
        }
        // Version 4: the order log, one text.
        Bytes(orders);
        std::size_t total = bytes_.size() + kChecksumSize;
        PatchInt(kSignature.size() + 4, static_cast<std::uint32_t>(total));
        uLong crc = crc32(0L, bytes_.data(), static_cast<uInt>(bytes_.size()));
        Int(static_cast<std::int32_t>(static_cast<std::uint32_t>(crc)));
        return std::move(bytes_);
    }

    std::size_t Size() const { return bytes_.size(); }

    // Opens the file: whatever was written before is replaced.
    void Header() {
        bytes_.assign(kSignature.begin(), kSignature.end());
        Int(static_cast<std::int32_t>(kSaveFormatVersion));
        Int(0);  // file size, patched by Finish
    }

  private:
    void Bytes(const std::string& text) {
        Int(static_cast<std::int32_t>(text.size()));
        bytes_.insert(bytes_.end(), text.begin(), text.end());
    }
    void PatchInt(std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes_[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    }

    // The string table, counting the text fields stored into it.
    class CountedTexts : public TextSlotWriter {
      public:
        std::uint32_t Store(const std::string& utf8) override {
            ++fields_;
            return table_.Store(utf8);
        }
        const std::vector<std::string>& Entries() const { return table_.Entries(); }
        std::size_t Fields() const { return fields_; }

      private:
        StringTable table_;
        std::size_t fields_ = 0;
    };

    std::vector<std::uint8_t> bytes_;
    CountedTexts texts_;
};

// The string table as the records read it: every text handed out counts
// against one budget, so a file that names one long entry from every text
// field cannot make loading build gigabytes of copies.
class BudgetedTexts : public TextSlotReader {
  public:
    explicit BudgetedTexts(const StringTable& table) : table_(table) {}

    std::string Load(std::uint32_t slot) const override {
        if (slot == 0 || slot > table_.Entries().size() || spent_) return {};
        const std::string& text = table_.Entries()[slot - 1];
        used_ += text.size();
        if (used_ > limits::kMostSavedTextBytes) spent_ = true;
        return spent_ ? std::string() : text;
    }
    bool Spent() const { return spent_; }

  private:
    const StringTable& table_;
    mutable std::size_t used_ = 0;
    mutable bool spent_ = false;
};

// Reads the fixed part; any value that cannot belong to a save marks it bad.
class SaveReader {
  public:
    SaveReader(std::span<const std::uint8_t> bytes, const BudgetedTexts& texts)
        : bytes_(bytes), texts_(texts) {}

    bool Good() const { return good_ && !texts_.Spent(); }
    // The first byte or flag field that held another value, named.
    const std::optional<std::string>& BadField() const { return bad_field_; }

    void Int(std::int32_t& v) { v = static_cast<std::int32_t>(NextU32()); }
    void Byte(std::uint8_t& v, std::string_view field) {
        const std::int32_t wide = Narrow(field, {0, 255});
        v = static_cast<std::uint8_t>(wide);
    }
    void Flag(bool& v, std::string_view field) { v = Narrow(field, {0, 1}) == 1; }
    std::uint64_t U64() {
        std::uint64_t lo = NextU32();
        std::uint64_t hi = NextU32();
        return lo | (hi << 32);
    }
    void Generator(Rng& rng) {
        RngState s;
        s.state = U64();
        s.increment = U64();
        if (good_ && !rng.Restore(s)) good_ = false;
    }
    template <std::size_t N>
    void Text(ShortString<N>& text) {
        text = texts_.Load(NextU32());
    }
    void Text(std::string& text) { text = texts_.Load(NextU32()); }
    template <class Record, class ReadFn>
    void Image(Record& record, std::size_t size, ReadFn read) {
        if (!Take(size)) return;
        read(bytes_.subspan(pos_ - size, size), record, texts_);
    }
    void Fleet(TFleet& f) { Image(f, kFleetImageSize, ReadFleetImage); }
    void Ship(TShip& s) { Image(s, kShipImageSize, ReadShipImage); }
    void Event(TEData& e) { Image(e, kEventImageSize, ReadEventImage); }
    void Telop(TTelop& t) { Image(t, kTelopImageSize, ReadTelopImage); }

    std::size_t Position() const { return pos_; }
    void Seek(std::size_t at) { pos_ = at; }

  private:
    std::int32_t Narrow(std::string_view field, limits::Range range) {
        std::int32_t wide = 0;
        Int(wide);
        if (good_ && !range.Holds(wide)) {
            good_ = false;
            bad_field_ = std::string(field) + " の値 " + std::to_string(wide) + " は範囲 " +
                         range.Text() + " の外です";
        }
        return wide;
    }
    bool Take(std::size_t n) {
        if (!good_ || bytes_.size() - pos_ < n) {
            good_ = false;
            return false;
        }
        pos_ += n;
        return true;
    }
    std::uint32_t NextU32() {
        if (!Take(4)) return 0;
        const std::uint8_t* p = bytes_.data() + pos_ - 4;
        return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
               (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
    }

    std::span<const std::uint8_t> bytes_;
    const BudgetedTexts& texts_;
    std::size_t pos_ = 0;
    bool good_ = true;
    std::optional<std::string> bad_field_;
};

template <class Io, class Fleets>
void VisitFleetRecords(Io& io, Fleets& fleets) {
    for (auto& fleet : fleets) io.Fleet(fleet);
}

template <class Io, class List>
void VisitLostShips(Io& io, List& list) {
    for (auto& ship : list.Ships) io.Ship(ship);
    io.Int(list.Count);
}

template <class Io, class State>
void VisitScalars(Io& io, State& s) {
    io.Int(s.Hour);
    io.Int(s.Turn);
    io.Byte(s.PlayerSide, "PlayerSide");
    io.Byte(s.ComputerSide, "ComputerSide");
    io.Byte(s.MapMode, "MapMode");
    io.Int(s.DesignationCounter);
    for (auto& v : s.ScuttleTally) io.Int(v);
    for (auto& v : s.InterceptTally) io.Int(v);
    io.Int(s.LastTurn);
    for (auto& v : s.InitialLandingPoints) io.Int(v);
    io.Int(s.PlayerScore);
    io.Int(s.ComputerScore);
    io.Int(s.EventIndex);
    io.Int(s.TalkCursor);
    io.Int(s.TelopTick);
}

template <class Io, class State>
void VisitWeather(Io& io, State& s) {
    for (auto& cell : s.StormCells) {
        io.Int(cell.X);
        io.Int(cell.Y);
        io.Byte(cell.Active, "StormCells.Active");
    }
    for (auto& row : s.WindDirections) {
        for (auto& bearing : row) io.Int(bearing);
    }
}

template <class Io, class State>
void VisitVictory(Io& io, State& s) {
    io.Flag(s.VictoryShown, "VictoryShown");
    io.Int(s.Victory.PlayerTotal);
    io.Int(s.Victory.ComputerTotal);
    io.Int(s.Victory.LandingShownPlayer);
    io.Int(s.Victory.LandingShownComputer);
    for (auto& side : s.Victory.Sunk) {
        for (auto& v : side) io.Int(v);
    }
    for (auto& side : s.Victory.Damaged) {
        for (auto& v : side) io.Int(v);
    }
}

template <class Io, class State>
void VisitSalvoKeys(Io& io, State& s) {
    for (auto& fleet : s.FleetTable) io.Text(fleet.MissileSalvo.WeaponKey);
    for (auto& fleet : s.ContactTable) io.Text(fleet.MissileSalvo.WeaponKey);
}

template <class Io, class State>
void VisitEscortStrikes(Io& io, State& s) {
    for (auto& fleet : s.FleetTable) io.Int(fleet.EscortStrikes);
}

// The fixed part in file order; the same list serves writing and reading.
template <class Io, class State>
void VisitSave(Io& io, State& s, std::uint32_t version) {
    VisitFleetRecords(io, s.FleetTable);
    VisitFleetRecords(io, s.ContactTable);
    VisitLostShips(io, s.LostShipsPlayer);
    VisitLostShips(io, s.LostShipsComputer);
    VisitScalars(io, s);
    for (auto& event : s.EventTable) io.Event(event);
    for (auto& telop : s.TelopTable) io.Telop(telop);
    VisitSalvoKeys(io, s);
    VisitWeather(io, s);
    io.Generator(s.Random);
    VisitVictory(io, s);
    VisitEscortStrikes(io, s);
    if (version >= 3) io.Text(s.ScenarioFile);
}

static_assert(kFleetRecords == 40);

// The fixed part of a version: where it ends and the string table starts,
// and how many text fields it has (no save holds more string-table
// entries); measured by writing an empty state once.
struct FixedPart {
    std::size_t End = 0;
    std::size_t TextFields = 0;
};

const FixedPart& FixedPartOf(std::uint32_t version) {
    auto measure = [](std::uint32_t v) {
        SaveWriter writer;
        writer.Header();
        auto empty = std::make_unique<GameState>();
        VisitSave(writer, *empty, v);
        return FixedPart{writer.Size(), writer.TextFields()};
    };
    static const FixedPart current = measure(kSaveFormatVersion);
    static const FixedPart oldest = measure(kOldestReadableSaveVersion);
    return version == kOldestReadableSaveVersion ? oldest : current;
}

std::size_t FixedPartEnd(std::uint32_t version) {
    return FixedPartOf(version).End;
}

// Where Hour and Turn, the first scalars, stand in every version.
std::size_t ScalarsOffset() {
    static const std::size_t offset = [] {
        SaveWriter writer;
        writer.Header();
        auto empty = std::make_unique<GameState>();
        VisitFleetRecords(writer, empty->FleetTable);
        VisitFleetRecords(writer, empty->ContactTable);
        VisitLostShips(writer, empty->LostShipsPlayer);
        VisitLostShips(writer, empty->LostShipsComputer);
        return writer.Size();
    }();
    return offset;
}

std::uint32_t U32At(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) |
           (static_cast<std::uint32_t>(bytes[at + 1]) << 8) |
           (static_cast<std::uint32_t>(bytes[at + 2]) << 16) |
           (static_cast<std::uint32_t>(bytes[at + 3]) << 24);
}

// The version of a readable file, or nothing.
std::optional<std::uint32_t> HeaderAndChecksumMatch(const std::vector<std::uint8_t>& bytes) {
    if (bytes.size() < kHeaderSize) return std::nullopt;
    if (!std::equal(kSignature.begin(), kSignature.end(), bytes.begin())) return std::nullopt;
    const std::uint32_t version = U32At(bytes, kSignature.size());
    if (version < kOldestReadableSaveVersion || version > kSaveFormatVersion) return std::nullopt;
    const std::size_t logCount = (version >= 3 ? 4 : 0) + (version >= 4 ? 4 : 0);
    if (bytes.size() < FixedPartEnd(version) + 4 + logCount + kChecksumSize) return std::nullopt;
    if (U32At(bytes, kSignature.size() + 4) != bytes.size()) return std::nullopt;
    std::size_t body = bytes.size() - kChecksumSize;
    uLong crc = crc32(0L, bytes.data(), static_cast<uInt>(body));
    if (static_cast<std::uint32_t>(crc) != U32At(bytes, body)) return std::nullopt;
    return version;
}

// What follows the fixed part: the string table, then (from version 3) the
// message log; they must fill the room up to the checksum exactly.
struct SaveTail {
    StringTable Texts;
    std::vector<LogEntry> Log;
    std::optional<OrderLog> Orders;  // from version 4
};

class TailReader {
  public:
    TailReader(const std::vector<std::uint8_t>& bytes, std::uint32_t version)
        : bytes_(bytes), pos_(FixedPartEnd(version)), end_(bytes.size() - kChecksumSize) {}

    bool U32(std::uint32_t& v) {
        if (end_ - pos_ < 4) return false;
        v = U32At(bytes_, pos_);
        pos_ += 4;
        return true;
    }
    bool Text(std::string& text) {
        std::uint32_t length = 0;
        if (!U32(length) || end_ - pos_ < length || length > limits::kLongestSavedText) return false;
        text.assign(reinterpret_cast<const char*>(bytes_.data() + pos_), length);
        pos_ += length;
        return true;
    }
    bool Skip() {
        std::uint32_t length = 0;
        if (!U32(length) || end_ - pos_ < length) return false;
        pos_ += length;
        return true;
    }
    bool AtEnd() const { return pos_ == end_; }

  private:
    const std::vector<std::uint8_t>& bytes_;
    std::size_t pos_;
    std::size_t end_;
};

std::optional<SaveTail> ReadTail(const std::vector<std::uint8_t>& bytes, std::uint32_t version) {
    TailReader in(bytes, version);
    std::uint32_t count = 0;
    if (!in.U32(count) || count > FixedPartOf(version).TextFields) return std::nullopt;
    std::vector<std::string> entries;
    for (std::uint32_t i = 0; i < count; ++i) {
        if (!in.Text(entries.emplace_back())) return std::nullopt;
    }
    SaveTail tail{StringTable(std::move(entries)), {}, {}};
    if (version < 3) return in.AtEnd() ? std::optional<SaveTail>(std::move(tail)) : std::nullopt;
    if (!in.U32(count) || count > limits::kMostLogEntries) return std::nullopt;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint32_t turn = 0, hour = 0;
        LogEntry& entry = tail.Log.emplace_back();
        if (!in.U32(turn) || !in.U32(hour) || !in.Text(entry.Text)) return std::nullopt;
        entry.Turn = static_cast<std::int32_t>(turn);
        entry.Hour = static_cast<std::int32_t>(hour);
    }
    if (version >= 4) {
        std::string orders;
        if (!in.Text(orders)) return std::nullopt;
        tail.Orders = ParseOrderLogText(orders);
        if (!tail.Orders) return std::nullopt;
    }
    if (!in.AtEnd()) return std::nullopt;
    return tail;
}

// String-table entry `slot` of a whole file, found by stepping over the
// entries before it without copying them; empty when there is none.
std::string StringTableEntry(const std::vector<std::uint8_t>& bytes, std::uint32_t version,
                             std::uint32_t slot) {
    TailReader in(bytes, version);
    std::uint32_t count = 0;
    if (slot == 0 || !in.U32(count) || slot > count) return {};
    std::string text;
    for (std::uint32_t i = 1; i < slot; ++i) {
        if (!in.Skip()) return {};
    }
    return in.Text(text) ? text : std::string();
}

// A larger file than a save can be is not read into memory.
std::optional<std::vector<std::uint8_t>> ReadWholeFile(const fs::path& path) {
    const std::optional<std::string> bytes = ReadLimitedFile(path, FileKind::kSave);
    if (!bytes) return std::nullopt;
    return std::vector<std::uint8_t>(bytes->begin(), bytes->end());
}

// Writes all bytes to fd; false on an error.
bool WriteAll(int fd, const std::vector<std::uint8_t>& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// The rename reaches the disk only with its folder.
void SyncFolder(const fs::path& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// One writer per slot: an advisory lock on "SaveN.dat.lock" beside the
// slot, held from the temporary file to the rename. A second game saving
// into the slot waits for the first to finish, but only up to the wait: a
// game that hangs holding the lock must not freeze this one's window.
class SlotLock {
  public:
    // busy is the reason given when the wait runs out.
    SlotLock(const fs::path& target, std::chrono::milliseconds wait, std::string busy) {
        fs::path lock_file = target;
        lock_file += ".lock";
        fd_ = ::open(lock_file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd_ < 0) {
            failure_ = std::strerror(errno);
            return;
        }
        const auto deadline = std::chrono::steady_clock::now() + wait;
        while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
            if (errno == EINTR) continue;
            if (errno != EWOULDBLOCK) {
                failure_ = std::strerror(errno);
                return;
            }
            if (std::chrono::steady_clock::now() >= deadline) {
                failure_ = std::move(busy);
                return;
            }
            std::this_thread::sleep_for(kLockPoll);
        }
    }
    ~SlotLock() {
        if (fd_ >= 0) ::close(fd_);  // closing releases the lock
    }
    SlotLock(const SlotLock&) = delete;
    SlotLock& operator=(const SlotLock&) = delete;

    // Why the lock could not be had.
    const std::optional<std::string>& Failure() const { return failure_; }

  private:
    static constexpr std::chrono::milliseconds kLockPoll{20};

    int fd_ = -1;
    std::optional<std::string> failure_;
};

// A new file beside the target, named uniquely ("Save1.dat.Ab3xYz"), so no
// two saves ever write into one temporary file. The descriptor, or -1.
int CreateTemporary(const fs::path& target, fs::path& temporary) {
    std::string name = target.string() + ".XXXXXX";
    int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) return -1;
    ::fchmod(fd, 0644);
    temporary = name;
    return fd;
}

// Temporary files of the slot left by saves that were killed: with the
// slot's lock held no save is under way, so every one of them is stale.
void RemoveStaleTemporaries(const fs::path& target) {
    const std::string prefix = target.filename().string() + ".";
    std::error_code ec;
    std::vector<fs::path> stale;
    for (fs::directory_iterator it(target.parent_path(), ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind(prefix, 0) != 0) continue;
        const std::string suffix = name.substr(prefix.size());
        if (suffix == "tmp" || suffix.size() == 6) stale.push_back(it->path());
    }
    for (const fs::path& p : stale) fs::remove(p, ec);
}

// Writes the bytes next to the slot, syncs them and renames them over it,
// then syncs the folder: a crash or power cut leaves the old slot or the
// new one, never half of one. The reason on failure.
// The caller holds the target's lock.
std::optional<std::string> ReplaceUnderLock(const fs::path& target,
                                            const std::vector<std::uint8_t>& bytes) {
    std::error_code ec;
    RemoveStaleTemporaries(target);
    fs::path temporary;
    int fd = CreateTemporary(target, temporary);
    if (fd < 0) return std::string(std::strerror(errno));
    bool written = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    std::string reason = std::strerror(errno);
    if (::close(fd) != 0 && written) {
        written = false;
        reason = std::strerror(errno);
    }
    if (!written) {
        fs::remove(temporary, ec);
        return reason;
    }
    fs::rename(temporary, target, ec);
    if (ec) {
        reason = ec.message();
        fs::remove(temporary, ec);
        return reason;
    }
    SyncFolder(target.parent_path());
    return std::nullopt;
}

std::optional<std::string> WriteReplacing(const fs::path& target,
                                          const std::vector<std::uint8_t>& bytes) {
    std::error_code ec;
    fs::create_directories(target.parent_path(), ec);
    if (ec) return ec.message();
    SlotLock lock(target, kSlotLockWait, "ほかのゲームがこのファイルに書き込んでいます");
    if (lock.Failure()) return lock.Failure();
    return ReplaceUnderLock(target, bytes);
}

bool SlotInRange(int slot) {
    return slot >= kAutoSaveSlot && slot <= kSaveSlots;
}

bool SlotHoldsFile(const fs::path& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

}  // namespace

fs::path DefaultSaveDirectory() {
    const char* data_home = std::getenv("XDG_DATA_HOME");
    if (data_home && *data_home && fs::path(data_home).is_absolute()) {
        return fs::path(data_home) / "velmora";
    }
    const char* home = std::getenv("HOME");
    fs::path base = (home && *home) ? fs::path(home) : fs::current_path();
    return base / ".local" / "share" / "velmora";
}

fs::path SlotPath(const fs::path& dir, int slot) {
    if (slot == kAutoSaveSlot) return dir / "AutoSave.dat";
    return dir / ("Save" + std::to_string(slot) + ".dat");
}

std::optional<std::string> WriteFileReplacing(const fs::path& target,
                                              const std::vector<std::uint8_t>& bytes) {
    return WriteReplacing(target, bytes);
}

fs::path SlotOrdersPath(const fs::path& dir, int slot) {
    fs::path path = SlotPath(dir, slot);
    path.replace_extension(".orders.txt");
    return path;
}

std::string SlotName(int slot) {
    if (slot == kAutoSaveSlot) return "オートセーブ";
    return "セーブ" + std::to_string(slot);
}

std::string SlotBusyMessage(int slot) {
    return "ほかのゲームが" + SlotName(slot) +
           "にセーブしているため、セーブできませんでした。少し待ってからもう一度セーブしてください。";
}

std::string EmptySlotMessage(int slot) {
    return SlotName(slot) + "にはまだ何もセーブされていません。";
}

SlotSummary DescribeSlot(const fs::path& dir, int slot) {
    SlotSummary summary;
    const fs::path path = SlotPath(dir, slot);
    if (!SlotInRange(slot) || !SlotHoldsFile(path)) return summary;
    summary.What = SlotSummary::Kind::kNotASave;
    // Only the header, the clock and the scenario's name are read: the menus
    // label every slot, and decoding whole saves there would cost each time.
    const auto bytes = ReadWholeFile(path);
    if (!bytes) return summary;
    const std::optional<std::uint32_t> version = HeaderAndChecksumMatch(*bytes);
    if (!version) return summary;
    const auto hour = static_cast<std::int32_t>(U32At(*bytes, ScalarsOffset()));
    const auto turn = static_cast<std::int32_t>(U32At(*bytes, ScalarsOffset() + 4));
    if (!limits::kHour.Holds(hour) || !limits::kTurn.Holds(turn)) return summary;
    summary.What = SlotSummary::Kind::kSave;
    summary.Turn = turn;
    summary.Hour = hour;
    if (*version >= 3) {
        const std::uint32_t slot_of_name = U32At(*bytes, FixedPartEnd(*version) - 4);
        summary.ScenarioFile = StringTableEntry(*bytes, *version, slot_of_name);
    }
    std::error_code ec;
    summary.Written = fs::last_write_time(path, ec);
    return summary;
}

std::vector<std::uint8_t> EncodeSave(const GameState& state) {
    SaveWriter writer;
    writer.Header();
    VisitSave(writer, state, kSaveFormatVersion);
    return writer.Finish(state.MessageLog, OrderLogText(state.Orders));
}

std::unique_ptr<GameState> DecodeSave(const std::vector<std::uint8_t>& bytes,
                                      const GameState& base) {
    return DecodeSave(bytes, base, nullptr);
}

std::unique_ptr<GameState> DecodeSave(const std::vector<std::uint8_t>& bytes,
                                      const GameState& base, std::string* field_outside) {
    const std::optional<std::uint32_t> version = HeaderAndChecksumMatch(bytes);
    if (!version) return nullptr;
    std::optional<SaveTail> tail = ReadTail(bytes, *version);
    if (!tail) return nullptr;
    // A version 2 file names no scenario: it continues the one set up.
    auto decoded = std::make_unique<GameState>(base);
    decoded->MessageLog = std::move(tail->Log);
    BudgetedTexts texts(tail->Texts);
    SaveReader reader(std::span<const std::uint8_t>(bytes.data(), FixedPartEnd(*version)), texts);
    reader.Seek(kHeaderSize);
    try {
        VisitSave(reader, *decoded, *version);
    } catch (const std::exception&) {
        return nullptr;
    }
    if (!reader.Good()) {
        if (field_outside && reader.BadField()) *field_outside = *reader.BadField();
        return nullptr;
    }
    if (std::optional<std::string> outside = FieldOutsideLimits(*decoded)) {
        if (field_outside) *field_outside = *outside;
        return nullptr;
    }
    if (tail->Orders) {
        decoded->Orders = std::move(*tail->Orders);
    } else {
        // A save from before order logs: it can be played on, not replayed.
        decoded->Orders = OrderLog{decoded->ScenarioFile, 0, {}, {}};
        decoded->Orders.Lines.push_back(
            {decoded->Turn, "# loaded from a save without an order log: the orders before are not known"});
    }
    return decoded;
}

namespace {

// The save and the order log beside it (to read or to send; the save holds
// it too), both under the slot's one lock: a second game saving into the
// slot never leaves its log beside the other game's save.
std::optional<std::string> WriteSlotAndLog(const GameState& state, const fs::path& dir, int slot,
                                           std::chrono::milliseconds lock_wait, fs::path& target) {
    target = SlotPath(dir, slot);
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) return ec.message();
    SlotLock lock(target, lock_wait, SlotBusyMessage(slot));
    if (lock.Failure()) return lock.Failure();
    if (auto failure = ReplaceUnderLock(target, EncodeSave(state))) return failure;
    target = SlotOrdersPath(dir, slot);
    const std::string text = OrderLogText(state.Orders);
    return ReplaceUnderLock(target, std::vector<std::uint8_t>(text.begin(), text.end()));
}

}  // namespace

bool SaveGame(const GameState& state, Frontend& frontend, const fs::path& dir, int slot,
              std::chrono::milliseconds lock_wait) {
    fs::path target = SlotPath(dir, slot);
    const std::optional<std::string> failure =
        SlotInRange(slot) ? WriteSlotAndLog(state, dir, slot, lock_wait, target)
                          : std::optional<std::string>("セーブスロットは 1 から 5 までです");
    if (!failure) return true;
    frontend.MessageOk("エラー", target.string() + ": " + *failure);
    return false;
}

bool LoadGame(GameState& state, Frontend& frontend, const fs::path& dir, int slot) {
    return LoadGameOnto(state, state, frontend, dir, slot);
}

bool LoadGameOnto(GameState& state, const GameState& base, Frontend& frontend, const fs::path& dir,
                  int slot) {
    std::unique_ptr<GameState> loaded;
    const fs::path path = SlotPath(dir, slot);
    const bool holdsFile = SlotInRange(slot) && SlotHoldsFile(path);
    std::string field_outside;
    if (holdsFile) {
        if (auto bytes = ReadWholeFile(path)) loaded = DecodeSave(*bytes, base, &field_outside);
    }
    if (!loaded) {
        if (holdsFile && !field_outside.empty()) {
            frontend.MessageOk("エラー", path.string() + ": " + field_outside);
        } else if (holdsFile) {
            frontend.MessageOk("エラー", kNotASave);
        } else {
            frontend.MessageOk("ロード", EmptySlotMessage(slot));
        }
        frontend.RedrawMap();
        return false;
    }
    state = std::move(*loaded);
    UpdateCaption(state, frontend);
    frontend.RedrawMap();
    return true;
}

}  // namespace velmora
