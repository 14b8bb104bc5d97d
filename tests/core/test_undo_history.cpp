// SPDX-License-Identifier: MIT
// The undo history: the single step kept exactly as the free functions do it, and the unlimited
// history walked back and forth over mixed edits to the same bytes.
#include "model/edits.h"
#include "model/elements.h"
#include "model/undo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace quindelo {
namespace {

using TBytes = std::vector<unsigned char>;

TBytes Bytes(const TBoardRecord& b) {
    const auto* p = reinterpret_cast<const unsigned char*>(&b);
    return TBytes(p, p + sizeof b);
}

// The editor's board, single step and Undo item, with the history over them.
struct TEditor {
    std::unique_ptr<TBoardRecord> Current = std::make_unique<TBoardRecord>();
    std::unique_ptr<TBoardRecord> UndoBoard = std::make_unique<TBoardRecord>();
    std::unique_ptr<TBoardRecord> SwapBoard = std::make_unique<TBoardRecord>();
    TUndoMenu Menu;
    bool Modified = false;
    TUndoHistory History;

    explicit TEditor(bool unlimited, std::size_t limit = kUndoHistoryLimit)
        : History(*Current, *UndoBoard, *SwapBoard, Menu, Modified, limit) {
        std::memset(Current.get(), 0, sizeof *Current);
        NewBoard(*Current);
        Current->Width = 12;
        Current->Height = 9;
        for (int x = 1; x <= 12; ++x)
            for (int y = 1; y <= 9; ++y)
                Current->Cells.Set(x, y, x == 1 || y == 1 || x == 12 || y == 9);
        History.SetUnlimited(unlimited);
    }
};

// One of the editor's kinds of change, board information included, returning its label.
const char* RandomEdit(TBoardRecord& b, std::mt19937& random) {
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    const int x = 2 + pick(10), y = 2 + pick(7);
    switch (pick(9)) {
    case 0:
        b.Pattern.Tiles.Set(x, y, uint8_t(1 + pick(50)));
        return "Tile Insertion";
    case 1:
        b.Cells.Set(x, y, 1);
        return "Tile Insertion";
    case 2: {
        const int n = LinkCount(b.Pattern);
        if (n < kMaxElements) b.Pattern.Links[n] = TLink{uint8_t(x), uint8_t(y), uint8_t(x + 1), uint8_t(y)};
        return "Link Insertion";
    }
    case 3: {
        const int n = JumpCount(b);
        if (n < kMaxElements) b.Jumps[n] = TJumpPair{uint8_t(x), uint8_t(y), 1, uint8_t(y), uint8_t(x), 2};
        return "Jump Insertion";
    }
    case 4:
        PlaceText(b, 1 + pick(100), 1 + pick(80), "TEXT");
        return "Text";
    case 5:
        DisplaceBoard(b, uint8_t(DirLeft + pick(4)));
        return "Displace";
    case 6:
        b.Width = uint8_t(kMinWidth + pick(kMaxWidth - kMinWidth + 1));
        b.Height = uint8_t(kMinHeight + pick(kMaxHeight - kMinHeight + 1));
        NormaliseBoard(b);
        return "Resize";
    case 7:
        b.GridRanks[pick(3)][pick(3)][pick(2)].Names[pick(10)].SetRaw("Someone");
        return "Pattern Change";
    default:
        b.BoardName.SetRaw("Name " + std::to_string(pick(1000)));
        b.MoveStep = uint8_t(1 + pick(13));
        return "Board Info";
    }
}

// The offset of the first byte that differs; -1 when none does.
long FirstDifference(const TBytes& a, const TBytes& b) {
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (a[i] != b[i]) return static_cast<long>(i);
    return a.size() == b.size() ? -1 : static_cast<long>(std::min(a.size(), b.size()));
}

// The label of the edit `random` would make next: the history is pushed before the change.
const char* NextLabel(const TBoardRecord& b, std::mt19937 random) {
    return RandomEdit(*std::make_unique<TBoardRecord>(b), random);
}

// With the setting off the history is the single step: every command leaves the same bytes and
// captions as the free functions on a second editor, Redo does nothing, and the Board Info
// fields survive Undo.
TEST(UndoHistory, SingleStepIsTheDefinedOne) {
    TEditor history(false), plain(false);
    std::mt19937 random(7);
    enum { Push, Undo, Redo, Clear };
    const int commands[] = {Undo, Push, Undo,  Undo, Redo, Push, Push,
                            Undo, Redo, Clear, Undo, Push, Undo, Push};
    for (const int command : commands) {
        SCOPED_TRACE(command);
        if (command == Push) {
            const char* label = NextLabel(*history.Current, random);
            history.History.Push(label);
            PushUndo(*plain.Current, *plain.UndoBoard, plain.Menu, plain.Modified, label);
            std::mt19937 again = random;
            RandomEdit(*history.Current, random);
            RandomEdit(*plain.Current, again);
        } else if (command == Undo) {
            history.History.Undo();
            if (plain.Menu.Enabled)
                UndoCommand(*plain.Current, *plain.UndoBoard, *plain.SwapBoard, plain.Menu, plain.Modified);
        } else if (command == Redo) {
            history.History.Redo();
        } else {
            history.History.Clear();
            ClearUndo(plain.Menu);
        }
        EXPECT_EQ(Bytes(*history.Current), Bytes(*plain.Current));
        EXPECT_EQ(Bytes(*history.UndoBoard), Bytes(*plain.UndoBoard));
        EXPECT_EQ(history.Menu.Caption, plain.Menu.Caption);
        EXPECT_EQ(history.Menu.Enabled, plain.Menu.Enabled);
        EXPECT_EQ(history.Modified, plain.Modified);
        EXPECT_FALSE(history.History.RedoShown());
        EXPECT_FALSE(history.History.RedoMenu().Enabled);
        EXPECT_EQ(history.History.RedoCount(), 0u);
    }
    EXPECT_EQ(history.History.MemoryBytes(), 0u);
}

// Sixty mixed edits, then Undo to the start and Redo to the end, each step landing on the bytes
// the board had there, with the labels of the neighbouring changes in the captions; then a
// random walk back and forth.
TEST(UndoHistory, UnlimitedWalksMixedEditsBackAndForthToTheSameBytes) {
    TEditor e(true);
    std::mt19937 random(2024);
    std::vector<TBytes> states{Bytes(*e.Current)};
    std::vector<std::string> labels{""};
    for (int i = 0; i < 60; ++i) {
        const char* label = NextLabel(*e.Current, random);
        e.History.Push(label);
        RandomEdit(*e.Current, random);
        states.push_back(Bytes(*e.Current));
        labels.push_back(label);
    }
    ASSERT_EQ(e.History.UndoCount(), 60u);

    auto expectAt = [&](std::size_t at) {
        SCOPED_TRACE(at);
        EXPECT_EQ(FirstDifference(Bytes(*e.Current), states[at]), -1);
        EXPECT_EQ(e.History.UndoCount(), at);
        EXPECT_EQ(e.History.RedoCount(), 60 - at);
        EXPECT_EQ(e.Menu.Enabled, at > 0);
        EXPECT_EQ(e.Menu.Caption, at > 0 ? "&Undo " + labels[at] : "&Undo");
        EXPECT_EQ(e.History.RedoMenu().Enabled, at < 60);
        EXPECT_EQ(e.History.RedoMenu().Caption, at < 60 ? "&Redo " + labels[at + 1] : "&Redo");
    };
    expectAt(60);
    for (std::size_t at = 60; at-- > 0;) {
        e.Modified = false;
        e.History.Undo();
        EXPECT_EQ(e.Modified, at != 0) << "the board it started with is the saved one";
        expectAt(at);
    }
    e.History.Undo(); // nothing left: no change
    expectAt(0);
    for (std::size_t at = 1; at <= 60; ++at) {
        e.Modified = false;
        e.History.Redo();
        EXPECT_TRUE(e.Modified);
        expectAt(at);
    }
    e.History.Redo();
    expectAt(60);

    std::size_t at = 60;
    for (int i = 0; i < 300; ++i) {
        const bool back = at == 60 || (at > 0 && random() % 2 == 0);
        if (back) {
            e.History.Undo();
            --at;
        } else {
            e.History.Redo();
            ++at;
        }
        ASSERT_EQ(Bytes(*e.Current), states[at]) << i;
    }
    expectAt(at);
}

TEST(UndoHistory, ANewChangeDropsTheStepsAheadAndClearEmpties) {
    TEditor e(true);
    for (const char* label : {"Tile Insertion", "Link Insertion", "Turn Insertion"}) {
        e.History.Push(label);
        e.Current->Pattern.Tiles.Set(3, 3, uint8_t(e.Current->Pattern.Tiles.At(3, 3) + 1));
    }
    e.History.Undo();
    e.History.Undo();
    EXPECT_EQ(e.History.RedoMenu().Caption, "&Redo Link Insertion");
    e.History.Push("Text");
    PlaceText(*e.Current, 1, 1, "A");
    EXPECT_EQ(e.History.UndoCount(), 2u);
    EXPECT_EQ(e.History.RedoCount(), 0u);
    EXPECT_EQ(e.Menu.Caption, "&Undo Text");
    EXPECT_FALSE(e.History.RedoMenu().Enabled);
    e.History.Undo();
    e.History.Undo();
    EXPECT_EQ(e.Current->Pattern.Tiles.At(3, 3), 0);
    EXPECT_EQ(TextAt(*e.Current, 1, 1), 0);

    e.History.Clear();
    EXPECT_EQ(e.Menu.Caption, "Undo");
    EXPECT_FALSE(e.Menu.Enabled);
    EXPECT_EQ(e.History.RedoMenu().Caption, "&Redo");
    EXPECT_FALSE(e.History.RedoMenu().Enabled);
    EXPECT_EQ(e.History.UndoCount() + e.History.RedoCount(), 0u);
    e.History.Redo();
    EXPECT_EQ(e.Current->Pattern.Tiles.At(3, 3), 0);
}

// Past the limit the oldest changes go; 1,000 full steps stay within 32 MiB.
TEST(UndoHistory, KeepsTheLastThousandChanges) {
    TEditor e(true);
    for (int i = 1; i <= 1005; ++i) {
        e.History.Push("Tile Insertion");
        e.Current->Pattern.Tiles.Set(2 + i % 10, 2 + i / 10 % 7, uint8_t(1 + i % 50));
        e.Current->TextLayer[i % kTextColumns][i % kTextRows] = uint8_t(i);
    }
    EXPECT_EQ(e.History.UndoCount(), kUndoHistoryLimit);
    EXPECT_LE(e.History.MemoryBytes(), 32u << 20);
    TEditor fifth(true);
    for (int i = 1; i <= 5; ++i) {
        fifth.Current->Pattern.Tiles.Set(2 + i % 10, 2 + i / 10 % 7, uint8_t(1 + i % 50));
        fifth.Current->TextLayer[i % kTextColumns][i % kTextRows] = uint8_t(i);
    }
    while (e.History.UndoCount() > 0)
        e.History.Undo();
    EXPECT_EQ(Bytes(*e.Current), Bytes(*fifth.Current)) << "the state after the fifth change";
}

// The history remembers the saved state: reaching it again by Undo or Redo clears "Modified",
// leaving it sets it. E an edit, D an edit dialog that changed the board, d one that did not,
// U Undo, R Redo, S a save, O an open, M a change outside the history (a restored copy),
// L and l Unlimited Undo switched on and off.
TEST(UndoHistory, ModifiedFollowsTheSavedState) {
    struct TCase {
        bool unlimited;
        std::size_t limit;
        const char* commands;
        bool modified;
    };
    const std::size_t all = kUndoHistoryLimit;
    const TCase cases[] = {
        {true, all, "EEUU", false},   // back to the board the editor started with
        {true, all, "EEUUR", true},   // and away from it again
        {true, all, "ESEU", false},   // back to the save
        {true, all, "ESU", true},     // past it
        {true, all, "ESUR", false},   // and forward to it again
        {true, all, "ESUEUR", true},  // a new change dropped the saved state ahead
        {true, all, "EOEU", false},   // an opened board is the saved state
        {true, all, "DdSDU", false},  // the dialogs are steps like any change
        {true, 2, "EEEUU", true},     // the saved state fell off the limit
        {true, 2, "ESEEUU", false},   // the saved state moved down with the limit
        {true, all, "MEU", true},     // the board was never saved as it is
        {true, all, "ESlLEU", false}, // switched off and on again unmodified
        {false, all, "EU", true},     // the single step always marks the board modified
        {false, all, "EUU", true},
        {false, all, "ESEU", true},
        {false, all, "ESLEU", false}, // switched on with a saved board
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.unlimited ? "unlimited " : "single ") + c.commands);
        TEditor e(c.unlimited, c.limit);
        uint8_t tile = 0;
        for (const char* command = c.commands; *command; ++command) {
            switch (*command) {
            case 'E':
                e.History.Push("Tile Insertion");
                e.Current->Pattern.Tiles.Set(3, 3, ++tile);
                break;
            case 'D':
            case 'd': {
                const auto before = std::make_unique<TBoardRecord>(*e.Current);
                if (*command == 'D') e.Current->Pattern.Tiles.Set(4, 4, ++tile);
                e.History.PushFrom(*before, "Displace");
                break;
            }
            case 'U': e.History.Undo(); break;
            case 'R': e.History.Redo(); break;
            case 'S':
                e.Modified = false;
                e.History.MarkSaved();
                break;
            case 'O':
                e.Modified = false;
                e.History.Clear();
                break;
            case 'M':
                e.Current->Pattern.Tiles.Set(5, 5, ++tile);
                e.Modified = true;
                break;
            case 'L': e.History.SetUnlimited(true); break;
            case 'l': e.History.SetUnlimited(false); break;
            }
        }
        EXPECT_EQ(e.Modified, c.modified);
    }
}

// Board Info and Move Step are steps of their own in the history; a dialog that changed nothing
// adds none and keeps the steps ahead.
TEST(UndoHistory, BoardInfoIsUndoneAndUnchangedDialogsAddNoStep) {
    TEditor e(true);
    e.History.Push("Tile Insertion");
    e.Current->Pattern.Tiles.Set(4, 4, 9);
    e.History.Push("Board Info");
    e.Current->BoardName.SetRaw("Renamed");
    e.Current->MoveStep = 5;
    e.History.Undo();
    EXPECT_EQ(e.Current->BoardName.Raw(), "");
    EXPECT_NE(e.Current->MoveStep, 5);
    EXPECT_EQ(e.Current->Pattern.Tiles.At(4, 4), 9);

    auto before = std::make_unique<TBoardRecord>(*e.Current);
    e.Modified = false;
    EXPECT_FALSE(e.History.PushFrom(*before, "Resize"));
    EXPECT_FALSE(e.Modified);
    EXPECT_EQ(e.History.RedoMenu().Caption, "&Redo Board Info");
    e.Current->Width = 11;
    NormaliseBoard(*e.Current);
    EXPECT_TRUE(e.History.PushFrom(*before, "Resize"));
    EXPECT_TRUE(e.Modified);
    EXPECT_EQ(e.Menu.Caption, "&Undo Resize");
    EXPECT_FALSE(e.History.RedoMenu().Enabled);
    e.History.Undo();
    EXPECT_EQ(Bytes(*e.Current), Bytes(*before));

    // The single step keeps the state the dialog started from, even unchanged.
    TEditor single(false);
    auto opening = std::make_unique<TBoardRecord>(*single.Current);
    single.Current->Pattern.Tiles.Set(4, 4, 9);
    EXPECT_TRUE(single.History.PushFrom(*opening, "Displace"));
    EXPECT_TRUE(single.Modified);
    EXPECT_EQ(single.Menu.Caption, "&Undo Displace");
    single.History.Undo();
    EXPECT_EQ(single.Current->Pattern.Tiles.At(4, 4), 0);
}

// Switching keeps what can be undone: the single step (either side of it) becomes a history of
// one step, and the step next to the board becomes the single step.
TEST(UndoHistory, SwitchingKeepsTheStepNextToTheBoard) {
    for (const bool undone : {false, true}) {
        SCOPED_TRACE(undone);
        TEditor e(false);
        const TBytes start = Bytes(*e.Current);
        e.History.Push("Tile Insertion");
        e.Current->Pattern.Tiles.Set(3, 3, 5);
        const TBytes after = Bytes(*e.Current);
        if (undone) e.History.Undo();
        e.History.SetUnlimited(true);
        EXPECT_EQ(e.History.UndoCount(), undone ? 0u : 1u);
        EXPECT_EQ(e.History.RedoCount(), undone ? 1u : 0u);
        undone ? e.History.Redo() : e.History.Undo();
        EXPECT_EQ(Bytes(*e.Current), undone ? after : start);

        e.History.SetUnlimited(false);
        EXPECT_TRUE(e.Menu.Enabled);
        EXPECT_EQ(e.Menu.Caption, undone ? "&Undo Tile Insertion" : "&Redo Tile Insertion");
        e.History.Undo();
        EXPECT_EQ(Bytes(*e.Current), undone ? start : after);
    }
}

} // namespace
} // namespace quindelo
