#include "app/HintStyle.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QHelpEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>

#include "about/AboutForm.h"
#include "about/FadingLabel.h"
#include "about/LinkOpener.h"
#include "editing/AddReplayForm.h"
#include "editing/MapNameList.h"
#include "starcraft/ColorGrid.h"
#include "starcraft/StarcraftSettingsForm.h"
#include "starcraft/StarcraftWindow.h"

namespace tallowin {
namespace {

// The program's style for the length of one test; the style before it comes back afterwards.
class ProgramStyle {
public:
    ProgramStyle() : before_(QApplication::style()->name()) {
        QApplication::setStyle(new HintStyle);
    }
    ~ProgramStyle() {
        QToolTip::hideText();
        QApplication::setStyle(before_);
    }
    ProgramStyle(const ProgramStyle&) = delete;
    ProgramStyle& operator=(const ProgramStyle&) = delete;

private:
    QString before_;
};

class NoLinks final : public LinkOpener {
public:
    void Open(const QUrl&) override {}
};

const std::string kOneVersion =
    "[\xA9Versions\xA9]\r\nClassic=/v/classic|/v/classic.reg\r\n"
    "[\xA9Settings\xA9]\r\nStartColor=255\r\n";

// Sends the hint request that resting the mouse at `point` of `widget` makes.
void RestMouse(QWidget* widget, QPoint point) {
    QHelpEvent help(QEvent::ToolTip, point, widget->mapToGlobal(point));
    QApplication::sendEvent(widget, &help);
}

// Waits until the popup has the focus: its taking the focus closes any hint shown before.
bool HasTakenFocus(QWidget* popup) {
    const QDeadlineTimer deadline(3000);
    while (QGuiApplication::focusWindow() != popup->windowHandle() && !deadline.hasExpired())
        QTest::qWait(10);
    return QGuiApplication::focusWindow() == popup->windowHandle();
}

// Whether the hint shown now is still up a moment later and then gone within twice the hint
// time of `widget`, well before the ten seconds Qt gives a hint of its own accord.
bool HintKeepsTo(const QWidget* widget) {
    const int duration = widget->toolTipDuration();
    QTest::qWait(duration / 5);
    if (!QToolTip::isVisible()) return false;
    const QDeadlineTimer deadline(2 * duration);
    while (QToolTip::isVisible() && !deadline.hasExpired()) QTest::qWait(20);
    return !QToolTip::isVisible();
}

TEST(HintTiming, EveryHintOfTheProgramAppearsAfter100msAndStaysFiveSeconds) {
    ProgramStyle style;
    EXPECT_EQ(QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay), 100);

    test::StarcraftWindow w(kOneVersion);
    NoLinks links;
    TAboutForm about(links);
    MapNameList maps("/games/sc/");
    TAddReplayForm add(maps, w.prompter);
    add.PrepareAdd();  // OK is off, so its hint is shown
    TStarcraftSettingsForm settings({w.CataloguePath().string(), "/games/sc/", 1, 2}, w.prompter);

    std::vector<std::pair<QString, QWidget*>> hinted;
    for (QAction* action : w.form->ToolBar->actions())
        if (auto* button = qobject_cast<QToolButton*>(w.form->ToolBar->widgetForAction(action)))
            hinted.emplace_back(button->toolTip(), button);
    const std::pair<const char*, QWidget*> others[] = {{"versions menu", w.form->VersionsMenu},
                                                       {"about InfoLabel1", about.InfoLabel1},
                                                       {"about Label1", about.Label1},
                                                       {"about InfoLabel2", about.InfoLabel2},
                                                       {"about OKBtn", about.OKBtn},
                                                       {"add OKBtn", add.OKBtn},
                                                       {"colour cells", settings.BackgroundColor},
                                                       {"colour menu", settings.FormatBackground}};
    for (const auto& [name, widget] : others) hinted.emplace_back(name, widget);
    ASSERT_EQ(hinted.size(), 29u);  // 21 toolbar buttons and the others
    for (const auto& [name, widget] : hinted) {
        widget->ensurePolished();
        EXPECT_EQ(widget->toolTipDuration(), 5000) << name.toStdString();
    }
}

// Qt shows menu item hints and the colour cells' hints for ten seconds whatever the widget
// says; here they keep to the widget's time (shortened so the test need not wait 5 seconds).
TEST(HintTiming, MenuItemsAndColourCellsKeepToTheHintTime) {
    ProgramStyle style;
    test::StarcraftWindow w(kOneVersion);
    QMenu* menu = w.form->VersionsMenu;
    menu->popup(w.form->SCBtn->mapToGlobal(QPoint(0, w.form->SCBtn->height())));
    ASSERT_TRUE(HasTakenFocus(menu));
    menu->setToolTipDuration(1500);
    RestMouse(menu, menu->actionGeometry(menu->actions()[0]).center());
    ASSERT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), "/v/classic\n/v/classic.reg");
    EXPECT_TRUE(HintKeepsTo(menu));
    menu->hide();

    TStarcraftSettingsForm settings({w.CataloguePath().string(), "/games/sc/", 1, 2}, w.prompter);
    settings.show();
    settings.DropFormatBackground(settings.StartColorBtn);
    ASSERT_TRUE(HasTakenFocus(settings.FormatBackground));
    ColorGrid* grid = settings.BackgroundColor;
    grid->setToolTipDuration(1500);
    RestMouse(grid, grid->CellRect(9).center());
    ASSERT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), "Orange");
    EXPECT_TRUE(HintKeepsTo(grid));

    // An item without a hint of its own shows none, as in any menu.
    QMenu* colours = settings.FormatBackground;
    RestMouse(colours, colours->actionGeometry(settings.MoreColorsBtn).center());
    EXPECT_FALSE(QToolTip::isVisible());
    colours->hide();
}

}  // namespace
}  // namespace tallowin
