// SPDX-License-Identifier: MIT
// The Board Analysis window: every position play reaches from the board's pattern, searched on a
// worker thread while the editor stays usable, with the dead ends, the longest way back and how
// far the game's scramble leaves the board. "Show" starts a test in the nearest dead end.
#pragma once

#include "EditorHost.h"
#include "SearchTask.h"
#include "SmallDialog.h"
#include "engine/BoardStudy.h"

#include <functional>
#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;

namespace quindelo {

class TFormAnalysis : public TSmallDialog {
    Q_OBJECT
  public:
    explicit TFormAnalysis(IEditorHost& host);

    QProgressBar* ProgressBar;
    QLabel* LabelPositions;
    QLabel* LabelDeadEnds;
    QLabel* LabelLongest;
    QLabel* LabelScramble;
    QLabel* LabelNote;
    QPushButton* ButtonShow;
    QPushButton* ButtonCancel;
    QPushButton* ButtonClose;

    // Tools › Analyse: shows the window and analyses the board on screen, unless the last
    // finished analysis is of this very board.
    void Analyse();
    // Stops the search; what it found so far is shown.
    void ButtonCancelClick();
    // Starts a test in the dead end the analysis found.
    void ButtonShowClick();
    // Stops the search and hides the window.
    void ButtonCloseClick();

    bool Searching() const { return search_.Running(); }
    // The last analysis shown; null before the first and while one runs.
    const TBoardStudy* Result() const { return result_.get(); }
    // Starts a test from a position of the board on screen; set by the main window.
    std::function<void(const TPattern&)> StartTestAt;
    // Stored positions at which the search stops, as the command-line tool's default.
    uint64_t SearchLimit = 2000000;

    void reject() override { ButtonCloseClick(); }

  protected:
    void EnterPressed() override;
    void EscapePressed() override;

  private:
    void Start();
    void Progress(uint64_t positions);
    void Done(const TBoardStudy& study);

    IEditorHost& host_;
    TSearchTask search_;
    std::unique_ptr<TBoardRecord> board_; // the board analysed
    std::unique_ptr<TBoardStudy> result_;
};

} // namespace quindelo
