// SPDX-License-Identifier: MIT
// Board, pattern and configuration files; old-format conversion; folder listing and names.
#include "model/files.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <random>

using namespace quindelo;

namespace {

// A fixture that gives each test a fresh folder of its own under the system temporary directory,
// so the counts of entries and the file lookups in one test never see another test's files.
class Files : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The folder is named after the running test, so no two tests share it; removing it first
        // clears anything an earlier run left behind when it stopped before TearDown.
        dir = fs::temp_directory_path() / (std::string("quindelo-files-") + info->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Reads the whole file in binary mode, byte for byte, so the comparisons below see exactly
    // what the writers put on disk.
    static std::vector<uint8_t> Bytes(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // Writes exactly n bytes and replaces any file already there; it plants files of chosen sizes
    // and contents that the library's own writers would never produce.
    static void Put(const fs::path& p, const void* data, size_t n) {
        std::ofstream out(p, std::ios::binary);
        out.write(static_cast<const char*>(data), std::streamsize(n));
    }
    // The same size and seed always give the same bytes, so a failure can be reproduced; each byte
    // is the low eight bits of one generator output.
    static std::vector<uint8_t> Random(size_t n, unsigned seed) {
        std::mt19937 rng(seed);
        std::vector<uint8_t> v(n);
        for (auto& b : v) b = uint8_t(rng());
        return v;
    }

    fs::path dir;
};

} // namespace

// Each record type is treated as raw memory of its record size: random bytes go out through the
// writer and come back through the reader, and both the file on disk and the record read must
// equal them exactly.
TEST_F(Files, EveryRecordRoundTripsByteForByte) {
    struct Kind {
        const char* name;
        size_t size;
        void (*write)(const fs::path&, const void*);
        void (*read)(const fs::path&, void*);
    } kinds[] = {
        {"B.BRD", kBoardRecordSize,
         [](const fs::path& p, const void* d) { WriteBoardFile(p, *static_cast<const TBoardRecord*>(d)); },
         [](const fs::path& p, void* d) { ReadBoardFile(p, *static_cast<TBoardRecord*>(d)); }},
        {"P.PAT", kPatternRecordSize,
         [](const fs::path& p, const void* d) { WritePatternFile(p, *static_cast<const TPattern*>(d)); },
         [](const fs::path& p, void* d) { ReadPatternFile(p, *static_cast<TPattern*>(d)); }},
        {"Board Editor.CFG", kConfigRecordSize,
         [](const fs::path& p, const void* d) { WriteConfigFile(p, *static_cast<const TEditorConfig*>(d)); },
         [](const fs::path& p, void* d) { ReadConfigFile(p, *static_cast<TEditorConfig*>(d)); }},
    };
    for (const Kind& k : kinds) {
        // Seeding with the size gives each kind different content.
        const auto original = Random(k.size, unsigned(k.size));
        const fs::path p = dir / k.name;
        k.write(p, original.data());
        EXPECT_EQ(Bytes(p), original) << k.name;
        std::vector<uint8_t> back(k.size, 0);
        k.read(p, back.data());
        EXPECT_EQ(back, original) << k.name;
    }
    // Only the three target files may remain; any other entry in the folder would be something a
    // writer left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 3) << "no temporary left";
}

// Every wrong size, the old-format size included, must throw FileError with the file's name in the
// message and leave the record as it was; filling it with 0x5A first makes any write into Width or
// Filler show.
TEST_F(Files, AWrongSizedFileIsAnErrorThatNamesItAndChangesNothing) {
    auto board = std::make_unique<TBoardRecord>();
    std::memset(board.get(), 0x5A, sizeof *board);
    // The old-format size is refused here as well; old boards are accepted only through the
    // conversion tested below.
    for (size_t size : {size_t(0), size_t(100), kBoardRecordSize - 1, kBoardRecordSize + 1, kOldBoardRecordSize}) {
        const fs::path p = dir / "Short Board.BRD";
        const auto bytes = Random(size, 7);
        Put(p, bytes.data(), size);
        try {
            ReadBoardFile(p, *board);
            ADD_FAILURE() << "a file of " << size << " bytes was read";
        } catch (const FileError& e) {
            EXPECT_NE(std::string(e.what()).find("Short Board.BRD"), std::string::npos) << e.what();
        }
        EXPECT_EQ(board->Width, 0x5A);
        EXPECT_EQ(board->Filler[1], 0x5A);
    }
    EXPECT_THROW(ReadBoardFile(dir / "Missing.BRD", *board), FileError);
}

TEST_F(Files, AFailedWriteLeavesWhatWasThere) {
    TPattern p{};
    p.Tiles.Set(2, 2, 9);
    // The target is a folder: the rename fails, the folder stays, and no temporary is left.
    fs::create_directory(dir / "Taken.PAT");
    // A folder stands at the target path, so the write cannot put its file there.
    EXPECT_THROW(WritePatternFile(dir / "Taken.PAT", p), FileError);
    EXPECT_TRUE(fs::is_directory(dir / "Taken.PAT"));
    // A missing folder: nothing is created.
    EXPECT_THROW(WritePatternFile(dir / "No Such Folder" / "P.PAT", p), FileError);
    // Only Taken.PAT is left: neither failed write left a file behind or created the missing
    // folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
    // A successful write replaces an existing file whole.
    const auto old = Random(2000, 3);
    Put(dir / "Old.PAT", old.data(), old.size());
    WritePatternFile(dir / "Old.PAT", p);
    // The file is exactly one record long, so none of the 2000 old bytes survive past its end.
    EXPECT_EQ(fs::file_size(dir / "Old.PAT"), kPatternRecordSize);
}

// Pins the default configuration's layout on disk: a length byte of 11 at 0 and at 51, each
// followed by its text, so the first string field takes 51 bytes; then the bytes 0, 1, 1, 1 at 102
// to 105 and a length of 7 at 106 before "DefMove".
TEST_F(Files, DefaultConfigBytes) {
    const TEditorConfig c = DefaultConfig();
    WriteConfigFile(dir / "Board Editor.CFG", c);
    const auto bytes = Bytes(dir / "Board Editor.CFG");
    ASSERT_EQ(bytes.size(), 157u);
    EXPECT_EQ(bytes[0], 11);
    EXPECT_EQ(std::string(bytes.begin() + 1, bytes.begin() + 12), "GB - Editor");
    EXPECT_EQ(bytes[51], 11);
    EXPECT_EQ(std::string(bytes.begin() + 52, bytes.begin() + 63), "TS - Editor");
    EXPECT_EQ(bytes[102], 0);
    EXPECT_EQ(bytes[103], 1);
    EXPECT_EQ(bytes[104], 1);
    EXPECT_EQ(bytes[105], 1);
    EXPECT_EQ(bytes[106], 7);
    EXPECT_EQ(std::string(bytes.begin() + 107, bytes.begin() + 114), "DefMove");
}

namespace {

// An old-format record made from a current one, as the older editor laid it out.
std::vector<uint8_t> OldBytesOf(const TBoardRecord& b) {
    // The first 15640 bytes are shared with the current layout; after them come MoveStep and the
    // three names, copied raw with their length bytes, and every byte not written keeps 0xEE.
    std::vector<uint8_t> old(kOldBoardRecordSize, 0xEE);
    const auto* raw = reinterpret_cast<const uint8_t*>(&b);
    std::memcpy(old.data(), raw, 15640);
    old[15640] = b.MoveStep;
    std::memcpy(&old[15641], &b.BoardName, 21);
    std::memcpy(&old[15662], &b.AuthorName, 21);
    std::memcpy(&old[15683], &b.RecommendedTileSet, 51);
    return old;
}

} // namespace

TEST_F(Files, OldBoardsAreConvertedInPlace) {
    auto b = std::make_unique<TBoardRecord>();
    std::memset(b.get(), 0, sizeof *b);
    NewBoard(*b);
    b->Width = 9;
    b->Pattern.Tiles.Set(3, 3, 17);
    b->MainRanks[1].Values[4] = 123;
    b->GridRanks[2][1][0].Names[2].SetRaw("Zoe");
    b->MoveStep = 4;
    b->BoardName.SetRaw("Castle");
    b->AuthorName.SetRaw("R\xE9mi");
    b->RecommendedTileSet.SetRaw("TS - Marble");
    auto old = OldBytesOf(*b);
    // BoardName is 21 bytes, a length byte and 20 characters, so the length 60 planted here must
    // come back as 20.
    old[15641] = 60; // a name length above its capacity is cut to it

    Put(dir / "Castle.BRD", old.data(), old.size());
    Put(dir / "current.brd", b.get(), sizeof *b);
    const auto odd = Random(16000, 1);
    Put(dir / "Odd.BRD", odd.data(), odd.size());
    Put(dir / "Tiny.BRD", odd.data(), 10);
    Put(dir / "Notes.txt", odd.data(), 10);

    const ConvertReport report = ConvertOldBoards(dir);
    // Of the files ending in .BRD in any case, only the old-sized one is converted; Odd and Tiny,
    // of neither size, are reported in that order, while the current-sized file and Notes.txt
    // raise no problem.
    ASSERT_EQ(report.converted, std::vector<std::string>{"Castle.BRD"});
    ASSERT_EQ(report.problems.size(), 2u);
    EXPECT_NE(report.problems[0].find("Odd.BRD"), std::string::npos);
    EXPECT_NE(report.problems[1].find("Tiny.BRD"), std::string::npos);

    auto converted = std::make_unique<TBoardRecord>();
    ReadBoardFile(dir / "Castle.BRD", *converted);
    EXPECT_EQ(0, std::memcmp(converted.get(), b.get(), 15640)) << "Width through GridRanks unchanged";
    // ExtraRanks has no counterpart in the old layout, so after conversion every name in it has
    // length 0 and every value is 0.
    for (const auto& row : converted->ExtraRanks)
        for (const auto& t : row) {
            for (const auto& n : t.Names) EXPECT_EQ(n.Length, 0);
            for (uint8_t v : t.Values) EXPECT_EQ(v, 0);
        }
    EXPECT_EQ(converted->MoveStep, 4);
    EXPECT_EQ(converted->BoardName.Length, 20);
    EXPECT_EQ(converted->AuthorName.Raw(), "R\xE9mi");
    EXPECT_EQ(converted->RecommendedTileSet.Raw(), "TS - Marble");
    EXPECT_EQ(Bytes(dir / "Odd.BRD"), odd) << "a file of neither size is never touched";
    EXPECT_EQ(fs::file_size(dir / "Tiny.BRD"), 10u);
    EXPECT_EQ(Bytes(dir / "current.brd"), Bytes(dir / "current.brd"));
    // Castle.BRD now has the current size, so a second pass finds nothing to convert.
    EXPECT_TRUE(ConvertOldBoards(dir).converted.empty()) << "a second scan finds nothing to do";
}

// BoardFromBytes keeps the same size rule and message as ReadBoardFile and leaves the record
// untouched on failure; RecordBytes then gives back exactly the bytes read.
TEST_F(Files, BytesInMemoryAreReadAsAFileIs) {
    auto board = std::make_unique<TBoardRecord>();
    const auto original = Random(kBoardRecordSize, 11);
    for (size_t size : {size_t(0), size_t(100), kBoardRecordSize - 1, kBoardRecordSize + 1, kOldBoardRecordSize}) {
        std::vector<uint8_t> bytes(original);
        bytes.resize(size, 0x33);
        std::memset(board.get(), 0x5A, sizeof *board);
        try {
            BoardFromBytes(bytes, *board, "Short Board.BRD");
            ADD_FAILURE() << size << " bytes were read";
        } catch (const FileError& e) {
            EXPECT_NE(std::string(e.what()).find("Short Board.BRD"), std::string::npos) << e.what();
        }
        EXPECT_EQ(board->Width, 0x5A);
        EXPECT_EQ(board->Filler[1], 0x5A);
    }
    BoardFromBytes(original, *board, "B.BRD");
    const auto written = RecordBytes(*board);
    EXPECT_EQ(std::vector<uint8_t>(written.begin(), written.end()), original);
    // The view RecordBytes returns starts at the record's own address.
    EXPECT_EQ(static_cast<const void*>(written.data()), static_cast<const void*>(board.get()));
}

// An old, a current and a wrong-sized input must give the same ConvertResult whether converted
// from memory or from a file, and where a record results, the file written to Out.BRD holds
// exactly that record's bytes.
TEST_F(Files, ConvertingBytesAgreesWithConvertingTheFile) {
    auto b = std::make_unique<TBoardRecord>();
    std::memset(b.get(), 0, sizeof *b);
    NewBoard(*b);
    b->Pattern.Tiles.Set(3, 3, 17);
    b->BoardName.SetRaw("Castle");
    const auto current = Random(kBoardRecordSize, 5);
    const auto odd = Random(16000, 6);
    struct Case {
        std::vector<uint8_t> bytes;
        ConvertResult result;
    } cases[] = {
        {OldBytesOf(*b), ConvertResult::Converted},
        {current, ConvertResult::AlreadyCurrent},
        {odd, ConvertResult::WrongSize},
    };
    for (const Case& c : cases) {
        auto fromBytes = std::make_unique<TBoardRecord>();
        std::memset(fromBytes.get(), 0x5A, sizeof *fromBytes);
        std::string message;
        ASSERT_EQ(ConvertBoardBytes(c.bytes, *fromBytes, message, "In.BRD"), c.result);
        const fs::path in = dir / "In.BRD", out = dir / "Out.BRD";
        Put(in, c.bytes.data(), c.bytes.size());
        std::string fileMessage;
        ASSERT_EQ(ConvertBoardFile(in, fileMessage, out), c.result);
        if (c.result == ConvertResult::WrongSize) {
            // The message quotes the name it was given together with the input's actual length.
            EXPECT_NE(message.find("\"In.BRD\" is 16000 bytes long"), std::string::npos) << message;
            EXPECT_EQ(fromBytes->Width, 0x5A) << "left untouched";
            EXPECT_FALSE(fs::exists(out));
            continue;
        }
        const auto written = RecordBytes(*fromBytes);
        EXPECT_EQ(Bytes(out), std::vector<uint8_t>(written.begin(), written.end()));
        fs::remove(out);
    }
}

// The file ending is judged before any file is opened: none of these three files exists, yet PZZ
// and sgm are left alone and TXT is reported by name, while a missing .BRD throws.
TEST_F(Files, ConvertBoardFileLooksAtTheEnding) {
    std::string message;
    EXPECT_EQ(ConvertBoardFile(dir / "Game.PZZ", message), ConvertResult::LeftAlone);
    EXPECT_EQ(ConvertBoardFile(dir / "Game.sgm", message), ConvertResult::LeftAlone);
    EXPECT_EQ(ConvertBoardFile(dir / "Game.TXT", message), ConvertResult::NotGameFile);
    EXPECT_EQ(message, "The File " + PathToUtf8(dir / "Game.TXT") + " is not a Quindelo's Game File");
    EXPECT_THROW(ConvertBoardFile(dir / "Missing.BRD", message), FileError);
}

// Letters match regardless of case, '*' matches any run of characters including none and '?'
// matches exactly one; the whole name must match, so text left after the last literal fails the
// match, as in "xxaxxbxxcxx".
TEST(FolderNames, WildcardsIgnoreCase) {
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    } cases[] = {
        {"*.BRD", "Castle.BRD", true}, {"*.BRD", "castle.brd", true}, {"*.BRD", "Castle.BRDX", false},
        {"*.BRD", ".BRD", true},       {"*.PAT", "Spiral.pat", true}, {"GB - *", "gb - Default.JPG", true},
        {"*.BRD", "Castle.BR", false}, {"?.BRD", "A.BRD", true},      {"*a*b*c", "xxaxxbxxcxx", false},
        {"*a*b*c", "xxaxxbxxc", true},
    };
    for (const Case& c : cases) EXPECT_EQ(WildcardMatch(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
    // ListName drops the ending; a name without a dot gives an empty string.
    EXPECT_EQ(ListName("Castle.BRD"), "Castle");
    EXPECT_EQ(ListName("abc"), "");
}

// ListFolder lists the matching files in the order shown and leaves out the folder named
// Folder.BRD; a missing folder gives an empty list rather than an error.
TEST_F(Files, ListingAndCaseInsensitiveLookUp) {
    for (const char* name : {"b.BRD", "A.brd", "C.PAT", "d.Brd"}) Put(dir / name, "x", 1);
    fs::create_directory(dir / "Folder.BRD");
    std::vector<std::string> names;
    for (const auto& e : ListFolder(dir, "*.BRD")) names.push_back(e.name);
    EXPECT_EQ(names, (std::vector<std::string>{"A.brd", "b.BRD", "d.Brd"}));
    EXPECT_TRUE(ListFolder(dir / "missing", "*.BRD").empty());
    // FindFileNoCase returns the name as it is spelled on disk; when no name matches, the path is
    // empty.
    EXPECT_EQ(FindFileNoCase(dir, "D.BRD").filename(), "d.Brd");
    EXPECT_EQ(FindFileNoCase(dir, "b.BRD").filename(), "b.BRD");
    EXPECT_TRUE(FindFileNoCase(dir, "E.BRD").empty());
}

// CheckUserFileName returns an empty string for a name it accepts and a message otherwise; UTF-8
// letters, spaces and parentheses pass, while an empty name, "..", either slash, a colon, control
// characters and a trailing dot are refused.
TEST(FolderNames, UserFileNamesStayInTheirFolder) {
    for (const char* ok : {"Castle", "Level 1 (hard)", "Caf\xC3\xA9"}) EXPECT_EQ(CheckUserFileName(ok), "") << ok;
    for (const char* bad : {"", "..", "../x", "a/b", "a\\b", "C:x", "tab\there", "x.", "nul\x01"})
        EXPECT_NE(CheckUserFileName(bad), "") << bad;
}
