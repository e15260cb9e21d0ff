#include "about/FadingLabel.h"

#include <QVariantAnimation>

namespace tallowin {

FadingLabel::FadingLabel(const QString& text, QWidget* parent)
    : QLabel(text, parent), animation_(new QVariantAnimation(this)) {
    // One pass runs through the steps forth and back, so a loop never jumps in colour; the
    // end value is never reached, which gives every step the same time.
    animation_->setStartValue(0);
    animation_->setEndValue(2 * kSteps);
    animation_->setDuration(kCycleMs);
    animation_->setLoopCount(-1);
    connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        const int position = qBound(0, value.toInt(), 2 * kSteps - 1);
        ShowStep(position < kSteps ? position : 2 * kSteps - 1 - position);
    });
    SetFadeColors(palette().color(QPalette::WindowText), palette().color(QPalette::Window));
    animation_->start();
}

void FadingLabel::SetFadeColors(const QColor& from, const QColor& to) {
    from_ = from.toRgb();
    to_ = to.toRgb();
    step_ = -1;
    ShowStep(0);
}

QColor FadingLabel::ColorAt(int step) const {
    const double t = static_cast<double>(qBound(0, step, kSteps - 1)) / (kSteps - 1);
    const auto mix = [t](int a, int b) { return a + qRound((b - a) * t); };
    return QColor(mix(from_.red(), to_.red()), mix(from_.green(), to_.green()),
                  mix(from_.blue(), to_.blue()));
}

void FadingLabel::ShowStep(int step) {
    if (step == step_) return;
    step_ = step;
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, ColorAt(step));
    setPalette(pal);
}

}  // namespace tallowin
