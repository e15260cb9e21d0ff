#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace tallowin {

class FadingLabel;
class LinkOpener;

// The about box: who made the program, thanks, and the links to reach them. Only its button
// (or Enter) closes it: it has no close box and Esc does nothing.
class TAboutForm final : public QDialog {
    Q_OBJECT

public:
    static constexpr const char* kMailLink = "mailto:tallowin@example.org";
    static constexpr const char* kThanksLink = "mailto:tallowin@example.org?subject=Thanks";
    static constexpr const char* kWebLink = "https://example.org/tallowin";

    explicit TAboutForm(LinkOpener& opener, QWidget* parent = nullptr);

    FadingLabel* InfoLabel1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* InfoLabel2 = nullptr;
    QPushButton* OKBtn = nullptr;
    QLabel* Image1 = nullptr;

    // One handler serves every link label, named after the first; it opens the link of the
    // clicked label (its hint).
    void InfoLabel1Click(QLabel* sender);

    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    LinkOpener& opener_;
};

}  // namespace tallowin
