#pragma once

#include <QGuiApplication>
#include <QLatin1String>
#include <QString>

namespace tallowin {

// False on Qt's offscreen and minimal platforms (tests, CI): nothing is seen there, so window
// animations are skipped.
inline bool HasScreen() {
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

}  // namespace tallowin
