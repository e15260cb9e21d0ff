#pragma once

#include <QAction>
#include <QDialog>
#include <QMenu>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "desktop/Prompter.h"

namespace tallowin::test {

// Answers prompts from queues filled by the test and records every message shown. A prompt
// with no scripted answer is answered as if the user cancelled it.
class FakePrompter final : public Prompter {
public:
    struct Shown {
        Icon icon;
        QString title;
        QString text;
        QMessageBox::StandardButtons buttons;
        QMessageBox::StandardButton defaultButton;
        QString details;  // the unfoldable part of a detailed message
    };

    std::vector<Shown> messages;
    // Runs while each message is up, before it is answered.
    std::function<void(const Shown&)> onMessage;
    std::deque<QMessageBox::StandardButton> answers;
    std::deque<std::optional<QString>> files;  // the file and folder choosers
    std::deque<std::optional<QString>> texts;
    std::deque<std::optional<QColor>> colors;
    // Drives a dialog of the program's own; returns its result code.
    std::deque<std::function<int(QDialog&)>> dialogs;
    struct FileRequest {
        QString caption, folder, filter, suffix;
    };
    std::vector<FileRequest> fileRequests;
    // The questions of the input box, and the presets of the colour dialog.
    struct TextRequest {
        QString title, label, text;
    };
    std::vector<TextRequest> textRequests;
    std::vector<QColor> colorPresets;
    // The pop-up menus: the item to choose by its text (none: dismissed), and the texts of the
    // items of every menu shown.
    std::deque<std::optional<QString>> menuChoices;
    std::vector<QStringList> menus;

    QMessageBox::StandardButton Message(QWidget*, Icon icon, const QString& title,
                                        const QString& text, QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton) override {
        messages.push_back({icon, title, text, buttons, defaultButton, {}});
        if (onMessage) onMessage(messages.back());
        if (answers.empty()) return buttons.testFlag(QMessageBox::Ok) ? QMessageBox::Ok : QMessageBox::No;
        const auto answer = answers.front();
        answers.pop_front();
        return answer;
    }
    QMessageBox::StandardButton DetailedMessage(
        QWidget* parent, Icon icon, const QString& title, const QString& text,
        const QString& details, QMessageBox::StandardButtons buttons,
        QMessageBox::StandardButton defaultButton) override {
        const auto answer = Message(parent, icon, title, text, buttons, defaultButton);
        messages.back().details = details;
        return answer;
    }
    std::optional<QString> OpenFile(QWidget*, const QString& caption, const QString& folder,
                                    const QString& filter) override {
        return NextFile({caption, folder, filter, {}});
    }
    std::optional<QString> OpenFileWithDefaultSuffix(QWidget*, const QString& caption,
                                                     const QString& folder, const QString& filter,
                                                     const QString& suffix) override {
        return NextFile({caption, folder, filter, suffix});
    }
    std::optional<QString> SaveFile(QWidget*, const QString& caption, const QString& folder,
                                    const QString& filter, const QString& suffix) override {
        return NextFile({caption, folder, filter, suffix});
    }
    std::optional<QString> ExistingFolder(QWidget*, const QString& caption,
                                          const QString& folder) override {
        return NextFile({caption, folder, {}, {}});
    }
    std::optional<QString> Text(QWidget*, const QString& title, const QString& label,
                                const QString& text) override {
        textRequests.push_back({title, label, text});
        return Next(texts);
    }
    std::optional<QColor> Color(QWidget*, const QColor& initial) override {
        colorPresets.push_back(initial);
        return Next(colors);
    }
    QAction* Menu(QMenu& menu, const QPoint&) override {
        QStringList items;
        for (const QAction* item : menu.actions()) items << item->text();
        menus.push_back(items);
        const std::optional<QString> choice = Next(menuChoices);
        if (!choice) return nullptr;
        for (QAction* item : menu.actions()) {
            if (item->text() == *choice && item->isEnabled()) return item;
        }
        return nullptr;
    }
    int Exec(QDialog& dialog) override {
        if (dialogs.empty()) return QDialog::Rejected;
        auto drive = std::move(dialogs.front());
        dialogs.pop_front();
        const int result = drive(dialog);
        dialog.setResult(result);
        return result;
    }

private:
    std::optional<QString> NextFile(FileRequest request) {
        fileRequests.push_back(std::move(request));
        return Next(files);
    }
    template <typename T>
    static std::optional<T> Next(std::deque<std::optional<T>>& queue) {
        if (queue.empty()) return std::nullopt;
        auto value = std::move(queue.front());
        queue.pop_front();
        return value;
    }
};

}  // namespace tallowin::test
