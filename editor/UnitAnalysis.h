// SPDX-License-Identifier: MIT
// The Board Analysis window: every position play reaches from the board's pattern, searched on a
// worker thread while the editor stays usable, with the dead ends, the longest way back and how
// far the game's scramble leaves the board. "Show" starts a test in the nearest dead end. The title
// names the board analysed; once the board on screen differs from it, the figures are greyed,
// say whose they are, and "Analyse again" studies the board on screen.
#pragma once

#include "EditorHost.h"
#include "SearchTask.h"
#include "SmallDialog.h"
#include "engine/BoardStudy.h"

#include <functional>
#include <memory>
#include <string>

class QLabel;
class QProgressBar;
class QPushButton;

namespace quindelo {

class TDistanceChart;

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
    // Positions at each distance from the solved board, or the solved scrambles' lengths.
    TDistanceChart* Chart;
    QPushButton* ButtonShow;
    QPushButton* ButtonAgain;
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
    // Analyses the board on screen, whatever was shown before.
    void ButtonAgainClick();
    // The main window drew the board in full (after an edit, a file command, the end of a test):
    // when it no longer plays as the board analysed, the figures are marked as that board's and
    // a search still running for it stops. A test's moves do not count, only how it ends.
    void BoardShown();

    bool Searching() const { return search_.Running(); }
    // The board on screen is not the one analysed (or being analysed).
    bool Stale() const { return stale_; }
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
    void Progress(const TSearchProgress& p);
    void Done(const TBoardStudy& study);
    void ShowChart(const TBoardStudy& study);
    // The board the author sees: during a test, with the pattern from before it.
    bool PlaysAsShown(const TBoardRecord& b) const;
    // Title, buttons and the note for what is shown now.
    void ShowState();

    IEditorHost& host_;
    TSearchTask search_;
    std::unique_ptr<TBoardRecord> board_; // the board analysed
    std::string boardName_;               // its file name, UTF-8; empty for a new board
    std::unique_ptr<TBoardStudy> result_;
    QString resultNote_; // what the result itself says beyond the figures
    bool stale_ = false;
    bool stopped_ = false; // a search was dropped because the board changed
};

} // namespace quindelo
