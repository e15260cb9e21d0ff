#pragma once

#include <QLineEdit>
#include <QStringList>
#include <QTimer>
#include <vector>

#include "search/FilterQuery.h"

namespace tallowin {

// The filter box at the right end of the toolbar. It tells its text a few tens of milliseconds
// after the last keystroke, so that fast typing costs one update of the list, not one per key;
// Esc clears it and hands the keyboard back. A query with bad terms turns it red, and its hint
// names the problems.
class FilterField final : public QLineEdit {
    Q_OBJECT

public:
    static constexpr int kSettleMs = 40;

    explicit FilterField(QWidget* parent = nullptr);

    // Tells the text now if a change is still waiting for the pause after typing.
    void ApplyNow();
    bool Waiting() const { return settle_.isActive(); }

    // Marks the field by the parsed query's errors (none: back to normal).
    void ShowErrors(const std::vector<QueryError>& errors);
    bool ShowsError() const { return showsError_; }
    // The problems the hint names, on one line ("type:5x5: Game type is ... (ignored)"; ...);
    // empty when the query has none.
    QString Problems() const { return problems_.join(QStringLiteral("; ")); }

    static QString DefaultHint();

signals:
    // The text to filter by, once typing has paused.
    void filterChanged(const QString& text);
    // Esc: the field has been cleared; the list should take the keyboard back.
    void left();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QTimer settle_;
    bool showsError_ = false;
    QStringList problems_;
};

}  // namespace tallowin
