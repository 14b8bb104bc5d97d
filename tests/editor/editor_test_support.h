// SPDX-License-Identifier: MIT
// Test doubles for the editor's windows: prompts answered from a script, a host that records
// what a dialog asked of the main window, and a scratch application folder.
#pragma once

#include "editor/EditorHost.h"
#include "model/elements.h"
#include "render/GraphicsPool.h"

#include <QDialog>
#include <QString>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

// Failures print texts as text, not as a list of 2-byte objects.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
QT_END_NAMESPACE

namespace quindelo::test {

// Set-up of the document as a test wants it. The board is written in place without telling
// anyone, as a test's moves write it; the name and "Modified" come as a save leaves them, then
// modified outside the undoable content when asked for.
inline TBoardRecord& SetUpBoard(TBoardDocument& doc) {
    return doc.PlayBoard();
}
inline void SetUpNameModified(TBoardDocument& doc, const std::string& name, bool modified) {
    doc.Saved(name, doc.Stamp());
    if (modified) doc.Touch();
}

// Answers questions from a queue (a question with no answer left fails the test) and logs
// every box as "kind: text".
struct TScriptedPrompts : IPrompts {
    std::deque<TAnswer> Answers;
    std::vector<std::string> Log;

    TAnswer Next(const char* kind, const QString& text) {
        Log.push_back(std::string(kind) + ": " + text.toStdString());
        if (Answers.empty()) {
            ADD_FAILURE() << "unexpected question: " << text.toStdString();
            return TAnswer::Cancel;
        }
        const TAnswer a = Answers.front();
        Answers.pop_front();
        return a;
    }
    TAnswer AskYesNoCancel(const QString& text) override { return Next("YesNoCancel", text); }
    TAnswer AskYesNo(const QString& text, TAnswer = TAnswer::Yes) override { return Next("YesNo", text); }
    void Warn(const QString& text) override { Log.push_back("Warn: " + text.toStdString()); }
    void Message(const QString& text) override { Log.push_back("Message: " + text.toStdString()); }
    void Error(const QString& text) override { Log.push_back("Error: " + text.toStdString()); }
    void Missing(const QString& text) override { Log.push_back("Missing: " + text.toStdString()); }
};

// A copy of the default application folder (graphics, sounds, sample boards) in a fresh
// temporary folder, with empty Boards, Patterns and System folders.
class TScratchAppFolder {
  public:
    TScratchAppFolder() {
        namespace fs = std::filesystem;
        const fs::path root = Path();
        fs::copy(QUINDELO_TEST_APPFOLDER "/Graphics", root / "Graphics", fs::copy_options::recursive);
        fs::copy(QUINDELO_TEST_APPFOLDER "/Sounds", root / "Sounds", fs::copy_options::recursive);
        fs::create_directories(root / "Boards");
        fs::create_directories(root / "System");
    }
    std::filesystem::path Path() const { return std::filesystem::path(dir_.path().toStdString()); }

  private:
    QTemporaryDir dir_;
};

// Records what a dialog asks of the main window and what its changes of the document would show
// there: "Undo(<Undo item>)" when a change touched the Undo item, "NewBoard" for New and Open,
// then "DrawBoard(full)" or "DrawBoard(partial)" as the window draws them. Save() runs OnSave
// when set (default: writes nothing and reports success when the board has a name).
struct TFakeHost final : IEditorHost {
    TEditorState StateData;
    TScriptedPrompts PromptsData;
    QMainWindow Window;
    TGraphicsPool PoolData;
    std::vector<std::string> Calls; // "DrawBoard(full)", "Undo(&Undo label)", "NewBoard", "Save", ...
    std::function<bool()> OnSave;
    std::function<void(QDialog&)> OnModal; // drives a modal dialog through its handlers

    TFakeHost() {
        StateData.Document.Change(NewBoard, 0);
        StateData.Document.Listen([this](unsigned changes) {
            if (changes & DocReplaced) Calls.push_back("NewBoard");
            else if (changes & DocUndoMenu) Calls.push_back("Undo(" + StateData.Document.UndoMenu().Caption + ")");
            if (changes & DocBoard) DrawBoard(true);
            else if (changes & DocPattern) DrawBoard(false);
        });
        Window.setCentralWidget(new QWidget);
    }
    TBoardDocument& Doc() { return StateData.Document; }
    // SetUpNameModified, leaving no calls behind.
    void SetUpNameModified(const std::string& name, bool modified) {
        test::SetUpNameModified(StateData.Document, name, modified);
        Calls.clear();
    }
    TBoardDocument& Document() override { return StateData.Document; }
    TEditorConfig& Config() override { return StateData.EditorConfig; }
    const TAppFolder& Folders() override { return StateData; }
    TPenChoice& Pen() override { return StateData; }
    IPrompts& Prompts() override { return PromptsData; }
    QWidget* MainWindow() override { return &Window; }
    void DrawBoard(bool full) override { Calls.push_back(full ? "DrawBoard(full)" : "DrawBoard(partial)"); }
    bool Save() override {
        Calls.push_back("Save");
        return OnSave ? OnSave() : !StateData.Document.FileName().empty();
    }
    void ShowPenImage() override { Calls.push_back("ShowPenImage"); }
    const TGraphicsPool& Pool() const override { return PoolData; }
    int ShowModal(QDialog& dialog) override {
        Calls.push_back("ShowModal");
        if (OnModal) OnModal(dialog);
        return dialog.result();
    }
    QString Status[3];
    QString StatusText(int panel) const override { return Status[panel]; }
    void SetStatusText(int panel, const QString& text) override { Status[panel] = text; }
    bool EditingEnabled = true;
    void SetEditingEnabled(bool on) override {
        Calls.push_back(on ? "SetEditingEnabled(true)" : "SetEditingEnabled(false)");
        EditingEnabled = on;
    }
    TBoardRenderer RendererData;
    TBoardRenderer& Renderer() override { return RendererData; }
    bool LoadGraphics(const std::string& board, const std::string& tiles) override {
        Calls.push_back("LoadGraphics(" + board + "," + tiles + ")");
        try {
            RendererData.LoadGraphics(StateData.GraphicsFolder(), board, tiles);
            return true;
        } catch (const FileError& e) {
            PromptsData.Error(QString::fromStdString(e.what()));
            return false;
        }
    }
    void RebuildPickerImages() override { Calls.push_back("RebuildPickerImages"); }
    std::vector<std::string> Played;
    void PlaySound(const fs::path& wav) override { Played.push_back(PathToUtf8(wav)); }
};

} // namespace quindelo::test
