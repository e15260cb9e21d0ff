#pragma once

#include <QDialog>
#include <QTime>
#include <optional>

#include "search/SearchFormState.h"
#include "search/SearchRec.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTimeEdit;

namespace tallowin {

class Prompter;

// "Search For A Replay": the seven criteria of a search, each behind its check box. The rules
// (what a box enables, when OK may be pressed, what is copied in and back) belong to
// TSearchFormState; the dialog keeps one and mirrors it in its widgets.
class TSearchForm final : public QDialog {
    Q_OBJECT

public:
    static constexpr int kClientWidth = 490;
    static constexpr int kClientHeight = 256;

    explicit TSearchForm(QWidget* parent = nullptr);

    // Find's dialog: opened on `rec`, shown through the prompter, destroyed on return. The new
    // criteria after OK; nothing after Cancel, Esc or the close box.
    static std::optional<TReplaySearchRec> Run(Prompter& prompter, QWidget* parent,
                                               const TReplaySearchRec& rec);

    // The criteria into the controls, then the boxes of the active ones checked, each through
    // its click handler.
    void CopyIn(const TReplaySearchRec& rec);
    // The flags from the boxes and the values of checked criteria only.
    void CopyBack(TReplaySearchRec& rec) const;

    // The controls as the rules see them.
    TSearchFormState State() const;
    int CheckedCount() const { return state_.CheckedCount; }

    // Handlers.
    void FormCreate();
    void GameTypeCheckClick();
    void MapNameCheckClick();
    void PlatformCheckClick();
    void CommentsCheckClick();
    void RatingCheckClick();
    void ReplayLengthCheckClick();
    void PlayerCheckClick();
    void MapNameEditChange();
    void ValidateInput();

    QCheckBox* GameTypeCheck = nullptr;
    QComboBox* GameTypeCombo = nullptr;
    QCheckBox* MapNameCheck = nullptr;
    QLineEdit* MapNameEdit = nullptr;
    QCheckBox* PlatformCheck = nullptr;
    QComboBox* SCPlatFormCombo1 = nullptr;
    QComboBox* SCPlatFormCombo2 = nullptr;
    QCheckBox* CommentsCheck = nullptr;
    QLineEdit* CommentsEdit = nullptr;
    QCheckBox* RatingCheck = nullptr;
    QComboBox* RatingCombo1 = nullptr;
    QComboBox* RatingCombo2 = nullptr;
    QCheckBox* ReplayLengthCheck = nullptr;
    QComboBox* ReplayLengthCombo = nullptr;
    QTimeEdit* GameLengthEdit = nullptr;
    QCheckBox* PlayerCheck = nullptr;
    QLineEdit* PlayerNameEdit = nullptr;
    QComboBox* PlayerCombo = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

private:
    void BuildControls();
    void CheckClick(SearchCriterion criterion);
    QCheckBox* CheckOf(SearchCriterion criterion) const;
    // Puts values into the controls; the boxes and the enabled states are left alone.
    void ShowValues(const TSearchFormState& values);
    void ShowEnabled();
    void ReadValues(TSearchFormState& into) const;

    TSearchFormState state_;
    // The values last put into the controls: text shown but not edited goes back as the bytes
    // it came from, and an untouched length as the exact value it came from.
    TSearchFormState shown_;
    QTime shownLength_;
};

}  // namespace tallowin
