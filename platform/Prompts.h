// SPDX-License-Identifier: MIT
// Message boxes and questions, behind one interface so that tests can answer them.
#pragma once

#include <QString>

class QWidget;

namespace quindelo {

// The application's title: caption of the plain messages and the error box.
inline const char* const kApplicationTitle = "Quindelo : Board Editor";

enum class TAnswer { Yes, No, Cancel };

class IPrompts {
  public:
    virtual ~IPrompts() = default;
    // Save questions: Yes, No and Cancel, question icon, caption "Board Editor".
    virtual TAnswer AskYesNoCancel(const QString& text) = 0;
    // Overwrite questions and the like: Yes and No; `byDefault` is the button Enter chooses.
    virtual TAnswer AskYesNo(const QString& text, TAnswer byDefault = TAnswer::Yes) = 0;
    // Limits: warning icon, OK, caption "Board Editor".
    virtual void Warn(const QString& text) = 0;
    // A plain message with an OK button, captioned with the application's title.
    virtual void Message(const QString& text) = 0;
    // A failed file or picture operation: names the file and the reason; ends only that command.
    virtual void Error(const QString& text) = 0;
    // A missing resource the editor itself needs: error icon, OK, caption "Board Editor".
    virtual void Missing(const QString& text) = 0;
};

// The real boxes, owned by `parent` (the main window).
class TMessageBoxPrompts : public IPrompts {
  public:
    explicit TMessageBoxPrompts(QWidget* parent) : parent_(parent) {}
    TAnswer AskYesNoCancel(const QString& text) override;
    TAnswer AskYesNo(const QString& text, TAnswer byDefault = TAnswer::Yes) override;
    void Warn(const QString& text) override;
    void Message(const QString& text) override;
    void Error(const QString& text) override;
    void Missing(const QString& text) override;

  private:
    QWidget* parent_;
};

} // namespace quindelo
