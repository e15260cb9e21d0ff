#pragma once

#include <QProxyStyle>

namespace tallowin {

// Hints appear 100 ms after the mouse comes to rest (their 5-second life is set per widget
// with QWidget::setToolTipDuration).
class HintStyle final : public QProxyStyle {
public:
    static constexpr int kWakeUpDelayMs = 100;
    static constexpr int kDurationMs = 5000;

    using QProxyStyle::QProxyStyle;

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_ToolTip_WakeUpDelay) return kWakeUpDelayMs;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

}  // namespace tallowin
