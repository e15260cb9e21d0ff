#include <QApplication>
#include <cstdlib>
#include <gtest/gtest.h>

// GUI tests share one QApplication on the offscreen platform, so they need no display, also
// when CTest lists the tests before running them.
int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tallowin Starcraft Replay Manager"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
