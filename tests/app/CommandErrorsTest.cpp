/*
 * Checks that an exception thrown from inside any command that prompts is caught, and that the
 * command ends in one error box. FailingPrompter throws from every dialog, file chooser, text,
 * colour and menu prompt, but answers message boxes and records their texts. Each command in
 * CommandsThatPrompt runs on a fresh FailingWindow. Exactly one message must appear, and the
 * window must stay visible. A second test throws a value of no exception type.
 */
#include <QCoreApplication>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/MainForm.h"
#include "support/MainWindow.h"
#include "view/ReplayListView.h"

namespace tallowin {
namespace {

// Every prompt but a message fails, as a dialog that cannot be built or a file chooser that
// runs out of memory would: the error then comes from deep inside the command.
class FailingPrompter final : public Prompter {
public:
    // Replaceable per test; the default throws a runtime_error whose text, with a full stop added,
    // is the message the test expects.
    std::function<void()> fail = [] { throw std::runtime_error("The dialog could not be shown"); };
    std::vector<QString> messages;

    // Message does not fail, so the error box can still appear; its text is recorded and it
    // answers Ok.
    QMessageBox::StandardButton Message(QWidget*, Icon, const QString&, const QString& text,
                                        QMessageBox::StandardButtons,
                                        QMessageBox::StandardButton) override {
        messages.push_back(text);
        return QMessageBox::Ok;
    }
    std::optional<QString> OpenFile(QWidget*, const QString&, const QString&,
                                    const QString&) override {
        return Fail<QString>();
    }
    std::optional<QString> OpenFileWithDefaultSuffix(QWidget*, const QString&, const QString&,
                                                     const QString&, const QString&) override {
        return Fail<QString>();
    }
    std::optional<QString> SaveFile(QWidget*, const QString&, const QString&, const QString&,
                                    const QString&) override {
        return Fail<QString>();
    }
    std::optional<QString> ExistingFolder(QWidget*, const QString&, const QString&) override {
        return Fail<QString>();
    }
    std::optional<QString> Text(QWidget*, const QString&, const QString&,
                                const QString&) override {
        return Fail<QString>();
    }
    std::optional<QColor> Color(QWidget*, const QColor&) override { return Fail<QColor>(); }
    // The null return is reached only if fail has been replaced by something that returns.
    QAction* Menu(QMenu&, const QPoint&) override {
        fail();
        return nullptr;
    }
    // Running any dialog fails in the same way as the other prompts.
    int Exec(QDialog&) override {
        fail();
        return 0;
    }

private:
    // Calls fail, then returns nullopt, as a cancelled prompt would, in case fail returns.
    template <typename T>
    std::optional<T> Fail() {
        fail();
        return std::nullopt;
    }
};

struct FailingWindow : test::MainWindow {
    FailingPrompter failing;

    // Later{} lets the failing prompter be put into services before Open.
    FailingWindow() : MainWindow(Later{}) {
        services.prompter = &failing;
        Open();
    }
};

struct Command {
    const char* name;
    std::function<void(TMainForm&)> run;
};

const std::vector<Command>& CommandsThatPrompt() {
    // Every command here reaches a prompt; Find Next is listed because it asks for criteria before
    // searching.
    static const std::vector<Command> commands = {
        {"Add", [](TMainForm& f) { f.AddReplayBtnClick(); }},
        {"Add folder", [](TMainForm& f) { f.AddDirBtnClick(); }},
        {"Import", [](TMainForm& f) { f.ImportBtnClick(); }},
        {"Export", [](TMainForm& f) { f.ExportBtnClick(); }},
        {"Find", [](TMainForm& f) { f.FindBtnClick(); }},
        {"Find Next, which asks first", [](TMainForm& f) { f.FindNextBtnClick(); }},
        {"Settings", [](TMainForm& f) { f.SettingsBtnClick(); }},
        {"About", [](TMainForm& f) { f.AboutBtnClick(); }},
        {"F1 in the list", [](TMainForm& f) { QTest::keyClick(f.ReplayList, Qt::Key_F1); }},
        {"Ctrl+F in the list",
         [](TMainForm& f) { QTest::keyClick(f.ReplayList, Qt::Key_F, Qt::ControlModifier); }},
        {"Ctrl+N in the list",
         [](TMainForm& f) { QTest::keyClick(f.ReplayList, Qt::Key_N, Qt::ControlModifier); }},
    };
    return commands;
}

TEST(CommandErrors, AnErrorInsideACommandEndsItInTheErrorBoxAndTheWindowGoesOn) {
    for (const Command& command : CommandsThatPrompt()) {
        SCOPED_TRACE(command.name);
        FailingWindow w;
        // The exception must not leave the command.
        ASSERT_NO_THROW(command.run(*w.form));
        ASSERT_EQ(w.failing.messages.size(), 1u);
        // The message is the exception's text with a full stop added.
        EXPECT_EQ(w.failing.messages[0], "The dialog could not be shown.");
        EXPECT_TRUE(w.form->isVisible());
    }
}

TEST(CommandErrors, AnErrorOfNoKnownTypeStillEndsInTheErrorBox) {
    FailingWindow w;
    // An int is thrown, which is no std::exception, so there is no text to show.
    w.failing.fail = [] { throw 42; };
    ASSERT_NO_THROW(w.form->AboutBtnClick());
    ASSERT_EQ(w.failing.messages.size(), 1u);
    // The box still appears, this time with a fixed generic text.
    EXPECT_EQ(w.failing.messages[0], "An unexpected error ended the command.");
}

}  // namespace
}  // namespace tallowin
