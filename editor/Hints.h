// SPDX-License-Identifier: MIT
// The hints of status panel 2: what a click does now, or what the open dialog expects.
#pragma once

namespace quindelo {

namespace hints {
// Plain text with no placeholders; AreaSelected is the only hint here that takes arguments.
inline constexpr const char* Tiles = "Click on the board to insert Tiles";
inline constexpr const char* EmptySpaces = "Click on the board to insert Empty Spaces";
inline constexpr const char* BoardBlocks = "Click on the board to insert Board Blocks";
// Names both buttons, since this pen both links and unlinks.
inline constexpr const char* Link = "Click on a pair of tiles to link them. Right-click to unlink.";
// Like Turn below, this hint also tells that a right-click deletes.
inline constexpr const char* Jump = "Click on the board to insert Jump Pairs. Right-click to delete them.";
inline constexpr const char* Turn = "Click on the board to insert Turns. Right-click to delete them.";
// This hint and AreaPaste name Esc as the way out of their pen.
inline constexpr const char* Text = "Click on the board to insert the Text, or press 'Esc' to exit";
inline constexpr const char* AreaSelect = "Drag over the board to select an Area";
// %1 and %2: the area's width and height in cells.
inline constexpr const char* AreaSelected =
    "Area %1 \u00D7 %2: drag it to move it, Ctrl+C copies, Ctrl+X cuts, Del clears";
// Shown while an area waits to be placed, as distinct from AreaSelected, which describes a
// selection already made.
inline constexpr const char* AreaPaste = "Click on the board to paste the Area, or press 'Esc' to exit";
// The hints from here on describe dialogs and name the button that closes each one.
inline constexpr const char* TextDialog =
    "Write the text and press 'Insert Text' to place it in the board, or press 'Close' to exit";
inline constexpr const char* PickTile = "Click on a Tile to select";
// Size, Displace, Step, Info and Skin all end with the same words, "press 'OK' to exit".
inline constexpr const char* Size = "Set the Board Size, and press 'OK' to exit";
inline constexpr const char* Displace = "Displace the tiles with the arrows, and press 'OK' to exit";
inline constexpr const char* Step = "Set the move step, and press 'OK' to exit";
inline constexpr const char* Info = "Fill the Board Info, and press 'OK' to exit";
inline constexpr const char* Skin = "Select a skin for the editor, and press 'OK' to exit";
inline constexpr const char* Sounds = "Select the sound file to use during the board's test, and press 'OK'";
// Open, SaveAs, LoadPattern and SavePattern each name the file kind and the button that ends the
// dialog.
inline constexpr const char* Open = "Select a Board File to open, and press 'Open'";
inline constexpr const char* SaveAs = "Write a name for the file to save, and press 'Save'";
inline constexpr const char* LoadPattern = "Select a Pattern File to open, and press 'Open'";
inline constexpr const char* SavePattern = "Write the name of the Pattern File to save, and press 'Save'";
} // namespace hints

} // namespace quindelo
