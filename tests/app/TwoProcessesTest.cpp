#include <gtest/gtest.h>

#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QThread>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/MainForm.h"
#include "app/SingleInstance.h"
#include "catalogue/CatalogueFile.h"
#include "platform/AtomicFileWriter.h"
#include "support/Files.h"
#include "support/TempFolder.h"
#include "support/TestReplays.h"

namespace tallowin {
namespace {

namespace fs = std::filesystem;

QString Q(const fs::path& path) { return QString::fromStdString(path.string()); }

// Real processes of the program on one catalogue folder, each offscreen. Those sharing a
// runtime folder see each other's lock, as one user's programs do; a process with a runtime
// folder of its own is like another machine on a synced folder.
class TwoProcesses : public ::testing::Test {
protected:
    test::TempFolder folder;
    fs::path catalogue = folder.path() / "catalogue";
    fs::path runtime = folder.path() / "runtime";
    fs::path replays = folder.path() / "replays";
    std::vector<std::unique_ptr<QProcess>> processes;

    void SetUp() override {
        fs::create_directories(catalogue);
        fs::create_directories(replays);
        fs::create_directories(runtime);
        fs::permissions(runtime, fs::perms::owner_all);
    }
    void TearDown() override {
        for (auto& process : processes) {
            if (process->state() == QProcess::NotRunning) continue;
            process->kill();
            process->waitForFinished(5000);
        }
    }

    QProcess& Start(const QString& program, const QStringList& arguments) {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), Q(runtime));
        process->setProcessEnvironment(env);
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->start(program, arguments);
        EXPECT_TRUE(process->waitForStarted(60000)) << program.toStdString();
        processes.push_back(std::move(process));
        return *processes.back();
    }
    QProcess& StartProgram(const QStringList& files = {}) {
        return Start(QStringLiteral(TALLOWIN_PROGRAM),
                     QStringList{QStringLiteral("--catalogue-folder"), Q(catalogue)} + files);
    }

    // A start that opens the window listens once the window has loaded the catalogue and
    // taken the files of its command line. (A socket file alone may be left by a dead one.)
    bool WaitUntilListening() {
        const SingleInstance names(Q(catalogue / TMainForm::kCatalogueFileName), Q(runtime));
        for (int i = 0; i < 600; ++i) {
            QLocalSocket probe;
            probe.connectToServer(names.ServerName());
            if (probe.waitForConnected(100)) return true;
            QThread::msleep(50);
        }
        return false;
    }

    // Ends the program as a logout or `kill` does; it closes as its window's Close does.
    static void Terminate(QProcess& process) {
        process.terminate();
        ASSERT_TRUE(process.waitForFinished(60000));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 0);
    }

    std::vector<std::string> OnDisk() const {
        Catalogue entries;
        CatalogueSettings settings;
        LoadList((catalogue / TMainForm::kCatalogueFileName).string(), entries, settings);
        std::vector<std::string> out;
        for (std::size_t i = 0; i < entries.size(); ++i)
            out.push_back(entries.Entry(i).FileName + " " +
                          std::to_string(entries.Entry(i).Rating));
        return out;
    }

    void WriteCatalogue(const std::vector<std::string>& names) {
        Catalogue entries;
        for (const std::string& name : names) entries.AppendEntry().FileName = name;
        SaveList((catalogue / TMainForm::kCatalogueFileName).string(), entries, CatalogueSettings{},
                 platform::SystemFileWriter());
    }
};

TEST_F(TwoProcesses, ASecondStartHandsItsReplayOverAndTwoWritersKeepEachOthersChanges) {
    WriteCatalogue({"old1.rep", "old2.rep"});
    const std::string replay =
        test::WriteTestReplay(replays / "new.rep", test::TestReplay::TeamGame);
    QProcess& first = StartProgram();
    ASSERT_TRUE(WaitUntilListening());

    // Another copy that does not share the lock (another machine, the Windows program) loads
    // the same file and rates an entry.
    QProcess& other = Start(
        QStringLiteral(TALLOWIN_WINDOW_DRIVER),
        {Q(catalogue), QStringLiteral("rate"), QStringLiteral("old2.rep"), QStringLiteral("7")});
    ASSERT_TRUE(other.waitForReadyRead(60000));
    ASSERT_EQ(other.readLine().trimmed(), "ready");

    // A second start on the same catalogue gives its replay to the first window and ends.
    QProcess& second = StartProgram({Q(replay)});
    ASSERT_TRUE(second.waitForFinished(60000));
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(first.state(), QProcess::Running);

    Terminate(first);
    EXPECT_EQ(OnDisk(), (std::vector<std::string>{"old1.rep 0", "old2.rep 0", replay + " 0"}));

    other.write("close\n");
    other.closeWriteChannel();
    ASSERT_TRUE(other.waitForFinished(60000));
    EXPECT_EQ(other.exitCode(), 0);
    // No field was changed by both: nothing to tell.
    EXPECT_EQ(other.readAll().trimmed(), "");
    EXPECT_EQ(OnDisk(), (std::vector<std::string>{"old1.rep 0", "old2.rep 7", replay + " 0"}));
}

TEST_F(TwoProcesses, TheLockOfAProcessThatDiedIsTakenOver) {
    QProcess& dead = StartProgram();
    ASSERT_TRUE(WaitUntilListening());
    dead.kill();
    ASSERT_TRUE(dead.waitForFinished(10000));
    const SingleInstance names(Q(catalogue / TMainForm::kCatalogueFileName), Q(runtime));
    ASSERT_TRUE(QFileInfo::exists(names.LockFileName()));

    const std::string replay =
        test::WriteTestReplay(replays / "kept.rep", test::TestReplay::UndecidedGame);
    QProcess& next = StartProgram({Q(replay)});
    ASSERT_TRUE(WaitUntilListening());
    EXPECT_EQ(next.state(), QProcess::Running);  // it opened the window instead of handing over
    Terminate(next);
    EXPECT_EQ(OnDisk(), (std::vector<std::string>{replay + " 0"}));
}

}  // namespace
}  // namespace tallowin
