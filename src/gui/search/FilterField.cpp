#include "search/FilterField.h"

#include <QKeyEvent>
#include <QToolButton>

namespace tallowin {
namespace {

const QColor kErrorBase(255, 214, 214);
// What the toolbar leaves at the first start's width; a wider window widens the field up to the
// most a query needs.
constexpr int kFieldMinWidth = 124;
constexpr int kFieldMaxWidth = 360;

}  // namespace

FilterField::FilterField(QWidget* parent) : QLineEdit(parent) {
    setObjectName(QStringLiteral("FilterField"));
    setPlaceholderText(QStringLiteral("Filter: player, map, comment..."));
    setAccessibleName(QStringLiteral("Filter"));
    setToolTip(DefaultHint());
    setClearButtonEnabled(true);
    // The clear button is a button of its own to screen readers; it needs a name.
    for (QToolButton* button : findChildren<QToolButton*>())
        button->setAccessibleName(QStringLiteral("Clear filter"));
    setMinimumWidth(kFieldMinWidth);
    setMaximumWidth(kFieldMaxWidth);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    settle_.setSingleShot(true);
    settle_.setInterval(kSettleMs);
    connect(this, &QLineEdit::textChanged, &settle_, qOverload<>(&QTimer::start));
    connect(&settle_, &QTimer::timeout, this, [this] { emit filterChanged(text()); });
}

QString FilterField::DefaultHint() {
    return QStringLiteral(
        "Filter the list (Ctrl+K or /): words, \"a phrase\", p: w: l: map: file: c: type:2x2 "
        "race:z zvt rating>=7 length>20m date>=2024-01 date<13/12/24 bw sc dead; -term leaves out");
}

void FilterField::ApplyNow() {
    if (!settle_.isActive()) return;
    settle_.stop();
    emit filterChanged(text());
}

void FilterField::ShowErrors(const std::vector<QueryError>& errors) {
    // A new palette repolishes the field: only when the state changes, not at every keystroke.
    if (showsError_ != !errors.empty()) {
        showsError_ = !errors.empty();
        QPalette colours;  // the style's own, unless marked
        if (showsError_) colours.setColor(QPalette::Base, kErrorBase);
        setPalette(colours);
    }
    problems_.clear();
    if (!showsError_) {
        setToolTip(DefaultHint());
        return;
    }
    const QString query = text();
    const QByteArray bytes = query.toUtf8();
    for (const QueryError& error : errors) {
        const QString term = QString::fromUtf8(
            bytes.mid(static_cast<qsizetype>(error.offset), static_cast<qsizetype>(error.length)));
        problems_
            << QStringLiteral("%1: %2 (ignored)").arg(term, QString::fromStdString(error.message));
    }
    setToolTip(problems_.join(QLatin1Char('\n')));
}

void FilterField::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        clear();
        ApplyNow();
        emit left();
        return;
    }
    if (event->key() == Qt::Key_Down || event->key() == Qt::Key_Return ||
        event->key() == Qt::Key_Enter) {
        // On to the rows found, without waiting for the pause.
        ApplyNow();
        emit left();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

}  // namespace tallowin
