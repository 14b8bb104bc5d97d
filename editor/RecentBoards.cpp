// SPDX-License-Identifier: MIT
#include "RecentBoards.h"

#include "model/files.h"
#include "platform/Settings.h"

#include <QAction>
#include <QDir>
#include <QFontMetrics>
#include <QKeySequence>
#include <QMenu>

#include <system_error>

namespace quindelo {

namespace {

// The same store as the AppFolder setting.
void Write(const QStringList& files) {
    // The whole list is stored under kKey, replacing the one stored before.
    OpenUserSettings()->setValue(TRecentBoards::kKey, files);
}

// How the list holds a file: absolute, normalised, UTF-8.
QString Listed(const fs::path& file) {
    std::error_code ec;
    fs::path absolute = fs::absolute(file, ec);
    // When the absolute path cannot be found, the path as given is listed. lexically_normal drops
    // "." and ".." parts without touching the disk, so two spellings of one path give the same
    // string.
    if (ec) absolute = file;
    return QString::fromStdString(PathToUtf8(absolute.lexically_normal()));
}

} // namespace

const char* const TRecentBoards::kKey = "RecentBoards";

QStringList TRecentBoards::Files() {
    // A store edited by hand still yields a list within the rules: empty entries and repeats are
    // dropped, and only the first kMax are kept.
    QStringList files = OpenUserSettings()->value(kKey).toStringList();
    files.removeAll(QString());
    files.removeDuplicates();
    return files.mid(0, kMax);
}

void TRecentBoards::Add(const fs::path& file) {
    const QString name = Listed(file);
    QStringList files = Files();
    // Removing before prepending moves a listed file to the front: adding B to [A, B, C] gives [B,
    // A, C]. With 8 files listed, a new one pushes the last one out.
    files.removeAll(name);
    files.prepend(name);
    Write(files.mid(0, kMax));
}

void TRecentBoards::Rename(const fs::path& from, const fs::path& to) {
    QStringList files = Files();
    // The lookup uses the Listed form, because that is how Add stored the path.
    const qsizetype at = files.indexOf(Listed(from));
    if (at < 0) return;
    files[at] = Listed(to);
    // When the new path was listed already, the first occurrence stays: renaming C to A in [A, B,
    // C] gives [A, B, A], then [A, B].
    files.removeDuplicates();
    Write(files);
}

void TRecentBoards::Remove(const QString& file) {
    QStringList files = Files();
    // The settings are written only when something was actually removed.
    if (files.removeAll(file) > 0) Write(files);
}

TRecentMenu::TRecentMenu(QMenu* menu, std::function<fs::path()> boardsFolder,
                         std::function<void(const QString&)> open)
    : QObject(menu), menu_(menu), boardsFolder_(std::move(boardsFolder)) {
    menu_->setToolTipsVisible(true);
    // The kMax actions are created once here; Sync only changes their texts, tooltips and
    // visibility.
    for (int i = 0; i < TRecentBoards::kMax; ++i) {
        QAction* a = menu_->addAction(QString());
        a->setObjectName(QString("MenuRecent%1").arg(i + 1));
        a->setShortcut(QKeySequence(QString("Alt+%1").arg(i + 1)));
        // The file is looked up when chosen: the list may have changed since the menu was drawn.
        connect(a, &QAction::triggered, this, [this, i, open] {
            // This guards an entry whose index lies beyond the list as it is now.
            if (i >= shown_.size()) return;
            // A copy: opening syncs the menu, which replaces shown_.
            const QString file = shown_[i];
            open(file);
        });
        entries_[i] = a;
    }
    empty_ = menu_->addAction("No Recent Boards");
    empty_->setObjectName("MenuRecentNone");
    // The editing switch enables every File item again; the menu puts this one right before showing.
    connect(menu_, &QMenu::aboutToShow, this, [this] { Sync(); });
    Sync();
}

void TRecentMenu::Sync() {
    shown_ = TRecentBoards::Files();
    std::error_code ec;
    // Without a folder callback the path is empty, and every entry is shown by its path.
    const fs::path boards = boardsFolder_ ? boardsFolder_() : fs::path();
    const QFontMetrics metrics(menu_->font());
    for (int i = 0; i < TRecentBoards::kMax; ++i) {
        QAction* a = entries_[i];
        if (i >= shown_.size()) {
            a->setText(QString());
            a->setToolTip(QString());
            a->setVisible(false);
            continue;
        }
        const fs::path file = PathFromUtf8(shown_[i].toStdString());
        QString label;
        // fs::equivalent reads the disk; on an error such as a missing file it returns false, and
        // the entry falls back to the path label.
        if (!boards.empty() && fs::equivalent(file.parent_path(), boards, ec))
            label = QString::fromStdString(PathToUtf8(file.stem()));
        else
            label = metrics.elidedText(QDir::toNativeSeparators(shown_[i]), Qt::ElideMiddle, 480);
        // Each "&" in the name is doubled so it is shown rather than taken as a mnemonic;
        // "&1".."&8" makes the digit the mnemonic.
        a->setText(QString("&%1 %2").arg(i + 1).arg(QString(label).replace("&", "&&")));
        a->setToolTip(QDir::toNativeSeparators(shown_[i]));
        a->setVisible(true);
    }
    empty_->setVisible(shown_.isEmpty());
    // The "No Recent Boards" entry is always disabled, whether or not it is visible.
    empty_->setEnabled(false);
}

} // namespace quindelo
