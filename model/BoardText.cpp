// SPDX-License-Identifier: MIT
#include "BoardText.h"

#include "elements.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

namespace quindelo {

std::string TTextError::What() const {
    return "line " + std::to_string(Line) + ", column " + std::to_string(Column) + ": " + Message;
}

namespace {

// Read compares the whole first line with this header or the area header, byte for byte, so
// trailing spaces or other text make it fail.
constexpr std::string_view kBoardHeader = "Quindelo board text 1";
constexpr std::string_view kAreaHeader = "Quindelo area text 1";
// A cell covers a 6 by 6 block of text characters, so text column c and row r fall on cell ((c -
// 1) / 6 + 1, (r - 1) / 6 + 1); column 7 lies in cell column 2.
constexpr int kCellText = 6; // text characters per cell, across and down
// ReadSize uses these two limits only for areas, which may be at most two cells narrower and two
// cells lower than the largest board.
constexpr int kMaxAreaWidth = kMaxWidth - 2;
constexpr int kMaxAreaHeight = kMaxHeight - 2;
// Ranking names are cut to this many bytes when tidied and written, and the reader refuses longer
// ones.
constexpr int kRankNameLength = 12;

// Slot 0 is the empty word: writers use it for out-of-range sides and corners, and WordIndex
// searches only slots 1 to 4, so it never matches.
constexpr const char* kSideWords[5] = {"", "left", "right", "up", "down"};
constexpr const char* kCornerWords[5] = {"", "top-left", "top-right", "bottom-right", "bottom-left"};

// ---------------------------------------------------------------------------------------------
// Normalising

// Keeps the entries `keep` accepts, in order, packed from the front; every later slot is zeroed.
template <class Entry, class Keep> void KeepWhere(Entry (&list)[kMaxElements], Keep keep) {
    // n counts the kept entries; since n never passes i, copying list[i] down to list[n] packs the
    // list in place. Entries A (kept), B (dropped), C (kept), then a zero entry, become A, C and
    // zeros.
    int n = 0;
    for (int i = 0; i < kMaxElements; ++i) {
        // An entry whose first byte is zero ends the list, so entries after it are dropped even if
        // they are not zero.
        if (reinterpret_cast<const uint8_t*>(&list[i])[0] == 0) break; // the list ends here
        if (keep(list[i])) list[n++] = list[i];
    }
    for (int i = n; i < kMaxElements; ++i) std::memset(&list[i], 0, sizeof(Entry));
}

// Cuts the length to `capacity` and zeroes the N - Length characters after the text. With N 20,
// Length 30 and capacity 12, Length becomes 12 and characters 12 to 19 are zeroed.
template <int N> void TidyString(TCountedString<N>& s, int capacity = N) {
    if (s.Length > capacity) s.Length = uint8_t(capacity);
    std::memset(s.Chars + s.Length, 0, size_t(N - s.Length));
}

// Applies the ranking name limit to every name of a table.
template <class Table> void TidyNames(Table& t) {
    for (auto& n : t.Names) TidyString(n, kRankNameLength);
}

// A jump end as CheckBoard accepts it: on a block, facing an open cell of the board.
bool SoundJumpEnd(const TBoardRecord& b, int x, int y, int s) {
    // Side codes 1 to 4 are the only valid ones; the end itself must not be open, and the cell in
    // front of it must lie inside the board and be open.
    if (!InsideBoard(b, x, y) || s < 1 || s > 4 || IsOpen(b, x, y)) return false;
    const int fx = FrontX(x, s), fy = FrontY(y, s);
    return InsideBoard(b, fx, fy) && IsOpen(b, fx, fy);
}

// Some jump end's mouth faces the cell turn t bends into.
bool BendsIntoJumpMouth(const TBoardRecord& b, const TTurn& t) {
    // CornerX and CornerY give the offset from the turn's block to the cell the corner points
    // into.
    return IsJumpFrontCell(b, t.X + CornerX(t.Corner), t.Y + CornerY(t.Corner));
}

// ---------------------------------------------------------------------------------------------
// Writing

bool NonPrinting(uint8_t c) {
    // Controls, the five bytes Windows-1252 leaves unassigned, the no-break space and the soft
    // hyphen: none of them can be told apart on the screen.
    return c < 0x20 || c == 0x7F || c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D ||
           c == 0xA0 || c == 0xAD;
}

// Writes bytes as a quoted string that TScanner::Quoted reads back: quote and backslash get a
// backslash, non-printing bytes become \x with two uppercase hex digits (0x09 gives \x09), and
// every other byte is converted from Windows-1252 to UTF-8.
void AppendQuoted(std::string& out, std::string_view bytes) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    out += '"';
    for (const char ch : bytes) {
        const uint8_t c = uint8_t(ch);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += ch;
        } else if (NonPrinting(c)) {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += Cp1252ToUtf8(std::string_view(&ch, 1));
        }
    }
    out += '"';
}

// Puts a space before each number, so {3, 4} appends " 3 4".
void AppendNumbers(std::string& out, std::initializer_list<long long> numbers) {
    for (const long long n : numbers) {
        out += ' ';
        out += std::to_string(n);
    }
}

// One picture row per board row, two characters per cell; an open cell at the end of a row loses
// its trailing space.
template <class Cell> void AppendPicture(std::string& out, int w, int h, Cell cell) {
    // `cell` returns true for a block and sets `tile` for an open cell. A block is "##", an empty
    // cell ". ", and a tile its code in two digits, so 7 is "07"; codes of 100 or more would not
    // fit in two characters.
    for (int y = 1; y <= h; ++y) {
        std::string row;
        for (int x = 1; x <= w; ++x) {
            int tile = 0;
            if (cell(x, y, tile)) row += "##";
            else if (tile == 0) row += ". ";
            else {
                row += char('0' + tile / 10);
                row += char('0' + tile % 10);
            }
        }
        // Only a trailing ". " ends in a space, because tiles end in a digit and blocks in '#';
        // ReadPicture accepts a lone '.' as the last cell for this reason.
        if (!row.empty() && row.back() == ' ') row.pop_back();
        out += row;
        out += '\n';
    }
}

// Writes "link X1 Y1 X2 Y2", the order ReadLink reads.
void AppendLink(std::string& out, const TLink& l) {
    out += "link";
    AppendNumbers(out, {l.X1, l.Y1, l.X2, l.Y2});
    out += '\n';
}

// Writes "jump x1 y1 side x2 y2 side"; a side code above 4 is written as the empty word.
void AppendJump(std::string& out, const TJumpPair& j) {
    out += "jump";
    AppendNumbers(out, {j.X1, j.Y1});
    out += ' ';
    out += kSideWords[j.Side1 <= 4 ? j.Side1 : 0];
    AppendNumbers(out, {j.X2, j.Y2});
    out += ' ';
    out += kSideWords[j.Side2 <= 4 ? j.Side2 : 0];
    out += '\n';
}

// Writes "turn x y corner"; a corner code above 4 is written as the empty word.
void AppendTurn(std::string& out, const TTurn& t) {
    out += "turn";
    AppendNumbers(out, {t.X, t.Y});
    out += ' ';
    out += kCornerWords[t.Corner <= 4 ? t.Corner : 0];
    out += '\n';
}

// Each run of characters in a text row as one line.
template <class At> void AppendTextRuns(std::string& out, int columns, int rows, At at) {
    // A run stops at the first zero byte or at the row's end. In text row 2, bytes "AB" at columns
    // 3 and 4 followed by a zero give the line: text 2 3 "AB".
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= columns;) {
            if (at(c, r) == 0) {
                ++c;
                continue;
            }
            std::string run;
            const int start = c;
            for (; c <= columns && at(c, r) != 0; ++c) run += char(at(c, r));
            out += "text";
            AppendNumbers(out, {r, start});
            out += ' ';
            AppendQuoted(out, run);
            out += '\n';
        }
}

// Writes each of the ten places unless its name is empty and its value equals `defaultValue`;
// `table` holds the 1-based table numbers. Place 3 of main table 1 gives: rank main 1 3 "AB" 120.
template <class Table> void AppendRanks(std::string& out, const char* kind, std::initializer_list<int> table,
                                       const Table& t, long long defaultValue) {
    for (int k = 0; k < 10; ++k) {
        const std::string name = t.Names[k].Raw().substr(0, kRankNameLength);
        if (name.empty() && t.Values[k] == defaultValue) continue;
        out += "rank ";
        out += kind;
        for (const int i : table) AppendNumbers(out, {i});
        AppendNumbers(out, {k + 1});
        out += ' ';
        AppendQuoted(out, name);
        AppendNumbers(out, {t.Values[k]});
        out += '\n';
    }
}

// ---------------------------------------------------------------------------------------------
// Reading

struct TFault {
    // Line and Column count from 1; Column counts characters, not bytes.
    int Line;
    int Column;
    std::string Message;
};

// 1-based character column of byte `at` of a UTF-8 line.
int CharColumn(std::string_view s, size_t at) {
    // Counts every byte before `at` that is not a UTF-8 continuation byte (10xxxxxx). In "é x" the
    // 'x' is byte 3, and its column is 3, because the two bytes of "é" count once.
    int column = 1;
    for (size_t i = 0; i < at && i < s.size(); ++i) column += (uint8_t(s[i]) & 0xC0) != 0x80;
    return column;
}

// Formats a cell as "(x,y)" for messages.
std::string Cell(int x, int y) { return "(" + std::to_string(x) + "," + std::to_string(y) + ")"; }

// One line, read token by token; every fault names the column where it lies.
class TScanner {
  public:
    // The line must outlive the scanner, since only a view of it is kept; `number` is the 1-based
    // line number that faults carry.
    TScanner(std::string_view line, int number) : s_(line), line_(number) {}

    // Turns a byte offset into a character column and throws; ReadBoardText catches the TFault.
    [[noreturn]] void Fail(size_t at, const std::string& message) const {
        throw TFault{line_, CharColumn(s_, at), message};
    }
    // Callers save this offset before reading a token, so that a fault points at the start of that
    // token.
    size_t Here() {
        Spaces();
        return p_;
    }
    // Only the space character separates tokens, so a tab is part of a word; at the end of the
    // line the word is empty.
    std::string_view Word() {
        Spaces();
        const size_t begin = p_;
        while (p_ < s_.size() && s_[p_] != ' ') ++p_;
        return s_.substr(begin, p_ - begin);
    }
    // Reads one word and fails at its start unless it equals `word`.
    void Expect(std::string_view word, const std::string& message) {
        const size_t at = Here();
        if (Word() != word) Fail(at, message);
    }
    // A whole number: optional minus sign, then at most ten digits.
    long long Number(const std::string& what) {
        // The ten-digit limit keeps the value far inside long long, so callers can clamp or
        // range-check it safely. "-42" gives -42, while "-", "+5" and "12a" fail.
        const size_t at = Here();
        const std::string_view w = Word();
        const bool minus = !w.empty() && w[0] == '-';
        const std::string_view digits = w.substr(minus ? 1 : 0);
        if (digits.empty() || digits.size() > 10 ||
            !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
            Fail(at, "expected " + what);
        long long n = 0;
        for (const char c : digits) n = n * 10 + (c - '0');
        return minus ? -n : n;
    }
    // Text in double quotes as Windows-1252 bytes; `columns`, when given, gets each byte's column.
    std::string Quoted(std::vector<int>* columns = nullptr) {
        // Fails at the opening quote when the next character is not a double quote.
        const size_t open = Here();
        if (p_ >= s_.size() || s_[p_] != '"') Fail(open, "expected text in double quotes");
        // column is the character column of the first character inside the quotes; it then grows
        // by each source character's width.
        int column = CharColumn(s_, open) + 1;
        ++p_;
        std::string out;
        // Each pass turns one source character or escape into output and, if asked, pushes that
        // output's column. With the opening quote at column 6, "a\x41é" puts 'a' at 7, the \x41 at
        // 8 and the 'é' at 12.
        for (;;) {
            // The line ended inside the string; the fault points at the opening quote.
            if (p_ >= s_.size()) Fail(open, "the quoted text has no closing quote");
            const size_t at = p_;
            const uint8_t c = uint8_t(s_[p_]);
            int width = 1; // characters this one takes in the line
            if (c == '"') {
                ++p_;
                return out;
            }
            if (c == '\\') {
                const char e = p_ + 1 < s_.size() ? s_[p_ + 1] : '\0';
                if (e == '\\' || e == '"') {
                    out += e;
                    p_ += 2;
                    width = 2;
                } else if (e == 'x' && p_ + 3 < s_.size() && Hex(s_[p_ + 2]) >= 0 && Hex(s_[p_ + 3]) >= 0) {
                    out += char(Hex(s_[p_ + 2]) * 16 + Hex(s_[p_ + 3]));
                    p_ += 4;
                    width = 4;
                } else {
                    Fail(at, "a backslash in quoted text must be followed by \\, \" or x and two hex digits");
                }
            } else if (c < 0x80) {
                // Raw control characters are refused because AppendQuoted always writes them as
                // escapes.
                if (c < 0x20 || c == 0x7F)
                    Fail(at, "a control character; write it as \\x and two hex digits");
                out += char(c);
                ++p_;
            } else {
                // A multi-byte character counts as one column; it must be well-formed UTF-8 and
                // its code point must exist in Windows-1252.
                const size_t n = Utf8Length(at);
                if (n == 0) Fail(at, "the text is not UTF-8");
                const std::string_view ch = s_.substr(at, n);
                if (!Cp1252Holds(CodePoint(ch)))
                    Fail(at, "Windows-1252 has no character \"" + std::string(ch) + "\"");
                out += Utf8ToCp1252(ch);
                p_ += n;
            }
            if (columns) columns->push_back(column);
            column += width;
        }
    }
    // Only spaces may follow the last token.
    void End() {
        const size_t at = Here();
        if (at < s_.size()) Fail(at, "the line should end here");
    }

  private:
    void Spaces() {
        while (p_ < s_.size() && s_[p_] == ' ') ++p_;
    }
    // Returns a hex digit's value, or -1 for any other character.
    static int Hex(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }
    // Bytes of the well-formed UTF-8 character of two or more bytes at `at`, 0 when there is none.
    size_t Utf8Length(size_t at) const {
        // Lead bytes C2 to DF start two-byte characters, E0 to EF three-byte ones and F0 to F4
        // four-byte ones; C0, C1, F5 and above, and continuation bytes give 0.
        const uint8_t c = uint8_t(s_[at]);
        const size_t n = c >= 0xC2 && c <= 0xDF   ? 2
                         : c >= 0xE0 && c <= 0xEF ? 3
                         : c >= 0xF0 && c <= 0xF4 ? 4
                                                  : 0;
        if (n == 0 || at + n > s_.size()) return 0;
        // Every byte after the lead must be a continuation byte, and the character must not run
        // past the end of the line.
        for (size_t k = 1; k < n; ++k)
            if ((uint8_t(s_[at + k]) & 0xC0) != 0x80) return 0;
        // The second byte's range rules out the cases the lead byte cannot; E0 80 80, for example,
        // is refused as overlong.
        const uint8_t c1 = uint8_t(s_[at + 1]);
        if ((c == 0xE0 && c1 < 0xA0) || (c == 0xED && c1 >= 0xA0) || (c == 0xF0 && c1 < 0x90) ||
            (c == 0xF4 && c1 >= 0x90))
            return 0; // overlong, a surrogate, or beyond U+10FFFF
        return n;
    }
    static char32_t CodePoint(std::string_view ch) {
        // Keeps 5, 4 or 3 payload bits of the lead byte and adds 6 bits per continuation byte; C3
        // A9 gives (0x03 << 6) | 0x29 = 0xE9.
        char32_t cp = uint8_t(ch[0]) & (ch.size() == 2 ? 0x1F : ch.size() == 3 ? 0x0F : 0x07);
        for (size_t k = 1; k < ch.size(); ++k) cp = (cp << 6) | (uint8_t(ch[k]) & 0x3F);
        return cp;
    }

    // s_ is a view into the caller's text; p_ is a byte offset into it that only moves forward.
    std::string_view s_;
    int line_;
    size_t p_ = 0;
};

// The lines of the text, without their line ends ("\n" or "\r\n") and without a leading BOM.
std::vector<std::string_view> SplitLines(std::string_view text) {
    // One UTF-8 byte order mark at the very start is dropped before splitting.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    std::vector<std::string_view> lines;
    size_t begin = 0;
    for (;;) {
        // Text ending in "\n" yields a final empty line, and empty text yields one empty line, so
        // lines_[0] always exists for Read.
        const size_t end = text.find('\n', begin);
        std::string_view line =
            text.substr(begin, end == std::string_view::npos ? std::string_view::npos : end - begin);
        // Only one '\r' right before the '\n' is removed, which handles "\r\n" line ends.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos) break;
        begin = end + 1;
    }
    return lines;
}

// Reads a board or an area. The picture gives the cells and tiles first; every element line is
// then checked against them as it comes.
class TReader {
  public:
    // The lines are views into `text`, which must outlive the reader.
    explicit TReader(std::string_view text) : lines_(SplitLines(text)) {}

    // Order matters: size and picture must come first, because every element line is checked
    // against the cells and tiles they set.
    void Read(TTextContent& out) {
        const std::string_view header = lines_[0];
        if (header == kBoardHeader) board_ = true;
        else if (header != kAreaHeader)
            throw TFault{1, 1, "the first line must be \"" + std::string(kBoardHeader) + "\" or \"" +
                                   std::string(kAreaHeader) + "\""};
        ReadSize();
        ReadPicture();
        // The record is made for areas as well, because ReadElement binds a reference to it before
        // it tells an area from a board.
        rec_ = std::make_unique<TBoardRecord>();
        TBoardRecord& b = *rec_;
        std::memset(&b, 0, sizeof b);
        ResetRankTables(b);
        b.MoveStep = 1;
        // Board cells and tiles go into the record before any element line, so that TurnShapeValid
        // sees them when turns are read.
        if (board_) {
            b.Width = uint8_t(w_);
            b.Height = uint8_t(h_);
            for (int y = 1; y <= h_; ++y)
                for (int x = 1; x <= w_; ++x) {
                    b.Cells.Set(x, y, Block(x, y));
                    b.Pattern.Tiles.Set(x, y, Tile(x, y));
                }
        }
        // The text grid is the board's fixed text size, or 6 characters per cell for an area; a 3
        // by 2 area gets 18 by 12 = 216 bytes.
        text_.assign(size_t(TextColumns() * TextRows()), 0);
        // Element lines follow the size line and the h_ picture rows; list index i is line i + 1.
        for (size_t i = 2 + size_t(h_); i < lines_.size(); ++i) ReadElement(lines_[i], int(i) + 1);
        // out is written only here, after every check has passed, so a failed read leaves it
        // untouched.
        if (board_) {
            Finish(b);
            out.IsBoard = true;
            out.Board = b;
            out.Area = {};
        } else {
            out.IsBoard = false;
            out.Area.Width = w_;
            out.Area.Height = h_;
            out.Area.Cells = cells_;
            out.Area.Tiles = tiles_;
            out.Area.Links = links_;
            out.Area.Jumps = jumps_;
            out.Area.Turns = turns_;
            out.Area.Text = text_;
        }
    }

  private:
    // Noun names the kind in messages; the text grid size depends on the kind.
    const char* Noun() const { return board_ ? "board" : "area"; }
    int TextColumns() const { return board_ ? kTextColumns : kCellText * w_; }
    int TextRows() const { return board_ ? kTextRows : kCellText * h_; }
    // Block and Tile return 0 off the grid, so a jump end in an area may face beyond the edge.
    // Both use row-major order: with w_ 8, cell (3,2) is index 10.
    bool Inside(int x, int y) const { return x >= 1 && y >= 1 && x <= w_ && y <= h_; }
    uint8_t Block(int x, int y) const { return Inside(x, y) ? cells_[size_t((y - 1) * w_ + x - 1)] : 0; }
    uint8_t Tile(int x, int y) const { return Inside(x, y) ? tiles_[size_t((y - 1) * w_ + x - 1)] : 0; }

    // Missing lines read as empty, which ReadPicture reports as absent rows.
    std::string_view Line(size_t i) const { return i < lines_.size() ? lines_[i] : std::string_view(); }

    void ReadSize() {
        TScanner sc(Line(1), 2);
        const std::string form = "expected \"size WIDTH x HEIGHT\"";
        sc.Expect("size", form);
        const size_t wAt = sc.Here();
        // Clamping to plus or minus 1000 keeps the conversion to int exact; the range check below
        // then refuses the value.
        w_ = int(std::clamp(sc.Number("the width"), -1000LL, 1000LL));
        sc.Expect("x", form);
        const size_t hAt = sc.Here();
        h_ = int(std::clamp(sc.Number("the height"), -1000LL, 1000LL));
        // Syntax is checked before the range, so a malformed line reports the syntax fault first.
        sc.End();
        const int minW = board_ ? kMinWidth : 1, maxW = board_ ? kMaxWidth : kMaxAreaWidth;
        const int minH = board_ ? kMinHeight : 1, maxH = board_ ? kMaxHeight : kMaxAreaHeight;
        if (w_ < minW || w_ > maxW)
            sc.Fail(wAt, std::string(board_ ? "a board" : "an area") + " is " + std::to_string(minW) +
                             " to " + std::to_string(maxW) + " cells wide");
        if (h_ < minH || h_ > maxH)
            sc.Fail(hAt, std::string(board_ ? "a board" : "an area") + " is " + std::to_string(minH) +
                             " to " + std::to_string(maxH) + " cells high");
    }

    void ReadPicture() {
        cells_.assign(size_t(w_ * h_), 0);
        tiles_.assign(size_t(w_ * h_), 0);
        const std::string wide = std::to_string(w_) + " cells of two characters";
        for (int y = 1; y <= h_; ++y) {
            const size_t index = size_t(y) + 1;
            const std::string_view row = Line(index);
            // A blank line inside the picture counts as the end of the picture.
            if (row.empty())
                throw TFault{int(index) + 1, 1,
                             "the picture has only " + std::to_string(y - 1) + " of its " +
                                 std::to_string(h_) + " rows"};
            TScanner sc(row, int(index) + 1);
            for (int x = 1; x <= w_; ++x) {
                const size_t at = size_t(2 * (x - 1));
                if (at >= row.size()) sc.Fail(at, "the row ends early: a row is " + wide);
                const char a = row[at];
                char b = ' ';
                if (at + 1 < row.size()) b = row[at + 1];
                else if (!(x == w_ && a == '.')) sc.Fail(at + 1, "the row ends early: a row is " + wide);
                const bool ring = board_ && (x == 1 || y == 1 || x == w_ || y == h_);
                const size_t cell = size_t((y - 1) * w_ + x - 1);
                if (a == '#' && b == '#') {
                    cells_[cell] = 1;
                    continue;
                }
                // Blocks were handled above, so reaching here on a ring cell means the ring is not
                // a block.
                if (ring) sc.Fail(at, "the ring around the board must be blocks (##)");
                if (a == '.' && b == ' ') continue;
                if (a >= '0' && a <= '9' && b >= '0' && b <= '9') {
                    const int code = (a - '0') * 10 + (b - '0');
                    // "00" is refused too, because an empty cell must be written ". ".
                    if (code < 1 || code > kMaxTileCode) sc.Fail(at, "tile codes run from 01 to 50");
                    tiles_[cell] = uint8_t(code);
                    continue;
                }
                sc.Fail(
                    at,
                    "unknown cell: a cell is ## (a block), \". \" (an open cell) or a tile code 01 to 50");
            }
            // A row longer than 2 * w_ bytes fails at the first extra character.
            if (row.size() > size_t(2 * w_)) sc.Fail(size_t(2 * w_), "the row is too long: a row is " + wide);
        }
    }

    // A cell of the board or area; `at` is where its column number stands.
    void ReadCell(TScanner& sc, int& x, int& y, size_t& at) {
        // Both numbers are read before either is range-checked, and each fault points at the
        // number that is out of range.
        at = sc.Here();
        const long long cx = sc.Number("a column number");
        const size_t yAt = sc.Here();
        const long long cy = sc.Number("a row number");
        if (cx < 1 || cx > w_)
            sc.Fail(at, "column " + std::to_string(cx) + " is off the " + Noun() + " (columns 1 to " +
                            std::to_string(w_) + ")");
        if (cy < 1 || cy > h_)
            sc.Fail(yAt, "row " + std::to_string(cy) + " is off the " + Noun() + " (rows 1 to " +
                             std::to_string(h_) + ")");
        x = int(cx);
        y = int(cy);
    }

    // Matching is exact and case-sensitive; 0 means the word is not in the list.
    static int WordIndex(const char* const (&words)[5], std::string_view w) {
        for (int i = 1; i <= 4; ++i)
            if (w == words[i]) return i;
        return 0;
    }

    // Runs before the line is parsed, so an extra element fails at column 1 once kMaxElements
    // entries are held.
    void CountCheck(const TScanner& sc, size_t count, const char* plural) {
        if (count >= size_t(kMaxElements))
            sc.Fail(0, std::string("more than 50 ") + plural + "; a board holds at most 50");
    }

    // Syntax is checked first, then that both ends hold tiles, then that they are side by side:
    // (2,2) to (3,2) has distance 1 and passes, (2,2) to (3,3) has 2 and fails.
    void ReadLink(TScanner& sc) {
        CountCheck(sc, links_.size(), "links");
        int x1, y1, x2, y2;
        size_t at1, at2;
        ReadCell(sc, x1, y1, at1);
        ReadCell(sc, x2, y2, at2);
        sc.End();
        if (!Tile(x1, y1)) sc.Fail(at1, "no tile at " + Cell(x1, y1) + ": a link joins two tiles");
        if (!Tile(x2, y2)) sc.Fail(at2, "no tile at " + Cell(x2, y2) + ": a link joins two tiles");
        if (std::abs(x1 - x2) + std::abs(y1 - y2) != 1)
            sc.Fail(at2, Cell(x1, y1) + " and " + Cell(x2, y2) + " are not neighbouring cells");
        links_.push_back({uint8_t(x1), uint8_t(y1), uint8_t(x2), uint8_t(y2)});
    }

    // Mirrors SoundJumpEnd: the end must be a block and its front cell must not be one. On a board
    // the front must also be inside; in an area a front beyond the edge reads as open.
    void ReadJumpEnd(TScanner& sc, int& x, int& y, int& s) {
        size_t at;
        ReadCell(sc, x, y, at);
        const size_t sideAt = sc.Here();
        s = WordIndex(kSideWords, sc.Word());
        if (s == 0) sc.Fail(sideAt, "expected a side: left, right, up or down");
        const std::string end = "the jump end " + Cell(x, y) + " " + kSideWords[s];
        if (!Block(x, y)) sc.Fail(at, end + " is not on a block");
        const int fx = FrontX(x, s), fy = FrontY(y, s);
        if (board_ && !Inside(fx, fy)) sc.Fail(sideAt, end + " faces outside the board");
        if (Block(fx, fy)) sc.Fail(sideAt, end + " faces a block");
    }

    // Both ends on one cell are allowed if their sides differ; only the exact same end twice is
    // refused.
    void ReadJump(TScanner& sc) {
        CountCheck(sc, jumps_.size(), "jump pairs");
        int x1, y1, s1, x2, y2, s2;
        ReadJumpEnd(sc, x1, y1, s1);
        const size_t second = sc.Here();
        ReadJumpEnd(sc, x2, y2, s2);
        sc.End();
        if (x1 == x2 && y1 == y2 && s1 == s2) sc.Fail(second, "the jump pair joins an end to itself");
        jumps_.push_back({uint8_t(x1), uint8_t(y1), uint8_t(s1), uint8_t(x2), uint8_t(y2), uint8_t(s2)});
    }

    // `line` is kept in turnLines_ because the jump-mouth check runs in Finish, after all jumps
    // are known, and must still name this line.
    void ReadTurn(TScanner& sc, int line) {
        CountCheck(sc, turns_.size(), "turns");
        int x, y;
        size_t at;
        ReadCell(sc, x, y, at);
        const size_t cornerAt = sc.Here();
        const int c = WordIndex(kCornerWords, sc.Word());
        if (c == 0) sc.Fail(cornerAt, "expected a corner: top-left, top-right, bottom-right or bottom-left");
        sc.End();
        if (!Block(x, y)) sc.Fail(at, "the turn " + Cell(x, y) + " is not on a block");
        // Only boards check the turn's shape, using the cells already in the record.
        if (board_ && !TurnShapeValid(*rec_, x, y, c))
            sc.Fail(cornerAt,
                    std::string("no turn fits the ") + kCornerWords[c] + " corner of " + Cell(x, y));
        turns_.push_back({uint8_t(x), uint8_t(y), uint8_t(c)});
        turnLines_.push_back(line);
    }

    // The start is range-checked first; each byte then lands at column + k, and faults point at
    // that character through `columns`.
    void ReadText(TScanner& sc) {
        const size_t rowAt = sc.Here();
        const long long row = sc.Number("a text row number");
        const size_t columnAt = sc.Here();
        const long long column = sc.Number("a text column number");
        if (row < 1 || row > TextRows())
            sc.Fail(rowAt, "text row " + std::to_string(row) + " is off the " + Noun() + " (rows 1 to " +
                               std::to_string(TextRows()) + ")");
        if (column < 1 || column > TextColumns())
            sc.Fail(columnAt, "text column " + std::to_string(column) + " is off the " + Noun() +
                                  " (columns 1 to " + std::to_string(TextColumns()) + ")");
        const size_t open = sc.Here();
        std::vector<int> columns;
        const std::string chars = sc.Quoted(&columns);
        sc.End();
        if (chars.empty()) sc.Fail(open, "the text is empty");
        for (size_t k = 0; k < chars.size(); ++k) {
            const int c = int(column) + int(k), r = int(row);
            const auto fail = [&](const std::string& message) {
                throw TFault{line_, columns[k], message};
            };
            // In an area 2 cells wide the text grid has 12 columns, so "abc" at column 11 fails on
            // the 'c', which falls on column 13.
            if (c > TextColumns())
                fail("the text runs past text column " + std::to_string(TextColumns()));
            // A zero byte marks an empty slot in text_, so it cannot be given as text.
            if (chars[k] == '\0') fail("character code 00 is not text");
            const int x = (c - 1) / kCellText + 1, y = (r - 1) / kCellText + 1;
            // A board's text grid may reach past its cells, so the cell is range-checked as well.
            if (!Inside(x, y))
                fail("text row " + std::to_string(r) + ", column " + std::to_string(c) + " is off the " +
                     Noun() + "'s cells");
            if (!Block(x, y))
                fail("text row " + std::to_string(r) + ", column " + std::to_string(c) +
                     " is over the open cell " + Cell(x, y) + "; text is painted on blocks");
            // A nonzero slot means an earlier line already put text there, and overlaps are
            // refused.
            uint8_t& slot = text_[size_t((r - 1) * TextColumns() + c - 1)];
            if (slot != 0)
                fail("text row " + std::to_string(r) + ", column " + std::to_string(c) + " was given before");
            slot = uint8_t(chars[k]);
        }
    }

    // The flag is set before the content is checked, so the field may appear once even if that
    // line fails.
    template <int N> void ReadName(TScanner& sc, TCountedString<N>& field, const char* what, bool& seen) {
        if (seen) sc.Fail(0, std::string("the ") + what + " was given before");
        seen = true;
        std::vector<int> columns;
        const std::string name = sc.Quoted(&columns);
        sc.End();
        // columns[N] is the column of the first character that does not fit; with N 20 and 25
        // characters, the fault points at the 21st character.
        if (name.size() > size_t(N))
            throw TFault{line_, columns[N],
                         std::string("the ") + what + " is too long: it holds at most " + std::to_string(N) +
                             " characters"};
        field.SetRaw(name);
    }

    // lo and hi bound the value for the table's value type: int32 for main and grid, 0 to 255 for
    // extra.
    template <class Table, class Value>
    void ReadRankEntry(TScanner& sc, Table& t, std::vector<bool>& seen, size_t seenIndex, long long lo,
                       long long hi) {
        const size_t kAt = sc.Here();
        const long long k = sc.Number("a place number 1 to 10");
        if (k < 1 || k > 10) sc.Fail(kAt, "places run from 1 to 10");
        std::vector<int> columns;
        const std::string name = sc.Quoted(&columns);
        const size_t valueAt = sc.Here();
        const long long value = sc.Number("a number");
        sc.End();
        if (name.size() > size_t(kRankNameLength))
            throw TFault{line_, columns[kRankNameLength], "a ranking name holds at most 12 characters"};
        if (value < lo || value > hi)
            sc.Fail(valueAt, "the value must lie in " + std::to_string(lo) + " to " + std::to_string(hi));
        // rankSeen_ holds 10 places for each of 24 tables: main 0 to 1, grid 2 to 19, extra 20 to
        // 23. Grid 2 3 1 is table 2 + (3 + 2) * 2 = 12; place 4 is slot 123.
        const size_t slot = seenIndex * 10 + size_t(k - 1);
        if (seen[slot]) sc.Fail(0, "this ranking entry was given before");
        seen[slot] = true;
        t.Names[k - 1].SetRaw(name);
        t.Values[k - 1] = Value(value);
    }

    // A table index in 1..n.
    int TableIndex(TScanner& sc, int n) {
        // Reads a 1-based table number and refuses anything outside 1 to n.
        const size_t at = sc.Here();
        const long long i = sc.Number("a table number");
        if (i < 1 || i > n) sc.Fail(at, "table numbers here run from 1 to " + std::to_string(n));
        return int(i);
    }

    // The first word picks the table family; the table numbers that follow pick the table and its
    // entry in rankSeen_.
    void ReadRank(TScanner& sc) {
        TBoardRecord& b = *rec_;
        const size_t kindAt = sc.Here();
        const std::string_view kind = sc.Word();
        if (kind == "main") {
            const int t = TableIndex(sc, 2);
            ReadRankEntry<TRankTable, int32_t>(sc, b.MainRanks[t - 1], rankSeen_, size_t(t - 1), INT32_MIN,
                                               INT32_MAX);
        } else if (kind == "grid") {
            const int i = TableIndex(sc, 3), j = TableIndex(sc, 3), t = TableIndex(sc, 2);
            ReadRankEntry<TRankTable, int32_t>(sc, b.GridRanks[i - 1][j - 1][t - 1], rankSeen_,
                                               size_t(2 + ((i - 1) * 3 + (j - 1)) * 2 + (t - 1)), INT32_MIN,
                                               INT32_MAX);
        } else if (kind == "extra") {
            const int i = TableIndex(sc, 2), j = TableIndex(sc, 2);
            ReadRankEntry<TRankTableByte, uint8_t>(sc, b.ExtraRanks[i - 1][j - 1], rankSeen_,
                                                   size_t(20 + (i - 1) * 2 + (j - 1)), 0, 255);
        } else {
            sc.Fail(kindAt, "expected a ranking table: main, grid or extra");
        }
    }

    void ReadElement(std::string_view text, int line) {
        // line_ is set here because some checks throw TFault themselves, not through the scanner.
        line_ = line;
        TScanner sc(text, line);
        const size_t first = sc.Here();
        // Lines whose first non-space character is '#' are comments; blank or all-space lines are
        // skipped too.
        if (first >= text.size() || text[first] == '#') return; // blank or a comment
        const std::string_view word = sc.Word();
        if (word == "link") return ReadLink(sc);
        if (word == "jump") return ReadJump(sc);
        if (word == "turn") return ReadTurn(sc, line);
        if (word == "text") return ReadText(sc);
        // The four shared element kinds are handled above; these words are valid only on boards.
        const bool boardOnly =
            word == "move" || word == "name" || word == "author" || word == "tile" || word == "rank";
        if (boardOnly && !board_) sc.Fail(first, "an area has no move step, names or rankings");
        TBoardRecord& b = *rec_;
        if (word == "move") {
            sc.Expect("step", "expected \"move step\"");
            // A second move step line fails at column 1.
            if (moveStepSeen_) sc.Fail(0, "the move step was given before");
            moveStepSeen_ = true;
            const size_t at = sc.Here();
            const long long n = sc.Number("a move step 1 to 13");
            sc.End();
            if (n < 1 || n > 13) sc.Fail(at, "the move step runs from 1 to 13");
            b.MoveStep = uint8_t(n);
            return;
        }
        if (word == "name") return ReadName(sc, b.BoardName, "board name", nameSeen_);
        if (word == "author") return ReadName(sc, b.AuthorName, "author", authorSeen_);
        if (word == "tile") {
            sc.Expect("set", "expected \"tile set\"");
            return ReadName(sc, b.RecommendedTileSet, "tile set", tileSetSeen_);
        }
        if (word == "rank") return ReadRank(sc);
        sc.Fail(first,
                board_ ? "unknown line: expected link, jump, turn, text, move step, name, author, tile set "
                         "or rank"
                       : "unknown line: expected link, jump, turn or text");
    }

    // Fills the record's fixed arrays; CountCheck kept each list within kMaxElements. Jumps are
    // copied before the turns, so the jump-mouth check sees every pair whatever order the lines
    // came in.
    void Finish(TBoardRecord& b) {
        for (size_t i = 0; i < links_.size(); ++i) b.Pattern.Links[i] = links_[i];
        for (size_t i = 0; i < jumps_.size(); ++i) b.Jumps[i] = jumps_[i];
        for (size_t i = 0; i < turns_.size(); ++i) {
            b.Turns[i] = turns_[i];
            if (BendsIntoJumpMouth(b, turns_[i]))
                throw TFault{turnLines_[i], 1,
                             "the turn " + Cell(turns_[i].X, turns_[i].Y) + " " +
                                 kCornerWords[turns_[i].Corner] + " bends into a jump mouth"};
        }
        // Every text slot is copied, zeros included, so slots with no text are set to empty.
        for (int r = 1; r <= kTextRows; ++r)
            for (int c = 1; c <= kTextColumns; ++c)
                SetText(b, c, r, text_[size_t((r - 1) * kTextColumns + c - 1)]);
    }

    // lines_ holds views into the text passed to the constructor.
    std::vector<std::string_view> lines_;
    bool board_ = false;
    int w_ = 0, h_ = 0;
    int line_ = 0;
    std::vector<uint8_t> cells_, tiles_, text_;
    std::vector<TLink> links_;
    std::vector<TJumpPair> jumps_;
    std::vector<TTurn> turns_;
    std::vector<int> turnLines_;
    std::unique_ptr<TBoardRecord> rec_;
    bool moveStepSeen_ = false, nameSeen_ = false, authorSeen_ = false, tileSetSeen_ = false;
    // 24 tables of 10 places, indexed as in ReadRankEntry.
    std::vector<bool> rankSeen_ = std::vector<bool>(24 * 10);
};

} // namespace

// Brings any record into the form the writer expects: size clamped to the board limits, each cell
// 0 or 1, and invalid elements dropped. A width of 0 becomes kMinWidth.
void NormaliseBoardForText(TBoardRecord& b) {
    b.Width = uint8_t(std::clamp(int(b.Width), kMinWidth, kMaxWidth));
    b.Height = uint8_t(std::clamp(int(b.Height), kMinHeight, kMaxHeight));
    for (auto& column : b.Cells.Bytes)
        for (uint8_t& c : column) c = c != 0;
    NormaliseBoard(b);
    // Tiles are cleared before links are filtered, so a link to a cleared tile is dropped as well.
    for (int x = 0; x < kGridColumns; ++x)
        for (int y = 0; y < kGridRows; ++y) {
            uint8_t& tile = b.Pattern.Tiles.Bytes[x][y];
            if (tile > kMaxTileCode || IsBlock(b, x, y)) tile = 0;
        }
    KeepWhere(b.Pattern.Links, [&](const TLink& l) {
        return b.Pattern.Tiles.At(l.X1, l.Y1) && b.Pattern.Tiles.At(l.X2, l.Y2) &&
               std::abs(l.X1 - l.X2) + std::abs(l.Y1 - l.Y2) == 1;
    });
    // Jumps are filtered before turns, because the turn filter asks whether a turn bends into a
    // jump mouth.
    KeepWhere(b.Jumps, [&](const TJumpPair& j) {
        return SoundJumpEnd(b, j.X1, j.Y1, j.Side1) && SoundJumpEnd(b, j.X2, j.Y2, j.Side2) &&
               !(j.X1 == j.X2 && j.Y1 == j.Y2 && j.Side1 == j.Side2);
    });
    KeepWhere(b.Turns, [&](const TTurn& t) {
        return InsideBoard(b, t.X, t.Y) && TurnShapeValid(b, t.X, t.Y, t.Corner) && !BendsIntoJumpMouth(b, t);
    });
    // A move step outside 1 to 13 becomes 1, the default Read uses.
    if (b.MoveStep < 1 || b.MoveStep > 13) b.MoveStep = 1;
    for (auto& t : b.MainRanks) {
        TidyNames(t);
        // Main and grid tables have filler that is zeroed; extra tables only get their names
        // tidied.
        std::memset(t.Filler, 0, sizeof t.Filler);
    }
    for (auto& plane : b.GridRanks)
        for (auto& row : plane)
            for (auto& t : row) {
                TidyNames(t);
                std::memset(t.Filler, 0, sizeof t.Filler);
            }
    for (auto& row : b.ExtraRanks)
        for (auto& t : row) TidyNames(t);
    TidyString(b.BoardName);
    TidyString(b.AuthorName);
    TidyString(b.RecommendedTileSet);
    std::memset(b.Filler, 0, sizeof b.Filler);
}

// Normalises a copy, so the caller's record is left unchanged.
std::string BoardToText(const TBoardRecord& board) {
    auto copy = std::make_unique<TBoardRecord>(board);
    TBoardRecord& b = *copy;
    NormaliseBoardForText(b);
    std::string out(kBoardHeader);
    // Writes the parts in the order the reader expects: header, size, picture, elements, text,
    // then the board-only lines.
    out += "\nsize " + std::to_string(b.Width) + " x " + std::to_string(b.Height) + "\n";
    AppendPicture(out, b.Width, b.Height, [&](int x, int y, int& tile) {
        tile = b.Pattern.Tiles.At(x, y);
        return IsBlock(b, x, y);
    });
    for (int i = 0; i < LinkCount(b); ++i) AppendLink(out, b.Pattern.Links[i]);
    for (int i = 0; i < JumpCount(b); ++i) AppendJump(out, b.Jumps[i]);
    for (int i = 0; i < TurnCount(b); ++i) AppendTurn(out, b.Turns[i]);
    AppendTextRuns(out, kTextColumns, kTextRows, [&](int c, int r) { return TextAt(b, c, r); });
    out += "move step " + std::to_string(b.MoveStep) + "\n";
    out += "name ";
    AppendQuoted(out, b.BoardName.Raw());
    out += "\nauthor ";
    AppendQuoted(out, b.AuthorName.Raw());
    out += "\ntile set ";
    AppendQuoted(out, b.RecommendedTileSet.Raw());
    out += '\n';
    // Places with an empty name and the default value (65000 for main tables, 0 for the rest) are
    // left out.
    for (int t = 0; t < 2; ++t) AppendRanks(out, "main", {t + 1}, b.MainRanks[t], 65000);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int t = 0; t < 2; ++t)
                AppendRanks(out, "grid", {i + 1, j + 1, t + 1}, b.GridRanks[i][j][t], 0);
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) AppendRanks(out, "extra", {i + 1, j + 1}, b.ExtraRanks[i][j], 0);
    return out;
}

// A negative size counts as 0. Cells, tiles and text are resized to fit the size, with zeros added
// or the extra dropped, so every index below is in range.
void NormaliseAreaForText(TAreaContent& a) {
    const int w = std::max(a.Width, 0), h = std::max(a.Height, 0);
    const size_t cells = size_t(w) * size_t(h);
    a.Cells.resize(cells);
    a.Tiles.resize(cells);
    a.Text.resize(cells * kCellText * kCellText);
    const auto inside = [&](int x, int y) { return x >= 1 && y >= 1 && x <= w && y <= h; };
    const auto index = [&](int x, int y) { return size_t((y - 1) * w + x - 1); };
    const auto block = [&](int x, int y) { return inside(x, y) && a.Cells[index(x, y)] != 0; };
    for (size_t i = 0; i < cells; ++i) {
        a.Cells[i] = a.Cells[i] != 0;
        // Tiles on blocks and codes above kMaxTileCode are cleared.
        if (a.Cells[i] || a.Tiles[i] > kMaxTileCode) a.Tiles[i] = 0;
    }
    const auto tile = [&](int x, int y) { return inside(x, y) && a.Tiles[index(x, y)] != 0; };
    std::erase_if(a.Links, [&](const TLink& l) {
        return !tile(l.X1, l.Y1) || !tile(l.X2, l.Y2) || std::abs(l.X1 - l.X2) + std::abs(l.Y1 - l.Y2) != 1;
    });
    // Matches ReadJumpEnd for areas: the end must be a block and its front not a block, and a
    // front beyond the edge is not a block.
    const auto soundEnd = [&](int x, int y, int s) {
        return s >= DirLeft && s <= DirDown && block(x, y) && !block(FrontX(x, s), FrontY(y, s));
    };
    std::erase_if(a.Jumps, [&](const TJumpPair& j) {
        return !soundEnd(j.X1, j.Y1, j.Side1) || !soundEnd(j.X2, j.Y2, j.Side2) ||
               (j.X1 == j.X2 && j.Y1 == j.Y2 && j.Side1 == j.Side2);
    });
    // Turns keep only a corner code and a block; the shape check applies to boards only.
    std::erase_if(a.Turns, [&](const TTurn& t) {
        return t.Corner < CornerTopLeft || t.Corner > CornerBottomLeft || !block(t.X, t.Y);
    });
    // Lists are cut to kMaxElements after filtering, keeping their first entries.
    if (a.Links.size() > size_t(kMaxElements)) a.Links.resize(kMaxElements);
    if (a.Jumps.size() > size_t(kMaxElements)) a.Jumps.resize(kMaxElements);
    if (a.Turns.size() > size_t(kMaxElements)) a.Turns.resize(kMaxElements);
    // max(cols, 1) avoids a division by zero when the width is 0. With w 2, cols is 12, and index
    // 13 is column 2, row 2, which falls on cell (1,1).
    const int cols = kCellText * w;
    for (size_t i = 0; i < a.Text.size(); ++i) {
        const int c = int(i % size_t(std::max(cols, 1))) + 1, r = int(i / size_t(std::max(cols, 1))) + 1;
        if (!block((c - 1) / kCellText + 1, (r - 1) / kCellText + 1)) a.Text[i] = 0;
    }
}

// Normalises a copy and writes only the header, size, picture, elements and text, since an area
// has no move step, names or rankings.
std::string AreaToText(const TAreaContent& content) {
    TAreaContent a = content;
    NormaliseAreaForText(a);
    const int w = std::max(a.Width, 0), h = std::max(a.Height, 0);
    // Guards every index, so short vectors read as zero.
    const auto at = [&](const std::vector<uint8_t>& v, size_t i) -> uint8_t {
        return i < v.size() ? v[i] : 0;
    };
    std::string out(kAreaHeader);
    out += "\nsize " + std::to_string(w) + " x " + std::to_string(h) + "\n";
    AppendPicture(out, w, h, [&](int x, int y, int& tile) {
        const size_t i = size_t((y - 1) * w + x - 1);
        // Codes are capped at 99 so that each tile takes two characters.
        tile = std::min<int>(at(a.Tiles, i), 99);
        return at(a.Cells, i) != 0;
    });
    for (const TLink& l : a.Links) AppendLink(out, l);
    for (const TJumpPair& j : a.Jumps) AppendJump(out, j);
    for (const TTurn& t : a.Turns) AppendTurn(out, t);
    AppendTextRuns(out, kCellText * w, kCellText * h,
                   [&](int c, int r) { return at(a.Text, size_t((r - 1) * kCellText * w + c - 1)); });
    return out;
}

// Only TFault is caught: a failed read returns false with the fault's line, column and message,
// and leaves `out` untouched. Any other exception propagates.
bool ReadBoardText(std::string_view text, TTextContent& out, TTextError& error) {
    try {
        TReader reader(text);
        reader.Read(out);
        return true;
    } catch (const TFault& f) {
        error = {f.Line, f.Column, f.Message};
        return false;
    }
}

} // namespace quindelo
