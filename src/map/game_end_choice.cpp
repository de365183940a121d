/*
 * Shows the end-of-game choice as a modal QMessageBox and maps the clicked button back to a
 * WhatNext value. The next-scenario button exists only when hasNext is set. When it is present it
 * is the default button; otherwise playing on is the default.
 */
#include "map/game_end_choice.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>

#include "ui/fonts.h"

namespace velmora::map {

WhatNext askWhatNext(QWidget* parent, GameResult result, bool hasNext, const QString& note) {
    QMessageBox box(parent);
    box.setWindowFlag(Qt::WindowStaysOnTopHint);  // above the orders palette
    box.setWindowTitle(QStringLiteral("ゲーム終了"));
    box.setFont(ui::uiFont(ui::kPGothic, 9));
    const QString outcome = result == GameResult::kWin    ? QStringLiteral("勝利しました。")
                            : result == GameResult::kLoss ? QStringLiteral("敗北しました。")
                                                          : QStringLiteral("引き分けでした。");
    box.setText(outcome + QStringLiteral("次はどうしますか？"));
    if (!note.isEmpty()) box.setInformativeText(note);
    // Playing on is the only button with RejectRole, so QMessageBox takes it as the escape button.
    QPushButton* playOn = box.addButton(QStringLiteral("このまま続ける"), QMessageBox::RejectRole);
    QPushButton* next =
        hasNext ? box.addButton(QStringLiteral("次のシナリオへ"), QMessageBox::AcceptRole) : nullptr;
    QPushButton* fresh = box.addButton(QStringLiteral("新規"), QMessageBox::ActionRole);
    QPushButton* load = box.addButton(QStringLiteral("ロード"), QMessageBox::ActionRole);
    QPushButton* title = box.addButton(QStringLiteral("タイトルへ"), QMessageBox::ActionRole);
    box.setDefaultButton(next != nullptr ? next : playOn);
    box.exec();
    const QAbstractButton* chosen = box.clickedButton();
    // A box closed without a button, or any button not matched below, means playing on. next is
    // null when it is not offered, so it never matches a real click.
    if (chosen == nullptr) return WhatNext::kPlayOn;
    if (chosen == next) return WhatNext::kNextScenario;
    if (chosen == fresh) return WhatNext::kNewGame;
    if (chosen == load) return WhatNext::kLoad;
    if (chosen == title) return WhatNext::kTitle;
    return WhatNext::kPlayOn;
}

}  // namespace velmora::map
