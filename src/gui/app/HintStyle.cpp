#include "app/HintStyle.h"

#include <QAction>
#include <QHelpEvent>
#include <QMenu>
#include <QToolTip>

namespace tallowin {

int HintStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                         QStyleHintReturn* returnData) const {
    if (hint == SH_ToolTip_WakeUpDelay) return kWakeUpDelayMs;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

void HintStyle::polish(QWidget* widget) {
    QProxyStyle::polish(widget);
    // A duration a widget chose for itself stays; -1 is Qt's "depends on the text's length".
    if (widget->toolTipDuration() < 0) widget->setToolTipDuration(kDurationMs);
    if (qobject_cast<QMenu*>(widget)) widget->installEventFilter(this);
}

void HintStyle::unpolish(QWidget* widget) {
    if (qobject_cast<QMenu*>(widget)) widget->removeEventFilter(this);
    QProxyStyle::unpolish(widget);
}

// A menu's item hints, as QMenu shows them but for the menu's own duration: the hint of the item
// under the mouse, over the item's rectangle; an item whose hint is only its caption has none.
bool HintStyle::eventFilter(QObject* watched, QEvent* event) {
    auto* menu = qobject_cast<QMenu*>(watched);
    if (!menu || event->type() != QEvent::ToolTip || !menu->toolTipsVisible()) return false;
    const auto* help = static_cast<QHelpEvent*>(event);
    QAction* item = menu->actionAt(help->pos());
    if (!item) return false;
    const QString hint = item->toolTip();
    if (hint == item->iconText()) {
        QToolTip::hideText();
    } else {
        QToolTip::showText(help->globalPos(), hint, menu, menu->actionGeometry(item),
                           menu->toolTipDuration());
    }
    return true;
}

}  // namespace tallowin
