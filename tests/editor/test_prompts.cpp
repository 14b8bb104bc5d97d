// SPDX-License-Identifier: MIT
// The real message boxes: each kind carries its own caption, icon and buttons.
#include "platform/Prompts.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>

namespace quindelo {
namespace {

// What the message box showed; Default stays NoButton when the box has no default button.
struct TSeenBox {
    QString Caption;
    QString Text;
    QMessageBox::Icon Icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons Buttons;
    QMessageBox::StandardButton Default = QMessageBox::NoButton;
};

// Shows one box through `show`, records it and presses `press` (Enter chooses the default).
TSeenBox Open(const std::function<void()>& show, QMessageBox::StandardButton press = QMessageBox::Ok) {
    TSeenBox seen;
    // Queued with zero delay before show(), so it runs inside the modal box's own event loop and
    // finds the box as the active modal widget. The capture of seen by reference holds because
    // show() does not return until the box closes.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            ADD_FAILURE() << "no message box";
            return;
        }
        seen.Caption = box->windowTitle();
        seen.Text = box->text();
        seen.Icon = box->icon();
        seen.Buttons = box->standardButtons();
        // defaultButton may be null; only then is Default left as NoButton.
        if (auto* d = box->defaultButton()) seen.Default = box->standardButton(d);
        box->button(press)->click();
    });
    show();
    return seen;
}

TEST(Prompts, EachKindOfBoxHasItsCaptionIconAndButtons) {
    QWidget owner;
    TMessageBoxPrompts p(&owner);
    using B = QMessageBox;
    // The plain message and the error use the application title as caption; the other kinds use
    // "Board Editor".
    const QString app = QString::fromUtf8(kApplicationTitle);
    struct Case {
        const char* What;
        std::function<void()> Show;
        QString Caption;
        B::Icon Icon;
        B::StandardButtons Buttons;
        B::StandardButton Default;
    } cases[] = {
        {"save question", [&] { p.AskYesNoCancel("Save?"); }, "Board Editor", B::Question,
         B::Yes | B::No | B::Cancel, B::Yes},
        {"overwrite question", [&] { p.AskYesNo("Replace?"); }, "Board Editor", B::Question, B::Yes | B::No,
         B::Yes},
        {"question defaulting to No", [&] { p.AskYesNo("Sure?", TAnswer::No); }, "Board Editor", B::Question,
         B::Yes | B::No, B::No},
        {"limit", [&] { p.Warn("Too many."); }, "Board Editor", B::Warning, B::Ok, B::Ok},
        {"plain message", [&] { p.Message("Done."); }, app, B::NoIcon, B::Ok, B::Ok},
        {"failed file operation", [&] { p.Error("Cannot read."); }, app, B::Critical, B::Ok, B::Ok},
        {"missing resource", [&] { p.Missing("No WAV files founded in'Sounds' folder."); }, "Board Editor",
         B::Critical, B::Ok, B::Ok},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        // Presses Ok where the box has it and No otherwise, since the question boxes have no Ok
        // but both have No.
        const TSeenBox seen = Open(c.Show, c.Buttons & B::Ok ? B::Ok : B::No);
        EXPECT_EQ(seen.Caption, c.Caption);
        EXPECT_EQ(seen.Icon, c.Icon);
        EXPECT_EQ(seen.Buttons, c.Buttons);
        // Single-button boxes are not checked for a default; only the question boxes are.
        if (c.Buttons != B::Ok) {
            EXPECT_EQ(seen.Default, c.Default);
        }
    }
}

TEST(Prompts, AnswersFollowTheButtonPressed) {
    QWidget owner;
    TMessageBoxPrompts p(&owner);
    // Starting from Yes makes the Cancel and No answers show up as a change; the last case presses
    // Yes on a box whose default is No.
    TAnswer a = TAnswer::Yes;
    Open([&] { a = p.AskYesNoCancel("Save?"); }, QMessageBox::Cancel);
    EXPECT_EQ(a, TAnswer::Cancel);
    Open([&] { a = p.AskYesNoCancel("Save?"); }, QMessageBox::No);
    EXPECT_EQ(a, TAnswer::No);
    Open([&] { a = p.AskYesNo("Replace?", TAnswer::No); }, QMessageBox::Yes);
    EXPECT_EQ(a, TAnswer::Yes);
}

} // namespace
} // namespace quindelo
