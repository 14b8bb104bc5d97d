// SPDX-License-Identifier: MIT
// The Board Browser window (File › Browse Boards): the boards of the Boards folder as thumbnails,
// filtered by name as one types and sorted by name, last change or size, with the chosen board's
// figures and problems beside them. It opens a board as Open does, and duplicates, renames and
// deletes board files; the board on screen follows a rename and survives a delete as
// "Modified". Modeless: the editor stays usable, and the folder is watched while it is open.
#pragma once

#include "BoardSetModel.h"
#include "EditorHost.h"

#include <QDialog>

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QListView;
class QPlainTextEdit;
class QPushButton;

namespace quindelo {

class TBoardBrowser : public QDialog {
    Q_OBJECT
  public:
    explicit TBoardBrowser(IEditorHost& host);

    QLineEdit* EditFilter;
    QComboBox* ComboSort; // Name, Last change, Size
    QListView* ListBoards;
    QLabel* LabelEmpty; // "No boards in this folder." and the like, in place of the grid
    QLabel* LabelName;
    QLabel* LabelFacts;
    QPlainTextEdit* TextProblems;
    QPushButton* ButtonOpen;
    QPushButton* ButtonDuplicate;
    QPushButton* ButtonRename;
    QPushButton* ButtonDelete;
    QPushButton* ButtonClose;

    // File › Browse Boards: shows the window (the one there is) with the Boards folder listed,
    // the filter box holding the keyboard.
    void Browse();
    // Opens the chosen board as Open does: through OpenBoard, which asks first about a modified
    // board. A damaged file is never opened.
    void OpenChosen();
    // A copy of the chosen board under the first free name "NAME 2", "NAME 3", ...
    void DuplicateClick();
    // Asks for a new name, refused as Save As refuses names and when Windows-1252 cannot hold
    // it or another board has it.
    void RenameClick();
    // Moves the chosen board to the trash after a question; without a trash nothing is deleted.
    void DeleteClick();

    // The chosen board's name (as listed); empty when none is chosen.
    QString ChosenName() const;
    // Chooses the board `name`; false when it is not listed (or filtered out).
    bool Choose(const QString& name);

    TBoardSetModel& Boards() { return *boards_; }
    TBoardSortProxy& Sorted() { return *sorted_; }

    // Opens a board file as Open File does; set by the main window.
    std::function<void(const fs::path&)> OpenBoard;
    // The new name for Rename (nothing for Cancel); unset, an input box asks.
    std::function<std::optional<QString>(const QString& current)> AskName;
    // Moves a file to the trash; unset, QFile::moveToTrash. Tests make it fail.
    std::function<bool(const QString& file)> MoveToTrash;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // Coming back to the window after Configuration › Graphics: the thumbnails are drawn again.
    void changeEvent(QEvent* event) override;

  private:
    void ShowChosen();
    void ShowEmpty();
    // The rows on screen are read first.
    void PrioritiseVisible();
    int ChosenRow() const; // in the model; -1 when none
    // After a listing of its own: the folder listed again and `name` chosen.
    void Relist(const QString& name);
    bool IsOpenBoard(const QString& name);
    // The graphics in effect changed since the thumbnails were drawn: all are drawn again.
    void FollowGraphics();

    IEditorHost& host_;
    TBoardSetModel* boards_;
    TBoardSortProxy* sorted_;
    qint64 poolKey_ = 0; // the graphics the thumbnails were drawn with
    QTimer* visibleTimer_;
};

} // namespace quindelo
