#pragma once

#include <QColor>
#include <QLabel>

class QVariantAnimation;

namespace tallowin {

// A label whose text colour fades all the time from one colour to another and back, through
// a fixed number of steps.
class FadingLabel final : public QLabel {
    Q_OBJECT

public:
    static constexpr int kSteps = 16;
    static constexpr int kCycleMs = 2400;  // there and back

    explicit FadingLabel(const QString& text, QWidget* parent = nullptr);

    void SetFadeColors(const QColor& from, const QColor& to);
    // The text colour at step 0 (`from`) to kSteps - 1 (`to`).
    QColor ColorAt(int step) const;
    int Step() const { return step_; }
    const QVariantAnimation& Animation() const { return *animation_; }

private:
    void ShowStep(int step);

    QColor from_;
    QColor to_;
    int step_ = -1;
    QVariantAnimation* animation_;
};

}  // namespace tallowin
