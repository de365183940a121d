// The choice after the last turn's victory window.
#pragma once

#include <QString>

#include "scenario/campaign.h"

class QWidget;

namespace velmora::map {

enum class WhatNext { kPlayOn, kNextScenario, kNewGame, kLoad, kTitle };

// Asks the player, modally: play on, "次のシナリオへ" (offered when the
// script names one), "新規", "ロード" or back to the title. The note says why
// a named follow-up cannot be opened.
WhatNext askWhatNext(QWidget* parent, GameResult result, bool hasNext, const QString& note);

}  // namespace velmora::map
