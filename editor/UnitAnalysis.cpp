// SPDX-License-Identifier: MIT
#include "UnitAnalysis.h"

#include "DistanceChart.h"
#include "engine/AnalysisText.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace quindelo {

namespace {

// Whether a plays as b does with bPattern: size, blocks, pattern, jump pairs, turns and move step.
// The text layer, the names and the rank tables do not count.
bool SamePlay(const TBoardRecord& a, const TBoardRecord& b, const TPattern& bPattern) {
    // Compares the bytes from offset `from` up to, but not including, `to` in both records, so one
    // call covers a run of adjacent fields at once.
    auto same = [&](size_t from, size_t to) {
        return std::memcmp(reinterpret_cast<const char*>(&a) + from, reinterpret_cast<const char*>(&b) + from,
                           to - from) == 0;
    };
    // The pattern must end exactly where the text layer starts. The first range plus the pattern
    // then reach TextLayer, and the stretch from TextLayer up to Jumps is the one left out.
    static_assert(offsetof(TBoardRecord, Pattern) + sizeof(TPattern) == offsetof(TBoardRecord, TextLayer));
    // a's pattern is compared with bPattern, not with b.Pattern. The caller can then pass the
    // pattern the author sees, which differs from the stored one during a test. MoveStep is
    // checked by value on its own.
    return same(0, offsetof(TBoardRecord, Pattern)) && std::memcmp(&a.Pattern, &bPattern, sizeof(TPattern)) == 0 &&
           same(offsetof(TBoardRecord, Jumps), offsetof(TBoardRecord, MainRanks)) && a.MoveStep == b.MoveStep;
}

// One figure of the result: selectable so it can be copied, and named so it can be found by object
// name.
QLabel* ValueLabel(const char* name, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Long figures wrap instead of running off a small screen.
    label->setWordWrap(true);
    return label;
}

} // namespace

// Builds the window before any analysis has run. The closing ShowState gives the plain title,
// leaves Show and Cancel disabled, and enables Analyse again because there is no result yet.
TFormAnalysis::TFormAnalysis(IEditorHost& host) : TSmallDialog(host.MainWindow(), "Board Analysis"), host_(host) {
    // The editor stays usable while the search runs.
    setModal(false);

    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName("ProgressBar");
    ProgressBar->setMinimumWidth(420);
    LabelPositions = ValueLabel("LabelPositions", this);
    LabelDeadEnds = ValueLabel("LabelDeadEnds", this);
    LabelLongest = ValueLabel("LabelLongest", this);
    LabelScramble = ValueLabel("LabelScramble", this);
    LabelNote = ValueLabel("LabelNote", this);
    Chart = new TDistanceChart(this);
    ButtonShow = new QPushButton("&Show", this);
    ButtonShow->setObjectName("ButtonShow");
    ButtonShow->setToolTip("Start a test in the nearest dead end");
    ButtonAgain = new QPushButton("&Analyse again", this);
    ButtonAgain->setObjectName("ButtonAgain");
    ButtonAgain->setToolTip("Analyse the board on screen");
    ButtonCancel = new QPushButton("Cancel", this);
    ButtonCancel->setObjectName("ButtonCancel");
    ButtonClose = new QPushButton("Close", this);
    ButtonClose->setObjectName("ButtonClose");

    auto* grid = new QGridLayout;
    grid->setColumnStretch(1, 1);
    // Caption and value label of each figure row, in this order. The grid row of each is its index
    // here.
    const struct {
        const char* caption;
        QLabel* value;
    } rows[] = {{"Positions:", LabelPositions},
                {"Dead ends:", LabelDeadEnds},
                {"Longest way back:", LabelLongest},
                {"Scramble distance:", LabelScramble}};
    int row = 0;
    for (const auto& r : rows) {
        grid->addWidget(new QLabel(r.caption, this), row, 0, Qt::AlignTop);
        // Only the dead ends share their row, with Show.
        grid->addWidget(r.value, row, 1, 1, r.value == LabelDeadEnds ? 1 : 2, Qt::AlignTop);
        ++row;
    }
    // Row 1 is "Dead ends:". Its value label spans only column 1, which leaves column 2 of that
    // row free for Show. Reordering rows must keep this index in step.
    grid->addWidget(ButtonShow, 1, 2, Qt::AlignTop);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ButtonAgain);
    buttons->addStretch(1);
    buttons->addWidget(ButtonCancel);
    buttons->addWidget(ButtonClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ProgressBar);
    layout->addLayout(grid);
    layout->addWidget(Chart);
    layout->addWidget(LabelNote);
    layout->addLayout(buttons);

    connect(ButtonShow, &QPushButton::clicked, this, &TFormAnalysis::ButtonShowClick);
    connect(ButtonAgain, &QPushButton::clicked, this, &TFormAnalysis::ButtonAgainClick);
    connect(ButtonCancel, &QPushButton::clicked, this, &TFormAnalysis::ButtonCancelClick);
    connect(ButtonClose, &QPushButton::clicked, this, &TFormAnalysis::ButtonCloseClick);
    ButtonClose->setDefault(true);
    ShowState();
    WatchKeys();
}

// Uses host_.BoardPattern(), which during a test is the pattern from before the test. A test's
// moves therefore never make the analysed board look changed.
bool TFormAnalysis::PlaysAsShown(const TBoardRecord& b) const {
    return SamePlay(b, host_.Document().Board(), host_.BoardPattern());
}

// BoardShown runs before the checks so that stale_ matches the board on screen. If that board
// changed, it has already dropped any search for the old one, and Searching() is then false.
void TFormAnalysis::Analyse() {
    show();
    raise();
    activateWindow();
    BoardShown();
    if (Searching()) return;
    // A finished analysis of this board is kept, including one cut at SearchLimit. Only a
    // cancelled, stale or missing result is searched again.
    if (result_ && !stale_ && result_->Analysis.End != TSearchEnd::Cancelled) return;
    Start();
}

void TFormAnalysis::Start() {
    // The record analysed carries the pattern the author sees. PlaysAsShown compares it later in
    // the same way, so a fresh start is never stale.
    board_ = std::make_unique<TBoardRecord>(host_.Document().Board());
    board_->Pattern = host_.BoardPattern();
    boardName_ = host_.Document().FileName();
    result_.reset();
    stale_ = stopped_ = false;
    for (QLabel* l : {LabelPositions, LabelDeadEnds, LabelLongest, LabelScramble})
        l->setText("...");
    Chart->SetCounts({}, {}, {});
    resultNote_ = "Searching every position play reaches from the board's pattern.";
    // The default SearchLimit of 2,000,000 fits in int. Positions beyond it are clamped in
    // Progress.
    ProgressBar->setRange(0, int(SearchLimit));
    ProgressBar->setValue(0);
    ProgressBar->setFormat("%v positions");

    // The search gets its own copy, independent of board_, which a later Start replaces.
    auto board = std::make_shared<const TBoardRecord>(*board_);
    TSearchLimits limits;
    limits.MaxPositions = SearchLimit;
    // Sharing the task's cancel flag lets ButtonCancelClick stop StudyBoard while it runs.
    limits.Cancel = search_.CancelFlag();
    // The lambda performs the search. Progress reports are wrapped in post rather than calling
    // Progress directly. The callable it returns is the delivery that hands the finished study to
    // Done.
    search_.Start([this, board, limits](const TSearchTask::TPost& post) mutable -> TSearchTask::TDelivery {
        // limits is captured by value and the lambda is mutable, so the progress callback can be
        // set here, where post is known.
        limits.Progress = [this, post](const TSearchProgress& p) { post([this, p] { Progress(p); }); };
        auto study = std::make_shared<TBoardStudy>(StudyBoard(*board, limits));
        return [this, study] { Done(*study); };
    });
    ShowState();
}

void TFormAnalysis::Progress(const TSearchProgress& p) {
    // A negative ScramblesSolved means the search is still counting positions. Zero or more means
    // the scramble phase has begun.
    if (p.ScramblesSolved >= 0) {
        // After the positions, the scrambles are solved one by one.
        if (ProgressBar->maximum() != kScrambleDistanceSeeds) {
            ProgressBar->setRange(0, kScrambleDistanceSeeds);
            ProgressBar->setFormat("%v of %m scrambles solved");
        }
        ProgressBar->setValue(p.ScramblesSolved);
        return;
    }
    // Clamped so the bar never passes its maximum. For example, a report of 2,000,317 positions
    // shows as 2,000,000.
    ProgressBar->setValue(int(std::min<uint64_t>(p.Positions, SearchLimit)));
}

void TFormAnalysis::Done(const TBoardStudy& study) {
    result_ = std::make_unique<TBoardStudy>(study);
    const TAnalysis& a = study.Analysis;
    // A full 1-of-1 bar whose text names how the search ended: "complete", "cancelled", or "cut"
    // when it stopped at the limit.
    ProgressBar->setRange(0, 1);
    ProgressBar->setValue(1);
    ProgressBar->setFormat(a.Complete() ? "complete" : a.End == TSearchEnd::Cancelled ? "cancelled" : "cut");

    const TStudyText text = StudyText(study, TStudyWording::Window,
                                      [](uint64_t n) { return GroupedNumber(n).toStdString(); });
    LabelPositions->setText(QString::fromStdString(text.Positions));
    LabelDeadEnds->setText(QString::fromStdString(text.DeadEnds));
    LabelLongest->setText(QString::fromStdString(text.Longest));
    LabelScramble->setText(QString::fromStdString(text.Scramble));
    ShowChart(study);

    // The note is empty for a complete search. It explains a cancelled search, and for a cut one
    // it names the limit.
    resultNote_ = a.Complete() ? QString()
                  : a.End == TSearchEnd::Cancelled
                      ? QString("The search was cancelled.")
                      : QString("The board has more positions than the search keeps (%1); what lies beyond is "
                                "not known.")
                            .arg(GroupedNumber(SearchLimit));
    ShowState();
}

void TFormAnalysis::ShowChart(const TBoardStudy& study) {
    const TAnalysis& a = study.Analysis;
    // Scramble lengths take precedence once at least one scramble was solved. Otherwise the chart
    // shows the distance layers, unless there is only one layer or the search was cancelled.
    if (study.Solved.Seeds > 0 && study.Solved.Found > 0) {
        std::vector<uint64_t> counts;
        for (int n : study.Solved.Lengths) {
            // A negative length marks a scramble without a way back found. Counts are indexed by
            // length, so lengths {3, 5, 3, -1} give {0, 0, 0, 2, 0, 1}.
            if (n < 0) continue;
            if (counts.size() <= size_t(n)) counts.resize(size_t(n) + 1);
            ++counts[size_t(n)];
        }
        Chart->SetCounts(std::move(counts), "Scrambles by the moves of the way back found:", "scramble");
    } else if (a.Layers.size() > 1 && a.End != TSearchEnd::Cancelled) {
        Chart->SetCounts(a.Layers,
                         a.Complete() ? QString("Positions by their distance from the solved board:")
                                      : QString("Positions by their distance from the solved board, as far as searched:"),
                         "position");
    } else {
        Chart->SetCounts({}, {}, {});
    }
}

void TFormAnalysis::BoardShown() {
    // Nothing to compare before the first Start.
    if (!board_) return;
    const bool changed = !PlaysAsShown(*board_);
    // The same board under another name (Save As, a copy): the figures hold, the title follows.
    const std::string& name = host_.Document().FileName();
    const bool renamed = !changed && boardName_ != name;
    if (renamed) boardName_ = name;
    // Nothing changes when staleness is the same and the name is too. A board edited back to the
    // analysed one clears stale_ again and re-enables the figures.
    if (changed == stale_ && !renamed) return;
    // A search for a board no longer on screen is dropped. Its labels and chart are emptied, and
    // stopped_ makes ShowState replace the note.
    if (changed && Searching()) {
        search_.Drop();
        stopped_ = true;
        for (QLabel* l : {LabelPositions, LabelDeadEnds, LabelLongest, LabelScramble})
            l->clear();
        Chart->SetCounts({}, {}, {});
        ProgressBar->setFormat("stopped");
    }
    stale_ = changed;
    ShowState();
}

void TFormAnalysis::ShowState() {
    const QString name = !board_ ? QString()
                         : boardName_.empty() ? QStringLiteral("New Board") // as the main window's title
                                              : QString::fromStdString(boardName_);
    setWindowTitle(board_ ? QStringLiteral("Board Analysis \u2014 ") + name : QStringLiteral("Board Analysis"));
    for (QLabel* l : {LabelPositions, LabelDeadEnds, LabelLongest, LabelScramble})
        l->setEnabled(!stale_);
    Chart->setEnabled(!stale_);
    const bool searching = Searching();
    // Show needs a result of the board on screen that holds a dead-end example.
    ButtonShow->setEnabled(result_ && !stale_ && !result_->Analysis.DeadEndExample.empty());
    ButtonCancel->setEnabled(searching);
    // As F9 would: a search anew where the figures are not those of the board on screen.
    ButtonAgain->setEnabled(!searching && (stale_ || !result_ || result_->Analysis.End == TSearchEnd::Cancelled));

    QString note = resultNote_;
    // The stopped message replaces the note entirely. The stale message is put in front of the
    // result's own note.
    if (stopped_) {
        note = QString("The board on screen has changed: the search of %1 was stopped.").arg(name);
    } else if (stale_) {
        note = QString("The board on screen has changed: these figures are of %1 as it was analysed.").arg(name) +
               (note.isEmpty() ? QString() : "\n" + note);
    }
    LabelNote->setText(note);
    // Figures and the note wrap: the window keeps its width (at least a comfortable one) and takes
    // the height the wrapped lines need, which adjustSize alone does not ask the labels for.
    layout()->activate();
    const int w = std::max({width(), minimumSizeHint().width(), 560});
    resize(w, layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(w) : sizeHint().height());
}

void TFormAnalysis::ButtonCancelClick() {
    search_.Cancel();
}

void TFormAnalysis::ButtonShowClick() {
    // Each refusal leaves the window open with the reason in the note.
    if (!result_ || result_->Analysis.DeadEndExample.empty()) return;
    if (host_.Renderer().Flags.TestModeActive) {
        LabelNote->setText("End the test first: Show starts a test of its own.");
        return;
    }
    if (!PlaysAsShown(*board_)) {
        LabelNote->setText("The board has changed since this analysis: analyse it again (F9).");
        return;
    }
    // The window hides before the test starts. StartTestAt is set by the main window and is empty
    // until then.
    hide();
    if (StartTestAt) StartTestAt(result_->DeadEnd);
}

void TFormAnalysis::ButtonCloseClick() {
    // Closing during a search drops it and clears result_. The next Analyse therefore starts anew
    // rather than keeping a partial figure.
    if (Searching()) {
        search_.Drop();
        result_.reset();
        ShowState();
    }
    hide();
}

void TFormAnalysis::ButtonAgainClick() {
    if (!Searching()) Start();
}

void TFormAnalysis::EnterPressed() {
    // Enter presses whichever of Show or Analyse again has focus. In every other case it closes,
    // as the default button Close does.
    if (ButtonShow->hasFocus()) ButtonShowClick();
    else if (ButtonAgain->hasFocus()) ButtonAgainClick();
    else ButtonCloseClick();
}

void TFormAnalysis::EscapePressed() {
    // While a search runs, Esc cancels it and the partial result is shown. A second Esc closes.
    if (Searching()) ButtonCancelClick();
    else ButtonCloseClick();
}

} // namespace quindelo
