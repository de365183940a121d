// The standard buttons in Japanese, like every other text of the game.
#pragma once

#include <QString>

namespace velmora::ui {

inline QString decideCaption() { return QStringLiteral("決定"); }
inline QString cancelCaption() { return QStringLiteral("キャンセル"); }
inline QString closeCaption() { return QStringLiteral("閉じる"); }

// The rules name a question's buttons "OK" and "Cancel"; the player reads
// them in Japanese. Other captions ("はい", "いいえ") pass unchanged.
inline QString shownCaption(const QString& caption) {
    if (caption == QLatin1String("OK")) return decideCaption();
    if (caption == QLatin1String("Cancel")) return cancelCaption();
    return caption;
}

}  // namespace velmora::ui
