// What the desktop test waits for: with VELMORA_TYPING_REPORT naming a file,
// the windows append one line there for each step of the presentation
// (a page typed, captions begun and ended, a conversation closed, the turn
// part of the window caption, a replay ended).
#pragma once

#include <QString>

namespace velmora::ui {

void reportProgress(const QString& line);

}  // namespace velmora::ui
