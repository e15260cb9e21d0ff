/*
 * Tests the About dialog, built around a RecordingOpener that records the links it is asked to
 * open instead of opening them. The tests check the dialog's fixed look. They check that each of
 * its three labels opens its own distinct link through the opener, and that only Enter dismisses
 * it. They also step the FadingLabel's endless colour animation by hand, and check that the main
 * window's About button builds the dialog with the opener held in the window's services.
 */
#include "about/AboutForm.h"
#include "ProgramVersion.h"

#include <gtest/gtest.h>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QVariantAnimation>
#include <set>

#include "about/FadingLabel.h"
#include "about/LinkOpener.h"
#include "app/MainForm.h"
#include "support/MainWindow.h"
#include "support/RecordingServices.h"

namespace tallowin {
namespace {

using test::RecordingOpener;

TEST(AboutForm, ButtonHintsAndWindowWithoutCloseBox) {
    RecordingOpener opener;
    TAboutForm form(opener);
    EXPECT_EQ(form.windowTitle(), "About");
    EXPECT_EQ(form.OKBtn->text(), "Yes, Mommy");
    EXPECT_EQ(form.OKBtn->toolTip(), "Close this dialog, son");
    EXPECT_TRUE(form.OKBtn->isDefault());
    // With CustomizeWindowHint set and the close-button hint cleared, the title bar has no close
    // box.
    EXPECT_FALSE(form.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::CustomizeWindowHint));
    EXPECT_EQ(form.Image1->pixmap().size(), QSize(32, 32));
    // Exactly one newline means the label holds exactly two lines.
    EXPECT_EQ(form.InfoLabel1->text().count('\n'), 1) << "two lines";
    // The version --version prints, and the package's, defined once.
    EXPECT_TRUE(form.InfoLabel1->text().startsWith("Tallowin Starcraft Replay Manager " +
                                                   QString::fromLatin1(kProgramVersion.data(),
                                                                       kProgramVersion.size()) +
                                                   "\n"))
        << form.InfoLabel1->text().toStdString();
    // The underline marks this label as a clickable link.
    EXPECT_TRUE(form.InfoLabel2->font().underline());
}

TEST(AboutForm, EachLabelOpensItsOwnLink) {
    RecordingOpener opener;
    TAboutForm form(opener);
    form.show();
    // Each case pairs a label with the link that its tooltip shows and that its click must open.
    const struct {
        QLabel* label;
        const char* link;
    } cases[] = {
        {form.InfoLabel1, TAboutForm::kMailLink},
        {form.Label1, TAboutForm::kThanksLink},
        {form.InfoLabel2, TAboutForm::kWebLink},
    };
    std::set<QString> links;
    for (const auto& c : cases) {
        // Clearing the record before each click lets the check see only the link of the label just
        // clicked.
        opener.opened.clear();
        EXPECT_EQ(c.label->toolTip(), c.link);
        QTest::mouseClick(c.label, Qt::LeftButton);
        EXPECT_EQ(opener.opened, QStringList{c.link});
        links.insert(c.link);
    }
    // Three entries in the set prove the three links differ from one another.
    EXPECT_EQ(links.size(), 3u);
    EXPECT_TRUE(QUrl(TAboutForm::kMailLink).scheme() == "mailto");
    EXPECT_TRUE(form.isVisible()) << "a click changes nothing in the dialog";
}

TEST(AboutForm, EnterClosesItButEscAndTheWindowCloseDoNot) {
    RecordingOpener opener;
    TAboutForm form(opener);
    form.show();
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_TRUE(form.isVisible());
    // close() returns false when the close event is refused, so the window's close request leaves
    // the dialog open.
    EXPECT_FALSE(form.close());
    EXPECT_TRUE(form.isVisible());
    // reject() is the path that Escape and closing take; it is also refused here.
    form.reject();
    EXPECT_TRUE(form.isVisible());
    // Return presses the default button, OKBtn, which the first test shows is the default, and so
    // accepts the dialog.
    QTest::keyClick(&form, Qt::Key_Return);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Accepted);
}

TEST(FadingLabel, FadesForeverThroughSixteenColoursThereAndBack) {
    FadingLabel label("text");
    label.SetFadeColors(QColor(0, 0, 0), QColor(150, 30, 255));
    const QVariantAnimation& animation = label.Animation();
    EXPECT_EQ(animation.state(), QAbstractAnimation::Running);
    // A loop count of -1 makes the animation repeat without end.
    EXPECT_EQ(animation.loopCount(), -1);

    std::set<QRgb> colours;
    for (int step = 0; step < FadingLabel::kSteps; ++step)
        colours.insert(label.ColorAt(step).rgb());
    EXPECT_EQ(colours.size(), 16u);
    EXPECT_EQ(label.ColorAt(0), QColor(0, 0, 0));
    EXPECT_EQ(label.ColorAt(15), QColor(150, 30, 255));

    // Halfway through a pass the fade stands at its far end and is on its way back.
    auto& running = const_cast<QVariantAnimation&>(animation);
    const struct {
        int ms;
        int step;
    } times[] = {{0, 0}, {FadingLabel::kCycleMs / 2 - 1, 15}, {FadingLabel::kCycleMs - 1, 0}};
    for (const auto& t : times) {
        running.setCurrentTime(t.ms);
        EXPECT_EQ(label.Step(), t.step) << t.ms;
        // The label's WindowText colour follows the step, so what is drawn tracks the animation.
        EXPECT_EQ(label.palette().color(QPalette::WindowText), label.ColorAt(t.step)) << t.ms;
    }
}

TEST(AboutForm, AboutButtonShowsTheBoxWithTheWindowsOpener) {
    RecordingOpener opener;
    // Later{} defers the start, so the opener can be put into services before Open.
    test::MainWindow w(test::MainWindow::Later{});
    w.services.linkOpener = &opener;
    w.Open();
    bool shown = false;
    // The queued handler runs in place of the dialog's own exec and returns Accepted.
    w.prompter.dialogs.push_back([&](QDialog& dialog) {
        auto& about = dynamic_cast<TAboutForm&>(dialog);
        shown = true;
        // The handler is passed InfoLabel2, and the link expected below is kWebLink, so the link
        // it opens follows the label it is given.
        about.InfoLabel1Click(about.InfoLabel2);
        return int(QDialog::Accepted);
    });
    w.form->AboutBtnClick();
    EXPECT_TRUE(shown);
    // The link reached the opener set in the window's services, so the box used that opener.
    EXPECT_EQ(opener.opened, QStringList{TAboutForm::kWebLink});
}

}  // namespace
}  // namespace tallowin
