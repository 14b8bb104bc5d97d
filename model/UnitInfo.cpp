// SPDX-License-Identifier: MIT
#include "UnitInfo.h"

#include "FileList.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QValidator>

#include <functional>

namespace quindelo {
namespace {

// The first `n` characters (code points, as the record stores one byte for each).
QString FirstCharacters(const QString& text, int n) {
    const QList<uint> ucs4 = text.toUcs4();
    if (ucs4.size() <= n) return text;
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(ucs4.constData()), n);
}

QString Shown(const std::string& cp1252) {
    return QString::fromStdString(Cp1252ToUtf8(cp1252));
}

// Refuses an edit that would leave the field holding what the record cannot store: more
// characters than its capacity, or a character Windows-1252 has no byte for. The field keeps
// its text, and `refused` says why.
class TRecordTextValidator : public QValidator {
  public:
    TRecordTextValidator(QString field, int capacity, std::function<void(const QString&)> refused, QObject* parent)
        : QValidator(parent), field_(std::move(field)), capacity_(capacity), refused_(std::move(refused)) {}

    State validate(QString& input, int&) const override {
        const QList<uint> ucs4 = input.toUcs4();
        for (const uint cp : ucs4)
            if (!Cp1252Holds(char32_t(cp))) {
                // By code point: the font may well have no picture for a character like this.
                refused_(QString("U+%1 cannot be stored").arg(QString::number(cp, 16).toUpper(), 4, QChar('0')));
                return Invalid;
            }
        if (ucs4.size() > capacity_) {
            refused_(QString("%1 holds at most %2 characters").arg(field_).arg(capacity_));
            return Invalid;
        }
        return Acceptable;
    }

  private:
    QString field_;
    int capacity_;
    std::function<void(const QString&)> refused_;
};

bool IsTileSetPicture(const std::string& fileName) {
    if (fileName.empty() || fileName[0] == '.') return false;
    // A name the record cannot hold as it is would name another file once stored.
    const std::string stored = Utf8ToCp1252(fileName);
    if (stored.size() > 50 || Cp1252ToUtf8(stored) != fileName) return false;
    const QString prefix = QString::fromStdString(fileName).left(2).toUpper();
    return prefix != "GB" && prefix != "BK"; // board graphics and backgrounds
}

} // namespace

TFormInfo::TFormInfo(IEditorHost& host) : TSmallDialog(host.MainWindow(), "Board Info"), host_(host) {
    LabelName = new QLabel("Board Name :", this);
    LabelAuthor = new QLabel("Author Name :", this);
    LabelSkin = new QLabel("Recomm. Tile Set :", this);
    EditName = new QLineEdit(this);
    EditAuthor = new QLineEdit(this);
    ComboSkin = new QComboBox(this);
    ComboSkin->setEditable(true);
    ComboSkin->setInsertPolicy(QComboBox::NoInsert);
    ComboSkin->setCompleter(nullptr);
    ComboSkin->setMaxVisibleItems(16);
    ButtonOK = new QPushButton("&OK", this);
    ButtonCancel = new QPushButton("&Cancel", this);
    LabelName->setBuddy(EditName);
    LabelAuthor->setBuddy(EditAuthor);
    LabelSkin->setBuddy(ComboSkin);

    auto* fields = new QGridLayout;
    fields->addWidget(LabelName, 0, 0, Qt::AlignRight | Qt::AlignVCenter);
    fields->addWidget(EditName, 0, 1);
    fields->addWidget(LabelAuthor, 1, 0, Qt::AlignRight | Qt::AlignVCenter);
    fields->addWidget(EditAuthor, 1, 1);
    fields->addWidget(LabelSkin, 2, 0, Qt::AlignRight | Qt::AlignVCenter);
    fields->addWidget(ComboSkin, 2, 1);
    fields->setColumnMinimumWidth(1, 240);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ButtonOK);
    buttons->addWidget(ButtonCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addSpacing(4);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    const auto refused = [this](const QString& why) { ShowRefusal(why); };
    EditName->setValidator(new TRecordTextValidator("The board name", 20, refused, EditName));
    EditAuthor->setValidator(new TRecordTextValidator("The author name", 20, refused, EditAuthor));
    ComboSkin->setValidator(new TRecordTextValidator("The tile set name", 50, refused, ComboSkin));
    // The next accepted keystroke brings back the hint that a refusal replaced.
    for (QLineEdit* edit : {EditName, EditAuthor, ComboSkin->lineEdit()})
        connect(edit, &QLineEdit::textEdited, this, [this] { ClearRefusal(); });

    connect(ButtonOK, &QPushButton::clicked, this, [this] { ButtonOKClick(); });
    connect(ButtonCancel, &QPushButton::clicked, this, [this] { ButtonCancelClick(); });
    WatchKeys();
}

void TFormInfo::ShowRefusal(const QString& why) {
    // Only while the author types: filling the boxes from the record is never refused.
    if (!isVisible()) return;
    if (!refusalShown_) hint_ = host_.StatusText(2);
    refusalShown_ = true;
    host_.SetStatusText(2, why);
}

void TFormInfo::ClearRefusal() {
    if (!refusalShown_) return;
    refusalShown_ = false;
    host_.SetStatusText(2, hint_);
}

void TFormInfo::Activate() {
    refusalShown_ = false;
    const TBoardRecord& board = host_.Document().Board();
    EditName->setText(Shown(board.BoardName.Raw()));
    EditAuthor->setText(Shown(board.AuthorName.Raw()));

    // JPEG pictures first, then bitmaps; a picture held in both formats is offered twice.
    QStringList names;
    const fs::path folder = host_.Folders().GraphicsFolder();
    for (const char* wildcard : {"*.JPG", "*.BMP"})
        for (const FolderEntry& e : ListFolder(folder, wildcard))
            if (IsTileSetPicture(e.name)) names << QString::fromStdString(ListName(e.name));
    FillSortedList(*ComboSkin, names);
    ComboSkin->setCurrentIndex(-1);
    ComboSkin->setEditText(Shown(board.RecommendedTileSet.Raw()));
    EditName->setFocus();
}

void TFormInfo::ButtonOKClick() {
    TBoardDocument& doc = host_.Document();
    // The boxes are cut too, so that they show what is stored.
    const QString name = FirstCharacters(EditName->text(), 20);
    if (name != EditName->text()) EditName->setText(name);
    const QString author = FirstCharacters(EditAuthor->text(), 20);
    if (author != EditAuthor->text()) EditAuthor->setText(author);
    const QString skin = FirstCharacters(ComboSkin->currentText(), 50);
    if (skin != ComboSkin->currentText()) ComboSkin->setEditText(skin);
    doc.Change(
        [&](TBoardRecord& board) {
            board.BoardName.SetRaw(Utf8ToCp1252(name.toStdString()));
            board.AuthorName.SetRaw(Utf8ToCp1252(author.toStdString()));
            board.RecommendedTileSet.SetRaw(Utf8ToCp1252(skin.toStdString()));
        },
        DocInfo);
    // Outside the undoable content: no snapshot, but the file no longer matches the board.
    if (!doc.Modified()) doc.Touch();
    accept();
}

void TFormInfo::ButtonCancelClick() {
    reject();
}

void TFormInfo::EnterPressed() {
    ButtonOKClick();
}

void TFormInfo::EscapePressed() {
    ButtonCancelClick();
}

} // namespace quindelo
