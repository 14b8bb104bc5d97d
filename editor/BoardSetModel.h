// SPDX-License-Identifier: MIT
// The boards of one folder for the board browser: every *.BRD file with its name, its figures,
// the problems the board check finds and a thumbnail. The files are read and drawn on worker
// threads, the rows first asked for first; only the summary and the thumbnail are kept, never
// the record. The folder and its files are watched, so that a board written by anyone shows up
// or changes without a reload.
#pragma once

#include "model/files.h"
#include "render/GraphicsPool.h"

#include <QAbstractListModel>
#include <QDateTime>
#include <QFileSystemWatcher>
#include <QImage>
#include <QSortFilterProxyModel>
#include <QStringList>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace quindelo {

// What the browser shows of one board file.
struct TBoardSummary {
    bool Damaged = false; // not a board the editor can open; Reason says why
    QString Reason;
    int Width = 0, Height = 0;
    int Tiles = 0, Links = 0, Jumps = 0, Turns = 0, MoveStep = 0;
    QString Author, TileSet;
    QStringList Problems; // the board check's lines
    QImage Thumbnail;     // square, with the problem badge; null for a damaged file
};

// The file as it was read: a file that changed while it was read is read again.
struct TFileState {
    uintmax_t Size = 0;
    int64_t Time = 0; // modification time in the file system's ticks
    bool operator==(const TFileState&) const = default;
};

// Reads the board file and draws its thumbnail (`size` pixels, with `pool`); safe on any thread.
// `state` receives the size and time the bytes belong to; a file that is gone leaves it zero.
TBoardSummary ReadBoardSummary(const fs::path& file, const TGraphicsPool& pool, int size, TFileState& state);

// The name of a copy of the board `name`: "name 2", "name 3", ... the first one `taken` says is
// free.
std::string DuplicateName(const std::string& name, const std::function<bool(const std::string&)>& taken);

// Empty when `name` (UTF-8, without ".BRD") may name a board file, as Save As accepts names,
// and every character of it has a Windows-1252 byte, as the game's records hold names;
// otherwise why not.
std::string CheckBoardName(std::string_view name);

class TBoardSetModel : public QAbstractListModel {
    Q_OBJECT
  public:
    struct TEntry {
        QString Name;         // as the Open dialog lists it: without ".BRD"
        std::string FileName; // UTF-8, with its extension
        TFileState File;      // as last listed
        QDateTime Changed;    // last change, for the eye and the sort
        bool Ready = false;   // Summary belongs to File
        TBoardSummary Summary;
        uint64_t Serial = 0; // the reading in flight (or last done) for this entry
        bool Queued = false; // waiting for a worker
    };

    // Thumbnails `thumbnailSize` pixels wide and high at most, drawn with a copy of `pool`.
    explicit TBoardSetModel(const TGraphicsPool& pool, int thumbnailSize = 160, QObject* parent = nullptr);
    ~TBoardSetModel() override;

    // Lists the folder's boards, starts reading them and watches the folder and its boards. A
    // missing folder gives no rows.
    void SetFolder(const fs::path& folder);
    const fs::path& Folder() const { return folder_; }
    // The graphics changed: every thumbnail is drawn again.
    void SetPool(const TGraphicsPool& pool);
    // Lists the folder again: new files come, gone ones leave, changed ones are read again.
    void Rescan();
    // These rows are read before the others still waiting.
    void Prioritise(const std::vector<int>& rows);
    // Worker threads: one per core unless set (the benchmark measures two cores anywhere).
    void SetWorkerCount(int n) { workers_.setMaxThreadCount(std::max(1, n)); }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    const TEntry& Entry(int row) const { return entries_[size_t(row)]; }
    // The row of the board `name` (as listed, any case); -1 when there is none.
    int Row(const QString& name) const;
    fs::path PathOf(int row) const;
    // Rows whose summary is read.
    int ReadyCount() const { return ready_; }
    // How long the folder waits after a change before it is listed again.
    static constexpr int kSettleMs = 200;

  Q_SIGNALS:
    // A row's summary arrived (after dataChanged).
    void SummaryReady(int row);
    // The rows were listed again (files came, went or changed).
    void Rescanned();

  private:
    void Queue(int row);
    void Pump();
    void Arrived(const std::string& fileName, uint64_t serial, const TFileState& state,
                 TBoardSummary summary);
    void WatchFiles();
    QImage Placeholder(bool damaged) const;

    std::shared_ptr<const TGraphicsPool> pool_; // shared with the readings in flight
    int thumbnailSize_;
    fs::path folder_;
    std::vector<TEntry> entries_;
    std::unordered_map<std::string, int> rows_; // by file name
    std::deque<std::string> waiting_;           // file names, the first read next
    int inFlight_ = 0;
    int ready_ = 0;
    uint64_t nextSerial_ = 1;
    QThreadPool workers_;
    QFileSystemWatcher watcher_;
    QTimer settle_;
    QImage pending_, damaged_;
};

// The browser's order and filter over the boards.
class TBoardSortProxy : public QSortFilterProxyModel {
    Q_OBJECT
  public:
    enum TOrder { ByName, ByChange, BySize };
    explicit TBoardSortProxy(QObject* parent = nullptr);
    void SetOrder(TOrder order);
    TOrder Order() const { return order_; }
    // Boards whose name holds `text`, any case.
    void SetNameFilter(const QString& text);

  protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

  private:
    TOrder order_ = ByName;
};

} // namespace quindelo
