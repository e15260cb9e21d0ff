#pragma once

#include <QProxyStyle>

namespace tallowin {

// The program's hint timing, for every hint it shows: a hint appears 100 ms after the mouse
// comes to rest and disappears after 5 seconds. Qt keeps a hint up for 10 seconds or more
// unless a widget says otherwise, so every widget is given the 5 seconds when it is polished,
// and menus, which show their items' hints with Qt's own time, show them here instead.
class HintStyle final : public QProxyStyle {
public:
    static constexpr int kWakeUpDelayMs = 100;
    static constexpr int kDurationMs = 5000;

    using QProxyStyle::QProxyStyle;

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override;
    void polish(QWidget* widget) override;
    void unpolish(QWidget* widget) override;
    using QProxyStyle::polish;
    using QProxyStyle::unpolish;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace tallowin
