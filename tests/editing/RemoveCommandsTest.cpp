#include <gtest/gtest.h>
#include <QDBusMessage>
#include <QTest>
#include <QUrl>
#include <filesystem>

#include "EditingWindow.h"

namespace tallowin {
namespace {

namespace fs = std::filesystem;
using test::EditingWindow;

TEST(DeleteCommand, AsksAndOnYesRemovesTheSelectedRowsWithoutTouchingFiles) {
    const struct {
        QMessageBox::StandardButton answer;
        std::vector<std::string> left;
    } cases[] = {
        {QMessageBox::Yes, {"/r/1.rep", "/r/3.rep"}},
        {QMessageBox::No, {"/r/0.rep", "/r/1.rep", "/r/2.rep", "/r/3.rep"}},
        {QMessageBox::Escape, {"/r/0.rep", "/r/1.rep", "/r/2.rep", "/r/3.rep"}},
    };
    for (const auto& c : cases) {
        EditingWindow w;
        const std::string file = w.File("0.rep");
        for (int i = 0; i < 4; ++i) w.AddRow("/r/" + std::to_string(i) + ".rep");
        w.catalogue().Entry(0).FileName = file;
        w.Select({0, 2});
        w.prompter.answers.push_back(c.answer);
        QTest::keyClick(w.form->ReplayList, Qt::Key_Delete);

        std::vector<std::string> left = c.left;
        if (left.size() == 4) left[0] = file;
        EXPECT_EQ(w.FileNames(), left);
        EXPECT_TRUE(fs::exists(file));
        ASSERT_EQ(w.prompter.messages.size(), 1u);
        const auto& question = w.prompter.messages[0];
        EXPECT_EQ(question.title, "Error");
        EXPECT_EQ(question.icon, Prompter::Icon::Error);
        EXPECT_EQ(question.text, "Are you sure want delete the replay(s) from the list?");
        EXPECT_EQ(question.buttons, QMessageBox::Yes | QMessageBox::No);
        EXPECT_EQ(question.defaultButton, QMessageBox::Yes);
    }
}

TEST(DeleteCommand, DelWithNothingSelectedStillAsksAndRemovesNothing) {
    EditingWindow w;
    w.AddRow("/r/a.rep");
    w.Select({});
    w.prompter.answers.push_back(QMessageBox::Yes);
    QTest::keyClick(w.form->ReplayList, Qt::Key_Delete);
    EXPECT_EQ(w.prompter.messages.size(), 1u);
    EXPECT_EQ(w.catalogue().size(), 1u);
}

TEST(DeleteFileCommand, DeletesTheFilesForGoodAndRemovesTheirRows) {
    EditingWindow w;
    const std::string a = w.File("a.rep");
    const std::string b = w.File("b b.rep");
    const std::string keep = w.File("keep.rep");
    w.AddRow(a);
    w.AddRow(keep);
    w.AddRow(b);
    w.AddRow(w.Path("already gone.rep"));
    w.Select({0, 2, 3});
    w.prompter.answers.push_back(QMessageBox::Yes);
    w.form->DeleteFileBtn->click();

    EXPECT_EQ(w.FileNames(), std::vector<std::string>{keep});
    EXPECT_FALSE(fs::exists(a));
    EXPECT_FALSE(fs::exists(b));
    EXPECT_TRUE(fs::exists(keep));
    ASSERT_EQ(w.prompter.messages.size(), 1u);  // the question alone
    EXPECT_EQ(w.prompter.messages[0].title, "Error");
    EXPECT_EQ(w.prompter.messages[0].icon, Prompter::Icon::Error);
    EXPECT_EQ(w.prompter.messages[0].text,
              "Are you sure want delete the replay file(s) from the Hard Drive?\n"
              "Warning! There is no way to restore them later");
    EXPECT_EQ(w.prompter.messages[0].defaultButton, QMessageBox::Yes);
}

TEST(DeleteFileCommand, NoKeepsFilesAndRows) {
    EditingWindow w;
    const std::string a = w.File("a.rep");
    w.AddRow(a);
    w.Select({0});
    w.prompter.answers.push_back(QMessageBox::No);
    w.form->DeleteFileBtnClick();
    EXPECT_TRUE(fs::exists(a));
    EXPECT_EQ(w.catalogue().size(), 1u);
}

TEST(DeleteFileCommand, AFileThatIsStillThereKeepsItsRowAndIsReportedWithTheReason) {
    EditingWindow w;
    const std::string a = w.File("a.rep");
    // A folder by a replay's name cannot be deleted as a file, whoever runs the test.
    const std::string stuck = w.Path("stuck.rep");
    fs::create_directory(stuck);
    const std::string b = w.File("b.rep");
    for (const auto& f : {a, stuck, b}) w.AddRow(f);
    w.Select({0, 1, 2});
    w.prompter.answers.push_back(QMessageBox::Yes);
    w.form->DeleteFileBtnClick();

    EXPECT_EQ(w.FileNames(), std::vector<std::string>{stuck});
    EXPECT_TRUE(fs::is_directory(stuck));
    EXPECT_FALSE(fs::exists(a));
    EXPECT_FALSE(fs::exists(b));
    ASSERT_EQ(w.prompter.messages.size(), 2u);
    EXPECT_EQ(w.prompter.messages[1].icon, Prompter::Icon::Warning);
    EXPECT_EQ(w.prompter.messages[1].text.toStdString(),
              "These replay files could not be deleted and stay in the list:\n" + stuck + " (" +
                  std::make_error_code(std::errc::is_a_directory).message() + ")");
}

TEST(CleanDeadCommand, RemovesDeadRowsAndLaterCopiesOfAKeptName) {
    EditingWindow w;
    const std::string a = w.File("R/a.rep");
    const std::string e = w.File("R/e.rep");
    std::string upper = a;
    upper.replace(upper.size() - 5, 5, "A.REP");  // another spelling of a.rep's name
    w.AddRow(a);
    w.AddRow(w.Path("R/b.rep"));
    w.AddRow(upper);
    w.AddRow(e);
    w.AddRow(w.Path("R/gone.rep"));
    w.AddRow(w.Path("R/gone.rep"));
    w.AddRow(w.Path("R"));  // a folder is not a replay file
    w.form->CleanDeadBtn->click();
    EXPECT_EQ(w.FileNames(), (std::vector<std::string>{a, e}));
    EXPECT_TRUE(fs::exists(a));
    EXPECT_TRUE(w.prompter.messages.empty());
}

TEST(CleanDeadCommand, AnEmptyCatalogueStaysEmpty) {
    EditingWindow w;
    w.form->CleanDeadBtnClick();
    EXPECT_EQ(w.catalogue().size(), 0u);
}

TEST(ExploreCommand, ShowsTheSelectedFileAsItIsNamedAndOnlyForOneRow) {
    EditingWindow w;
    const std::string odd = "/r/My Replays/it's \"best\"; rm -rf x.rep";
    w.AddRow(odd);
    w.AddRow("/r/other.rep");
    w.Select({0});
    QTest::keyClick(w.form->ReplayList, Qt::Key_E, Qt::ControlModifier);
    w.form->ExploreBtn->click();
    EXPECT_EQ(w.fileManager.shown, (std::vector<std::string>{odd, odd}));

    w.Select({0, 1});
    QTest::keyClick(w.form->ReplayList, Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(w.fileManager.shown.size(), 2u);
    EXPECT_TRUE(w.prompter.messages.empty());
}

TEST(FileManager, TheShowItemsCallCarriesThePathIntactAsOneUri) {
    const std::string path = "/r/My Replays/it's \"best\"; rm -rf x%20#1.rep";
    const QDBusMessage call = ShowItemsCall(path);
    EXPECT_EQ(call.service(), "org.freedesktop.FileManager1");
    EXPECT_EQ(call.path(), "/org/freedesktop/FileManager1");
    EXPECT_EQ(call.interface(), "org.freedesktop.FileManager1");
    EXPECT_EQ(call.member(), "ShowItems");
    ASSERT_EQ(call.arguments().size(), 2);
    const QStringList uris = call.arguments()[0].toStringList();
    ASSERT_EQ(uris.size(), 1);
    EXPECT_EQ(call.arguments()[1].toString(), "");
    const QUrl url = QUrl::fromEncoded(uris[0].toLatin1(), QUrl::StrictMode);
    ASSERT_TRUE(url.isValid());
    EXPECT_EQ(url.toLocalFile().toStdString(), path);
    EXPECT_FALSE(uris[0].contains(' '));
}

TEST(FileManager, AFileUriKeepsBytesThatAreNotUtf8) {
    EXPECT_EQ(FileUri("/r/caf\xE9 1.rep"), "file:///r/caf%E9%201.rep");
}

}  // namespace
}  // namespace tallowin
