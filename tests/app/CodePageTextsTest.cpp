// Catalogues of the Windows program hold their texts in the legacy code page of the machine
// that wrote them; these tests give the program such bytes, written here, and look at what
// the user reads, finds and gets back in the file.
#include <gtest/gtest.h>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "app/MainForm.h"
#include "catalogue/CatalogueFile.h"
#include "editing/AddReplayForm.h"
#include "editing/MapNameList.h"
#include "platform/AtomicFileWriter.h"
#include "search/ListFilterModel.h"
#include "starcraft/StarcraftSettingsForm.h"
#include "support/Files.h"
#include "support/MainWindow.h"
#include "view/ReplayListModel.h"
#include "view/ReplayListView.h"
#include "view/TextCodec.h"

namespace tallowin {
namespace {

namespace fs = std::filesystem;

// One text in one code page: the bytes a Windows machine of that language wrote for it.
struct Legacy {
    // The Windows code page that the bytes below are in.
    CodePageNumber page;
    // The raw bytes as stored in a catalogue; not UTF-8.
    std::string bytes;
    const char* text;  // UTF-8
};

const Legacy kKorean{949, "\xC5\xF5\xC8\xA5", "투혼"};
const Legacy kKoreanName{949, "\xC0\xCC\xBF\xB5\xC8\xA3", "이영호"};
const Legacy kJapanese{932, "\x83\x65\x83\x58\x83\x67", "テスト"};
const Legacy kCyrillic{1251, "\xCF\xF0\xE8\xE2\xE5\xF2", "Привет"};
const Legacy kCentral{1250, "\xA3\xF3\x64\x9F", "Łódź"};
// Two double-byte pages (949, 932) and two single-byte pages (1251, 1250); kKoreanName stays out
// and is used where a name or a longer text is needed.
const Legacy kAll[] = {kKorean, kJapanese, kCyrillic, kCentral};

// Turns a UTF-8 literal into a QString for comparing with what the widgets and the model give
// back.
QString Q(const char* utf8) { return QString::fromUtf8(utf8); }

// An entry whose every text field holds the same bytes.
TReplayEntry EntryWithTexts(const std::string& bytes) {
    TReplayEntry entry;
    // Putting the bytes inside a path checks that the prefix and suffix around them read correctly
    // too.
    entry.FileName = "/r/" + bytes + ".rep";
    entry.Map = bytes;
    entry.Comments = bytes;
    entry.Platform.Version = bytes;
    entry.GameType = 1;
    // The second player on each side is plain ASCII, so the joining and the race labels show
    // around the decoded name; race 2 reads as Zerg and race 1 as Terran in the accessible text
    // below.
    entry.Winners[0] = {bytes, 2};
    entry.Winners[1] = {"Boxer", 1};
    entry.Losers[0] = {bytes, 0};
    entry.Losers[1] = {"NaDa", 1};
    return entry;
}

// Each catalogue holds one row in the page's bytes and one row in UTF-8; both rows must show the
// same text, so UTF-8 written by this program reads correctly under any chosen page.
TEST(CodePageTexts, EveryTextColumnOfTheListReadsInTheChosenCodePage) {
    for (const Legacy& c : kAll) {
        Catalogue catalogue;
        catalogue.AppendEntry() = EntryWithTexts(c.bytes);
        catalogue.AppendEntry() = EntryWithTexts(c.text);  // written by this program: UTF-8
        TextCodec texts(catalogue, c.page);
        ReplayListModel model(texts);
        const QString text = Q(c.text);
        for (int row = 0; row < 2; ++row) {
            SCOPED_TRACE(std::to_string(c.page) + " row " + std::to_string(row));
            // Reads one cell of the current row in the given role.
            const auto data = [&](int column, int role) {
                return model.index(row, column).data(role);
            };
            EXPECT_EQ(data(kColFilename, Qt::DisplayRole).toString(), "/r/" + text + ".rep");
            EXPECT_EQ(data(kColMap, Qt::DisplayRole).toString(), text);
            EXPECT_EQ(data(kColComments, Qt::DisplayRole).toString(), text);
            EXPECT_EQ(data(kColPlatform, Qt::DisplayRole).toString(), text);
            // The Victory column joins the winners' names with ", ".
            EXPECT_EQ(data(kColVictory, Qt::DisplayRole).toString(), text + ", Boxer");
            // PlayerNamesRole gives the same names as a list instead of joined text.
            EXPECT_EQ(data(kColDefeat, ReplayListModel::PlayerNamesRole).toStringList(),
                      (QStringList{text, "NaDa"}));
            // The accessible text adds each player's race in parentheses after the name.
            EXPECT_EQ(data(kColVictory, Qt::AccessibleTextRole).toString(),
                      text + " (Zerg), Boxer (Terran)");
            EXPECT_EQ(data(kColPlatform, Qt::AccessibleTextRole).toString(), "Starcraft " + text);
            EXPECT_EQ(data(kColMap, Qt::ToolTipRole).toString(), text);
        }
        // Shown, never changed.
        EXPECT_EQ(catalogue.Entry(0).Map, c.bytes);
    }
}

TEST(CodePageTexts, ABrokenSequenceShowsAsReplacementsAndTheRestStillReads) {
    Catalogue catalogue;
    // A lead byte of CP949 with nothing after it, behind a whole name.
    catalogue.AppendEntry().Map = kKoreanName.bytes + "\xC5";
    TextCodec texts(catalogue, 949);
    ReplayListModel model(texts);
    // The whole name before the broken byte still decodes; the lone lead byte becomes a single
    // U+FFFD.
    EXPECT_EQ(model.index(0, kColMap).data().toString(), Q("이영호\uFFFD"));
    // The stored bytes keep the broken byte; only the display replaces it.
    EXPECT_EQ(catalogue.Entry(0).Map, kKoreanName.bytes + "\xC5");
}

TEST(CodePageTexts, ChangingTheCodePageRereadsEveryRow) {
    Catalogue catalogue;
    for (int i = 0; i < 3; ++i) catalogue.AppendEntry().Map = kCyrillic.bytes;
    // The catalogue starts at 949, so the Cyrillic bytes read wrongly until the page changes.
    TextCodec texts(catalogue, 949);
    ReplayListModel model(texts);
    const QString before = model.index(2, kColMap).data().toString();
    EXPECT_NE(before, Q(kCyrillic.text));
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    texts.SetCodePage(1251);
    ASSERT_EQ(changed.size(), 1);
    // A single signal covers every row and every column, from the top-left cell to the
    // bottom-right one, rather than one signal per row.
    EXPECT_EQ(changed[0][0].toModelIndex(), model.index(0, 0));
    EXPECT_EQ(changed[0][1].toModelIndex(), model.index(2, kColumnCount - 1));
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(model.index(row, kColMap).data().toString(), Q(kCyrillic.text));
    texts.SetCodePage(1251);  // the same again: nothing to tell
    // Setting the page it already has emits no signal.
    EXPECT_EQ(changed.size(), 1);
}

TEST(CodePageTexts, RowsAreDecodedWhileIdleAfterALoadAndAfterAChangeOfCodePage) {
    Catalogue catalogue;
    TextCodec texts(catalogue, 949);
    // DecodeAhead(0) decodes nothing and says whether rows are left.
    const auto rowsLeft = [&texts] { return texts.Rows().DecodeAhead(0); };
    const auto idle = [&rowsLeft] {
        // Pumps events until no rows are left, for at most 1000 rounds, so a stall fails the check
        // below instead of hanging the test.
        for (int i = 0; i < 1000 && rowsLeft(); ++i) QCoreApplication::processEvents();
    };
    // Rebuild fills the catalogue in one step; 5000 rows are enough that decoding cannot be done
    // before the load returns.
    catalogue.Rebuild([](Catalogue& c) {
        for (int i = 0; i < 5000; ++i) c.AppendEntry().Map = kKorean.bytes;
    });
    EXPECT_TRUE(rowsLeft());  // not at once: the load returns first
    idle();
    EXPECT_FALSE(rowsLeft());
    texts.SetCodePage(1251);
    // A change of code page marks every row to be decoded again.
    EXPECT_TRUE(rowsLeft());
    idle();
    EXPECT_FALSE(rowsLeft());
}

TEST(CodePageTexts, APropertiesDialogShowsTheTextsAndKeepsTheBytesOfThoseLeftAlone) {
    test::FakePrompter prompter;
    for (const Legacy& c : kAll) {
        SCOPED_TRACE(c.page);
        // A codec made from a page alone, with no catalogue, as the properties dialog uses it.
        TextCodec codec(c.page);
        MapNameList maps("");
        TAddReplayForm form(maps, prompter);
        form.SetTextCodec(codec);
        const TReplayEntry entry = EntryWithTexts(c.bytes);
        // PrepareEntry fills the dialog's fields with the decoded texts.
        form.PrepareEntry(entry);
        EXPECT_EQ(form.FileNameEdit->text(), "/r/" + Q(c.text) + ".rep");
        EXPECT_EQ(form.MapNameEdit->currentText(), Q(c.text));
        EXPECT_EQ(form.SCPlatFormCombo2->currentText(), Q(c.text));
        EXPECT_EQ(form.CommentsEdit->text(), Q(c.text));
        // Edits 1 and 5 show Winners[0] and Losers[0], the two player slots that hold the bytes
        // here.
        EXPECT_EQ(form.PlayerEdit(1)->text(), Q(c.text));
        EXPECT_EQ(form.PlayerEdit(5)->text(), Q(c.text));
        TReplayEntry read = entry;
        // Overwriting these fields makes ReadEntry put them back; since nothing was edited, the
        // original bytes must return rather than a new encoding of the shown text.
        read.Map = read.Comments = read.Winners[0].Name = "?";
        form.ReadEntry(read);
        EXPECT_EQ(read, entry);
        // Nothing was edited, so no warning about characters missing from the code page is
        // pending.
        EXPECT_FALSE(codec.TakeNotInCodePage());
    }
}

TEST(CodePageTexts, AnEditedTextIsUtf8OrTheCodePageWhenAskedAndItFits) {
    test::FakePrompter prompter;
    struct Case {
        bool inCodePage;
        const char* typed;
        std::string comments;  // the bytes written
        bool notInCodePage;
    };
    // Writing in the code page off gives UTF-8. On, with a text that fits, gives the page's bytes.
    // On, with a text that does not fit, writes the whole text as UTF-8 and raises the flag. Plain
    // ASCII is the same either way.
    const Case cases[] = {
        {false, "새댓글", "새댓글", false},
        {true, "새댓글", "\xBB\xF5\xB4\xF1\xB1\xDB", false},
        {true, "새 ก", "새 ก", true},  // Thai has no form in CP949
        {true, "plain", "plain", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        TextCodec codec(949);
        codec.SetWriteInCodePage(c.inCodePage);
        MapNameList maps("");
        TAddReplayForm form(maps, prompter);
        form.SetTextCodec(codec);
        const TReplayEntry entry = EntryWithTexts(kKorean.bytes);
        form.PrepareEntry(entry);
        form.CommentsEdit->setText(Q(c.typed));
        TReplayEntry read;
        form.ReadEntry(read);
        EXPECT_EQ(read.Comments, c.comments);
        EXPECT_EQ(read.Map, kKorean.bytes);  // left alone
        EXPECT_EQ(codec.TakeNotInCodePage(), c.notInCodePage);
    }
}

// A main window on a catalogue file of these entries, under a locale whose code page is
// `locale`.
struct Window : test::MainWindow {
    // Saves the entries, with default settings, into the window's catalogue file, then starts the
    // program on that file.
    Window(const std::vector<TReplayEntry>& entries, CodePageNumber locale) : MainWindow(Later{}) {
        Catalogue catalogue;
        for (const TReplayEntry& entry : entries) catalogue.AppendEntry() = entry;
        CatalogueSettings settings;
        SaveList(CataloguePath().string(), catalogue, settings, platform::SystemFileWriter());
        Open(locale);
    }
    // A start of the program on the file as it stands.
    void Open(CodePageNumber locale) {
        // The locale's code page, the page used when the catalogue stores none of its own.
        services.userCodePage = locale;
        MainWindow::Open();
    }
    std::string Entries() const {
        const std::string text = CatalogueText();
        // Starts at the first entry section, so the settings written before it stay out of the
        // comparison.
        return text.substr(text.find("[0]"));
    }
    QString Shown(int row, int column) const {
        return form->ReplayList->model()->index(row, column).data().toString();
    }
    // Runs the settings dialog with the code page chosen and the check set as given.
    void ChooseInSettings(CodePageNumber page, bool writeInCodePage) {
        // The queued handler picks the combo item whose data is the page, sets the check and
        // presses OK; returning the dialog's result lets SettingsBtnClick see it as accepted.
        prompter.dialogs.push_back([=](QDialog& dialog) {
            auto& settings = dynamic_cast<TStarcraftSettingsForm&>(dialog);
            settings.CodePageCombo->setCurrentIndex(settings.CodePageCombo->findData(int{page}));
            settings.WriteInCodePageCheck->setChecked(writeInCodePage);
            settings.OKBtnClick();
            return dialog.result();
        });
        form->SettingsBtnClick();
    }
};

TEST(CodePageTexts, ALoadAndSaveKeepsEveryByteAndWritesNoSettingItWasNotGiven) {
    std::vector<TReplayEntry> entries;
    for (const Legacy& c : kAll) entries.push_back(EntryWithTexts(c.bytes));
    // An entry written as UTF-8 sits among the legacy ones.
    entries.push_back(EntryWithTexts(kKoreanName.text));
    Window w(entries, 949);
    const std::string before = w.Entries();
    EXPECT_EQ(w.Shown(0, kColMap), Q(kKorean.text));
    EXPECT_EQ(w.Shown(4, kColMap), Q(kKoreanName.text));
    // Forcing a paint makes the list decode its visible rows before the save, so the check covers
    // texts that were displayed.
    w.form->ReplayList->viewport()->repaint();
    ASSERT_TRUE(w.form->close());
    // Closing saves the catalogue; every entry comes back byte for byte.
    EXPECT_EQ(w.Entries(), before);
    // No page was ever chosen, so no CodePage key is written.
    EXPECT_EQ(w.CatalogueText().find("CodePage"), std::string::npos);
}

TEST(CodePageTexts, TheSettingsKeepTheCodePageOnlyWhileItDiffersFromTheLocales) {
    Window w({EntryWithTexts(kCyrillic.bytes)}, 949);
    EXPECT_NE(w.Shown(0, kColMap), Q(kCyrillic.text));

    w.ChooseInSettings(1251, false);
    EXPECT_EQ(w.Shown(0, kColMap), Q(kCyrillic.text));  // at once, every row
    // OK saves the settings at once, with CRLF line ends; WriteInCodePage is left out while it is
    // off.
    EXPECT_NE(w.CatalogueText().find("\nCodePage=1251\r\n"), std::string::npos);
    EXPECT_EQ(w.CatalogueText().find("WriteInCodePage"), std::string::npos);
    ASSERT_TRUE(w.form->close());
    EXPECT_NE(w.CatalogueText().find("\nCodePage=1251\r\n"), std::string::npos);

    w.ChooseInSettings(949, true);  // the locale's again: no key for it
    // Choosing the locale's page again removes the CodePage key.
    EXPECT_EQ(w.CatalogueText().find("\nCodePage="), std::string::npos);
    EXPECT_NE(w.CatalogueText().find("WriteInCodePage=1\r\n"), std::string::npos);
    EXPECT_TRUE(w.form->texts().WriteInCodePage());
    ASSERT_TRUE(w.form->close());
    EXPECT_EQ(w.CatalogueText().find("\nCodePage="), std::string::npos);
    EXPECT_NE(w.CatalogueText().find("WriteInCodePage=1\r\n"), std::string::npos);
}

TEST(CodePageTexts, TheSettingsDialogNamesTheCodePagesAndShowsTheOneInUse) {
    test::TempFolder folder;
    test::FakePrompter prompter;
    TStarcraftSettingsForm form(
        {(folder.path() / "Replays.dat").string(), "", 0, 0, false, {}, {}, 932, true}, prompter);
    QStringList items;
    for (int i = 0; i < form.CodePageCombo->count(); ++i) items << form.CodePageCombo->itemText(i);
    // The combo lists the pages in this fixed order, each with its name and number.
    EXPECT_EQ(items.join(", ").toStdString(),
              "Western (1252), Central European (1250), Cyrillic (1251), Greek (1253), "
              "Turkish (1254), Baltic (1257), Vietnamese (1258), Japanese (932), "
              "Simplified Chinese (936), Korean (949), Traditional Chinese (950), Thai (874)");
    EXPECT_EQ(form.CodePageCombo->currentText(), "Japanese (932)");
    EXPECT_TRUE(form.WriteInCodePageCheck->isChecked());
    EXPECT_EQ(form.Options().CodePage, 932);
}

TEST(CodePageTexts, AStoredCodePageIsReadAtTheNextStart) {
    std::vector<TReplayEntry> entries{EntryWithTexts(kCentral.bytes)};
    // A 1252 locale reads the Central European bytes wrongly until 1250 is chosen.
    Window w(entries, 1252);
    EXPECT_NE(w.Shown(0, kColComments), Q(kCentral.text));
    w.ChooseInSettings(1250, false);
    ASSERT_TRUE(w.form->close());
    // A restart under the same 1252 locale; the stored 1250 wins over the locale.
    w.Open(1252);
    EXPECT_EQ(w.form->texts().CodePage(), 1250);
    EXPECT_EQ(w.Shown(0, kColComments), Q(kCentral.text));
}

// The window prepares the filter's and the list's texts while idle after its first paint; a
// filter typed before that ends reads the rows as the list shows them all the same.
TEST(CodePageTexts, AFilterTypedBeforeTheTextsArePreparedReadsThemAsShown) {
    std::vector<TReplayEntry> entries;
    for (int i = 0; i < 3000; ++i)
        entries.push_back(EntryWithTexts(i % 3 == 0 ? kKoreanName.bytes : "x" + std::to_string(i)));
    struct Case {
        const char* query;
        std::size_t shown;
        const char* firstMap;
    };
    // A plain word, a field query and a negated word; row 0 holds the name, so x1 is the first row
    // shown when the name is excluded.
    const Case cases[] = {
        {"이영호", 1000, "이영호"}, {"map:x", 2000, "x1"}, {"-이영호", 2000, "x1"}};
    Window w(entries, 949);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        w.Open(949);  // a fresh start for each
        // Texts are still being prepared when the filter is typed.
        ASSERT_TRUE(w.form->PreparingWhileIdle());
        w.form->FilterChanged(Q(c.query));
        ASSERT_EQ(w.form->Filter->ShownCount(), c.shown);
        EXPECT_EQ(w.Shown(0, kColMap), Q(c.firstMap));
        // Waits up to 20 seconds for preparation to end; retyping the filter afterwards must give
        // the same count from the prepared texts.
        EXPECT_TRUE(QTest::qWaitFor([&w] { return !w.form->PreparingWhileIdle(); }, 20'000));
        w.form->FilterChanged(QString());
        w.form->FilterChanged(Q(c.query));
        EXPECT_EQ(w.form->Filter->ShownCount(), c.shown);
    }
}

TEST(CodePageTexts, FindNextFindsANameWhateverItsEncoding) {
    // One entry holds the name in UTF-8 and the other in CP949 bytes behind a prefix, so both the
    // encoding and a match inside a longer name are checked.
    TReplayEntry utf8 = EntryWithTexts("x");
    utf8.Losers[1].Name = kKoreanName.text;
    TReplayEntry legacy = EntryWithTexts("y");
    legacy.Winners[1].Name = "[KT]" + kKoreanName.bytes;
    Window w({EntryWithTexts(kJapanese.bytes), utf8, EntryWithTexts("z"), legacy}, 949);
    w.form->searchRec().UsePlayer = true;
    w.form->searchRec().PlayerName = kKoreanName.text;
    std::vector<int> found;
    for (int i = 0; i < 3; ++i) {
        // Each press searches on from the row last found.
        w.form->FindNextBtnClick();
        const QModelIndexList rows = w.form->ReplayList->selectionModel()->selectedRows();
        found.push_back(rows.isEmpty() ? -1 : rows.front().row());
    }
    // Rows 1 and 3 match; row 0's Japanese bytes and row 2 do not, and the third press finds
    // nothing and selects no row.
    EXPECT_EQ(found, (std::vector<int>{1, 3, -1}));
    ASSERT_EQ(w.prompter.messages.size(), 1u);  // not found after the last
    // The a-z folding of the criteria stays as it is.
    w.form->searchRec().PlayerName = "nada";
    // Forgetting the last match starts the search from the top, where a lower-case query finds row
    // 0's mixed-case ASCII name.
    w.form->ForgetLastFound();
    w.form->FindNextBtnClick();
    EXPECT_EQ(w.form->ReplayList->selectionModel()->selectedRows().front().row(), 0);
}

TEST(CodePageTexts, EntryFilesImportAndExportTheBytesAsTheyAre) {
    Window w({}, 949);
    const fs::path rif = w.folder.path() / "korean.rif";
    // A .rif entry file with CRLF line ends and raw Korean and Japanese bytes in its fields.
    test::WriteFile(
        rif, "[7]\r\nFileName=" + kKorean.bytes + ".rep\r\nGameType=0\r\nMap=" + kKorean.bytes +
                 "\r\nWin1N=" + kKoreanName.bytes + "\r\nComments=" + kJapanese.bytes + "\r\n");
    w.prompter.files.push_back(QString::fromStdString(rif.string()));
    w.form->ImportBtnClick();
    ASSERT_EQ(w.form->catalogue().size(), 1u);
    EXPECT_EQ(w.Shown(0, kColMap), Q(kKorean.text));
    EXPECT_EQ(w.Shown(0, kColVictory), Q(kKoreanName.text));
    EXPECT_EQ(w.form->catalogue().Entry(0).Comments, kJapanese.bytes);  // not a Korean text

    const fs::path out = w.folder.path() / "out.rif";
    w.form->ReplayList->selectAll();
    w.prompter.files.push_back(QString::fromStdString(out.string()));
    // Export writes the fields back as the same bytes that were imported.
    w.form->ExportBtnClick();
    const std::string exported = test::ReadFile(out);
    EXPECT_NE(exported.find("FileName=" + kKorean.bytes + ".rep\r\n"), std::string::npos);
    EXPECT_NE(exported.find("Map=" + kKorean.bytes + "\r\n"), std::string::npos);
    EXPECT_NE(exported.find("Win1N=" + kKoreanName.bytes + "\r\n"), std::string::npos);
    EXPECT_NE(exported.find("Comments=" + kJapanese.bytes + "\r\n"), std::string::npos);
}

TEST(CodePageTexts, PropertiesSaySoOnceWhenEditedTextsCannotBeInTheCodePage) {
    Window w({EntryWithTexts(kKorean.bytes)}, 949);
    const fs::path replay = w.folder.path() / "a.rep";
    std::ofstream(replay) << "replay";
    w.form->catalogue().Entry(0).FileName = replay.string();
    // FileName now points at a file that exists, and NotifyChanged tells the views that entry 0
    // changed.
    w.form->catalogue().NotifyChanged(0);
    // Both the settings record and the codec get the flag, as the settings dialog would set them.
    w.form->settings().WriteInCodePage = true;
    w.form->texts().SetWriteInCodePage(true);
    w.form->ReplayList->selectAll();
    // The first text cannot be written in CP949; the second can.
    for (const char* typed : {"새 ก", "새"}) {
        w.prompter.dialogs.push_back([typed](QDialog& dialog) {
            auto& form = dynamic_cast<TAddReplayForm&>(dialog);
            form.CommentsEdit->setText(Q(typed));
            form.PlayerEdit(1)->setText(Q(typed));  // two fields, one message
            return int{QDialog::Accepted};
        });
        w.form->PropertiesBtnClick();
    }
    // The second edit fitted: written in the code page, no word about it.
    ASSERT_EQ(w.prompter.messages.size(), 1u);
    EXPECT_EQ(w.prompter.messages[0].text.toStdString(),
              "The code page Korean (949) cannot hold every character you typed, so the texts "
              "you changed were written as UTF-8.");
    // After the second edit, the fields hold the code page's bytes, not UTF-8.
    EXPECT_EQ(w.form->catalogue().Entry(0).Comments, "\xBB\xF5");
    EXPECT_EQ(w.form->catalogue().Entry(0).Winners[0].Name, "\xBB\xF5");
}

}  // namespace
}  // namespace tallowin
