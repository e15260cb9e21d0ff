/*
 * Turns each question the program asks into a real Qt dialog, behind the Prompter interface that
 * tests replace. Every method builds one modal box or dialog, runs it with exec and maps the
 * result onto the interface. A cancelled or closed dialog becomes an empty optional, a null action
 * or the escape button. The file and folder choosers also list hidden entries. The free functions
 * give error boxes one shape throughout: the application's name as the title and a text that ends
 * in a full stop.
 */
#include "desktop/Prompter.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QMenu>

namespace tallowin {
namespace {

// Icon::None falls out of the switch on purpose. With no default label, the compiler can warn when
// a new Icon is added and left unmapped.
QMessageBox::Icon ToQt(Prompter::Icon icon) {
    switch (icon) {
        case Prompter::Icon::Information: return QMessageBox::Information;
        case Prompter::Icon::Warning: return QMessageBox::Warning;
        case Prompter::Icon::Error: return QMessageBox::Critical;
        case Prompter::Icon::Question: return QMessageBox::Question;
        case Prompter::Icon::None: break;
    }
    return QMessageBox::NoIcon;
}

// A chooser that is accepted but yields an empty path is treated as cancelled.
std::optional<QString> NonEmpty(const QString& s) {
    if (s.isEmpty()) return std::nullopt;
    return s;
}

}  // namespace

QMessageBox::StandardButton QtPrompter::Message(QWidget* parent, Icon icon, const QString& title,
                                                const QString& text,
                                                QMessageBox::StandardButtons buttons,
                                                QMessageBox::StandardButton defaultButton) {
    QMessageBox box(ToQt(icon), title, text, buttons, parent);
    box.setDefaultButton(defaultButton);
    // For a box made of standard buttons, exec returns the StandardButton value of the button
    // pressed, so the cast gives back Qt's own code.
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

// This is the fallback for prompters that cannot fold text away: the details follow the text after
// a blank line, and the box is an ordinary Message.
QMessageBox::StandardButton Prompter::DetailedMessage(QWidget* parent, Icon icon,
                                                      const QString& title, const QString& text,
                                                      const QString& details,
                                                      QMessageBox::StandardButtons buttons,
                                                      QMessageBox::StandardButton defaultButton) {
    return Message(parent, icon, title, text + QStringLiteral("\n\n") + details, buttons,
                   defaultButton);
}

QMessageBox::StandardButton QtPrompter::DetailedMessage(QWidget* parent, Icon icon,
                                                        const QString& title, const QString& text,
                                                        const QString& details,
                                                        QMessageBox::StandardButtons buttons,
                                                        QMessageBox::StandardButton defaultButton) {
    QMessageBox box(ToQt(icon), title, text, buttons, parent);
    box.setDefaultButton(defaultButton);
    // Qt adds its own "Show Details" button, so the details stay hidden until the user asks for
    // them.
    box.setDetailedText(details);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

std::optional<QString> QtPrompter::OpenFile(QWidget* parent, const QString& caption,
                                            const QString& folder, const QString& filter) {
    // An empty default suffix leaves typed names as they are.
    return OpenFileWithDefaultSuffix(parent, caption, folder, filter, {});
}

std::optional<QString> QtPrompter::OpenFileWithDefaultSuffix(QWidget* parent,
                                                             const QString& caption,
                                                             const QString& folder,
                                                             const QString& filter,
                                                             const QString& defaultSuffix) {
    QFileDialog dialog(parent, caption, folder, filter);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setDefaultSuffix(defaultSuffix);
    // Added to the filter so that dot-files and dot-folders, which are hidden on Linux, can still
    // be picked.
    dialog.setFilter(dialog.filter() | QDir::Hidden);
    // An accepted dialog is checked for an empty selection too, before the first entry is read.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return NonEmpty(dialog.selectedFiles().constFirst());
}

std::optional<QString> QtPrompter::SaveFile(QWidget* parent, const QString& caption,
                                            const QString& folder, const QString& filter,
                                            const QString& defaultSuffix) {
    QFileDialog dialog(parent, caption, folder, filter);
    // AnyFile lets a name be typed that does not exist yet. In AcceptSave mode QFileDialog asks
    // before overwriting an existing file, because DontConfirmOverwrite is not set.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(defaultSuffix);
    dialog.setFilter(dialog.filter() | QDir::Hidden);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return NonEmpty(dialog.selectedFiles().constFirst());
}

std::optional<QString> QtPrompter::ExistingFolder(QWidget* parent, const QString& caption,
                                                  const QString& folder) {
    QFileDialog dialog(parent, caption, folder);
    dialog.setFileMode(QFileDialog::Directory);
    // With Directory mode alone, files would still be listed; ShowDirsOnly hides them.
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setFilter(dialog.filter() | QDir::Hidden);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return NonEmpty(dialog.selectedFiles().constFirst());
}

std::optional<QString> QtPrompter::Text(QWidget* parent, const QString& title, const QString& label,
                                        const QString& text) {
    bool ok = false;
    const QString result = QInputDialog::getText(parent, title, label, QLineEdit::Normal, text, &ok);
    // Only cancelling gives nothing. An accepted empty text is returned as an empty string, so
    // callers can tell clearing a name from giving up.
    if (!ok) return std::nullopt;
    return result;
}

std::optional<QColor> QtPrompter::Color(QWidget* parent, const QColor& initial) {
    const QColor chosen = QColorDialog::getColor(initial, parent);
    // getColor reports a cancel as an invalid colour.
    if (!chosen.isValid()) return std::nullopt;
    return chosen;
}

// QMenu::exec blocks until the menu closes and returns null when it was dismissed.
QAction* QtPrompter::Menu(QMenu& menu, const QPoint& at) { return menu.exec(at); }

int QtPrompter::Exec(QDialog& dialog) { return dialog.exec(); }

// "Disk full" becomes "Disk full.", while "Done." stays as it is. An empty message becomes ".".
QString ErrorBoxText(const QString& message) {
    return message.endsWith(QLatin1Char('.')) ? message : message + QLatin1Char('.');
}

void ShowErrorBox(Prompter& prompter, QWidget* parent, const QString& message) {
    prompter.Message(parent, Prompter::Icon::Error, QApplication::applicationName(),
                     ErrorBoxText(message), QMessageBox::Ok, QMessageBox::Ok);
}

}  // namespace tallowin
