// SPDX-License-Identifier: MIT
// The move sound dialog: picks the WAV file of the Sounds folder that a test plays after each
// move, plays it on request, or switches the sound off. Its only output is MoveSound.
#pragma once

#include "editor/EditorHost.h"
#include "editor/SmallDialog.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QPushButton;

namespace quindelo {

// What Play says on a machine without an audio output.
inline constexpr char kNoAudioDevice[] = "No audio device is available: the sound cannot be played.";

class TFormSound : public TSmallDialog {
    Q_OBJECT
  public:
    explicit TFormSound(IEditorHost& host);

    QFrame* Bevel1;
    QComboBox* ComboSound;
    QCheckBox* CheckBoxInactive; // "Sound Enabled"; keeps its state between openings
    QPushButton* ButtonPlay;
    QPushButton* ButtonOK;
    QPushButton* ButtonCancel;

    // On every show: lists the sounds and selects MoveSound (exact, case-sensitive name). With no
    // sound at all: says so, switches the sound off and closes.
    void Activate() override;
    // The author picked a name (or none) in the list.
    void ComboSoundClick();
    // The author clicked "Sound Enabled": checked selects the first sound, unchecked none.
    void CheckBoxInactiveClick();
    // Plays the selected sound when enabled; returns at once. Without an audio output it says
    // so instead.
    void ButtonPlayClick();
    // MoveSound := the selected name cut to 50 characters, or empty when disabled; closes.
    void ButtonOKClick();
    // Closes; MoveSound unchanged.
    void ButtonCancelClick();

  protected:
    // In the open list too: Enter takes the highlighted name and acts as OK.
    void EnterPressed() override;
    void EscapePressed() override;

  private:
    void ShowChoice(bool enabled);

    IEditorHost& host_;
};

} // namespace quindelo
