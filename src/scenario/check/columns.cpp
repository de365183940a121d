/*
 * Holds the column layouts of the three data file kinds and checks one line against a layout.
 * SeparatorsFit looks at the raw line text, and CheckColumns looks at the line already split into
 * columns. Each reports through CheckRun and returns false when the line can be checked no
 * further.
 */
#include "scenario/check/columns.h"

#include "model/text.h"
#include "scenario/script.h"

namespace velmora::check {

// Fields in order: column count, whether leading blanks are skipped, integer columns, 8-bit
// columns, and text columns with their byte capacity; of the three layouts, only this one skips
// leading blanks.
const ColumnLayout kAircraftLayout{
    21,
    true,
    {0, 5, 7, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20},
    {},
    {{1, 255}, {2, 30}, {4, 30}, {6, 30}, {8, 30}, {9, 50}, {10, 30}}};

const ColumnLayout kShipClassLayout{25,
                                    false,
                                    {0, 4, 5, 6, 7, 8, 9, 15, 16, 19, 20, 22},
                                    {10, 11, 12, 13, 14, 17, 18, 21},
                                    {{1, 40}, {2, 30}, {3, 10}, {23, 40}, {24, 30}}};

const ColumnLayout kSideFileLayout{12, false, {0, 3, 4, 5, 6, 7, 8, 9, 10, 11}, {}, {{2, 40}}};

// A tab or a leading blank shifts every column; said once, instead of the
// column errors it would cause. False when the line has one.
bool SeparatorsFit(CheckRun& run, const fs::path& file, int line, std::string_view text,
                   const ColumnLayout& layout) {
    if (text.find('\t') != std::string_view::npos) {
        run.Error(file, line,
                  "タブ文字は列の区切りになりません (列は半角空白で区切ってください)");
        return false;
    }
    // A layout that skips leading separators accepts leading blanks, so only the other layouts are
    // refused here.
    if (!layout.skip_leading_separators && !text.empty() && text.front() == ' ') {
        run.Error(file, line,
                  "行頭の空白のため列 0 が空になり、列がすべて 1 つずれます "
                  "(行頭の空白を消してください)");
        return false;
    }
    return true;
}

// Checks the columns of one line; false when the line is too short to be
// checked further.
bool CheckColumns(CheckRun& run, const fs::path& file, int line,
                  const std::vector<std::string>& columns, const ColumnLayout& layout) {
    // Every index in the three layouts is below that layout's count, so once this passes, the
    // loops below can index columns directly.
    if (columns.size() < layout.count) {
        run.Error(file, line,
                  "列が足りません: " + std::to_string(layout.count) + " 列必要ですが " +
                      std::to_string(columns.size()) + " 列です");
        return false;
    }
    for (std::size_t i : layout.integers) {
        if (!IsInteger(columns[i])) {
            run.Error(file, line,
                      "列 " + std::to_string(i) + " の" + Quoted(columns[i]) +
                          "は整数ではありません (0 として読まれます)");
        }
    }
    for (std::size_t i : layout.bytes) {
        int value = 0;
        if (!ParseScriptInteger(columns[i], value)) {
            run.Error(file, line,
                      "列 " + std::to_string(i) + " の" + Quoted(columns[i]) +
                          "は整数ではありません (0 として読まれます)");
        } else if (value < 0 || value > 255) {
            // For example 300 becomes 300 & 0xFF = 44, and -1 becomes 255.
            run.Error(file, line,
                      "列 " + std::to_string(i) + " の " + std::to_string(value) +
                          " は 0～255 の範囲外です (下位 8 ビットの " +
                          std::to_string(value & 0xFF) + " になります)");
        }
    }
    for (const TextColumn& text : layout.texts) {
        // Overlong text is a warning, not an error; a capacity of 0 skips the check.
        if (text.capacity > 0 && Cp932Length(columns[text.index]) > text.capacity) {
            run.Warn(file, line,
                     "列 " + std::to_string(text.index) + " の" + Quoted(columns[text.index]) +
                         "は " + std::to_string(text.capacity) +
                         " バイトを超えるため切り詰められます");
        }
    }
    // True even after errors above: only a short line stops further checks.
    return true;
}

}  // namespace velmora::check
