// SPDX-License-Identifier: MIT
#include "UnitSound.h"

#include "model/FileList.h"
#include "platform/Sound.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QPushButton>

namespace quindelo {

namespace {

QPushButton* Button(const QString& caption, const QRect& place, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setGeometry(place);
    button->setCursor(Qt::PointingHandCursor);
    button->setAutoDefault(false);
    return button;
}

} // namespace

TFormSound::TFormSound(IEditorHost& host) : TSmallDialog(host.MainWindow(), "Move Sound .."), host_(host) {
    setFixedSize(233, 122);

    Bevel1 = new QFrame(this);
    Bevel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Bevel1->setGeometry(8, 8, 217, 73);

    ComboSound = new QComboBox(this);
    ComboSound->setObjectName("ComboSound");
    ComboSound->setEditable(false);
    ComboSound->setMaxVisibleItems(16);
    ComboSound->setCursor(Qt::PointingHandCursor);
    ComboSound->setGeometry(24, 21, 185, 25);

    CheckBoxInactive = new QCheckBox("Sound Enabled", this);
    CheckBoxInactive->setObjectName("CheckBoxInactive");
    CheckBoxInactive->setCursor(Qt::PointingHandCursor);
    CheckBoxInactive->setGeometry(24, 53, 120, 19);

    ButtonPlay = Button("&Play", QRect(8, 90, 57, 25), this);
    ButtonPlay->setObjectName("ButtonPlay");
    ButtonOK = Button("&OK", QRect(104, 90, 57, 25), this);
    ButtonOK->setObjectName("ButtonOK");
    ButtonCancel = Button("&Cancel", QRect(168, 90, 57, 25), this);
    ButtonCancel->setObjectName("ButtonCancel");
    ButtonPlay->setEnabled(false);

    connect(ComboSound, &QComboBox::activated, this, [this] { ComboSoundClick(); });
    connect(CheckBoxInactive, &QCheckBox::clicked, this, [this] { CheckBoxInactiveClick(); });
    connect(ButtonPlay, &QPushButton::clicked, this, [this] { ButtonPlayClick(); });
    connect(ButtonOK, &QPushButton::clicked, this, [this] { ButtonOKClick(); });
    connect(ButtonCancel, &QPushButton::clicked, this, [this] { ButtonCancelClick(); });

    // Creates the drop-down list now, so that Enter and Esc are watched there too.
    ComboSound->view();
    WatchKeys();
}

void TFormSound::ShowChoice(bool enabled) {
    CheckBoxInactive->setChecked(enabled);
    ButtonPlay->setEnabled(enabled);
}

void TFormSound::Activate() {
    TEditorConfig& cfg = host_.Config();
    FillSortedList(*ComboSound, ListedNames(host_.Folders().SoundsFolder(), "*.WAV"));
    if (ComboSound->count() == 0) {
        host_.Prompts().Missing("No WAV files founded in'Sounds' folder.");
        cfg.MoveSound.SetRaw("");
        // This runs while the dialog is being shown, before its modal loop exists: closing now
        // would leave that loop waiting on a hidden dialog.
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
        return;
    }

    const QString wanted = QString::fromStdString(Cp1252ToUtf8(cfg.MoveSound.Raw()));
    int found = -1;
    if (!wanted.isEmpty())
        for (int i = 0; i < ComboSound->count() && found < 0; ++i)
            if (ComboSound->itemText(i) == wanted) found = i;
    ComboSound->setCurrentIndex(found);
    ComboSound->setFocus();
    ShowChoice(found >= 0);
}

void TFormSound::ComboSoundClick() {
    ShowChoice(ComboSound->currentIndex() >= 0);
}

void TFormSound::CheckBoxInactiveClick() {
    const bool enabled = CheckBoxInactive->isChecked();
    ComboSound->setCurrentIndex(enabled ? 0 : -1);
    ButtonPlay->setEnabled(enabled);
}

void TFormSound::ButtonPlayClick() {
    if (!CheckBoxInactive->isChecked()) return;
    // Playback is silent without a device: a Play button that does nothing needs a word.
    if (!AudioOutputAvailable()) {
        host_.Prompts().Message(QString::fromUtf8(kNoAudioDevice));
        return;
    }
    // The name as listed; the file may differ in case (sounds made on Windows).
    host_.PlaySound(
        FolderFile(host_.Folders().SoundsFolder(), ComboSound->currentText().toStdString() + ".WAV"));
}

void TFormSound::ButtonOKClick() {
    TCountedString<50>& sound = host_.Config().MoveSound;
    // One byte a character in the record: storing cuts the name to its first 50 characters.
    sound.SetRaw(CheckBoxInactive->isChecked() ? Utf8ToCp1252(ComboSound->currentText().toStdString()) : "");
    accept();
}

void TFormSound::ButtonCancelClick() {
    reject();
}

void TFormSound::EnterPressed() {
    QAbstractItemView* list = ComboSound->view();
    if (list->isVisible()) {
        // The list is open: the name under the highlight is the one picked.
        const int row = list->currentIndex().row();
        ComboSound->hidePopup();
        if (row >= 0) {
            ComboSound->setCurrentIndex(row);
            ComboSoundClick();
        }
    }
    if (ButtonOK->isEnabled()) ButtonOKClick();
}

void TFormSound::EscapePressed() {
    ComboSound->hidePopup();
    ButtonCancelClick();
}

} // namespace quindelo
