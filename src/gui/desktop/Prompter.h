#pragma once

#include <QColor>
#include <QMessageBox>
#include <QString>
#include <optional>

class QAction;
class QDialog;
class QMenu;
class QPoint;
class QWidget;

namespace tallowin {

// Every message box, file chooser and input box of the program goes through this one seam, so
// tests answer them without a screen and no real modal box ever blocks a test.
class Prompter {
public:
    enum class Icon { None, Information, Warning, Error, Question };

    virtual ~Prompter() = default;

    // A modal message box; returns the button that closed it (Escape or the close box give
    // the escape button, NoButton when there is none).
    virtual QMessageBox::StandardButton Message(QWidget* parent, Icon icon, const QString& title,
                                                const QString& text,
                                                QMessageBox::StandardButtons buttons,
                                                QMessageBox::StandardButton defaultButton) = 0;
    // The same with a longer text the user may unfold, such as the names behind a count. Where
    // a prompter cannot fold text away, the details follow the text.
    virtual QMessageBox::StandardButton DetailedMessage(QWidget* parent, Icon icon,
                                                        const QString& title, const QString& text,
                                                        const QString& details,
                                                        QMessageBox::StandardButtons buttons,
                                                        QMessageBox::StandardButton defaultButton);

    // `filter` in Qt's form, e.g. "Starcraft Replays (*.rep)". Nothing when cancelled.
    virtual std::optional<QString> OpenFile(QWidget* parent, const QString& caption,
                                            const QString& folder, const QString& filter) = 0;
    // As OpenFile; a name typed without an extension gets `defaultSuffix` before the file is
    // looked for, so "list" opens "list.rif".
    virtual std::optional<QString> OpenFileWithDefaultSuffix(QWidget* parent,
                                                             const QString& caption,
                                                             const QString& folder,
                                                             const QString& filter,
                                                             const QString& defaultSuffix) = 0;
    // Asks before overwriting an existing file; adds `defaultSuffix` when the name has none.
    virtual std::optional<QString> SaveFile(QWidget* parent, const QString& caption,
                                            const QString& folder, const QString& filter,
                                            const QString& defaultSuffix) = 0;
    virtual std::optional<QString> ExistingFolder(QWidget* parent, const QString& caption,
                                                  const QString& folder) = 0;
    virtual std::optional<QString> Text(QWidget* parent, const QString& title,
                                        const QString& label, const QString& text) = 0;
    virtual std::optional<QColor> Color(QWidget* parent, const QColor& initial) = 0;
    // Pops up `menu` at `at` (global coordinates); the item chosen, null when dismissed.
    virtual QAction* Menu(QMenu& menu, const QPoint& at) = 0;

    // Shows a dialog of the program's own modally and returns its result code.
    virtual int Exec(QDialog& dialog) = 0;
};

// The real prompts: Qt's message boxes and dialogs.
class QtPrompter final : public Prompter {
public:
    QMessageBox::StandardButton Message(QWidget* parent, Icon icon, const QString& title,
                                        const QString& text, QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton) override;
    QMessageBox::StandardButton DetailedMessage(QWidget* parent, Icon icon, const QString& title,
                                                const QString& text, const QString& details,
                                                QMessageBox::StandardButtons buttons,
                                                QMessageBox::StandardButton defaultButton) override;
    std::optional<QString> OpenFile(QWidget* parent, const QString& caption, const QString& folder,
                                    const QString& filter) override;
    std::optional<QString> OpenFileWithDefaultSuffix(QWidget* parent, const QString& caption,
                                                     const QString& folder, const QString& filter,
                                                     const QString& defaultSuffix) override;
    std::optional<QString> SaveFile(QWidget* parent, const QString& caption, const QString& folder,
                                    const QString& filter, const QString& defaultSuffix) override;
    std::optional<QString> ExistingFolder(QWidget* parent, const QString& caption,
                                          const QString& folder) override;
    std::optional<QString> Text(QWidget* parent, const QString& title, const QString& label,
                                const QString& text) override;
    std::optional<QColor> Color(QWidget* parent, const QColor& initial) override;
    QAction* Menu(QMenu& menu, const QPoint& at) override;
    int Exec(QDialog& dialog) override;
};

// The application's error box: the application title as caption, an error icon, one OK button
// and the error's text with a full stop added when it does not end in one.
void ShowErrorBox(Prompter& prompter, QWidget* parent, const QString& message);

// The error text as the error box shows it.
QString ErrorBoxText(const QString& message);

}  // namespace tallowin
