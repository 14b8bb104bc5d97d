// SPDX-License-Identifier: MIT
#include "Prompts.h"

#include <QMessageBox>

namespace quindelo {

namespace {

// Caption of the questions, the warning and the missing-resource box; Message and Error are
// captioned with kApplicationTitle instead.
const QString kCaption = QStringLiteral("Board Editor");

// Any button code other than Yes or No becomes Cancel, so a Yes/No/Cancel question closed without
// a choice answers Cancel.
TAnswer ToAnswer(int button) {
    if (button == QMessageBox::Yes) return TAnswer::Yes;
    if (button == QMessageBox::No) return TAnswer::No;
    return TAnswer::Cancel;
}

} // namespace

// Yes is the default button here, so Enter answers Yes.
TAnswer TMessageBoxPrompts::AskYesNoCancel(const QString& text) {
    return ToAnswer(QMessageBox::question(parent_, kCaption, text,
                                          QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                                          QMessageBox::Yes));
}

// A byDefault of No makes No the Enter button; Yes and Cancel both make it Yes.
TAnswer TMessageBoxPrompts::AskYesNo(const QString& text, TAnswer byDefault) {
    // Closing the box without an answer counts as No: nothing gets overwritten.
    const int b = QMessageBox::question(parent_, kCaption, text, QMessageBox::Yes | QMessageBox::No,
                                        byDefault == TAnswer::No ? QMessageBox::No : QMessageBox::Yes);
    return b == QMessageBox::Yes ? TAnswer::Yes : TAnswer::No;
}

void TMessageBoxPrompts::Warn(const QString& text) {
    QMessageBox::warning(parent_, kCaption, text, QMessageBox::Ok);
}

void TMessageBoxPrompts::Message(const QString& text) {
    // A box built by hand so that it can have NoIcon; exec shows it modally and returns once it is
    // dismissed.
    QMessageBox box(QMessageBox::NoIcon, QString::fromUtf8(kApplicationTitle), text, QMessageBox::Ok, parent_);
    box.exec();
}

void TMessageBoxPrompts::Error(const QString& text) {
    // Same critical box as Missing; only the caption differs.
    QMessageBox::critical(parent_, QString::fromUtf8(kApplicationTitle), text, QMessageBox::Ok);
}

void TMessageBoxPrompts::Missing(const QString& text) {
    QMessageBox::critical(parent_, kCaption, text, QMessageBox::Ok);
}

} // namespace quindelo
