#pragma once

#include <QObject>
#include <array>
#include <cstddef>
#include <vector>

#include "catalogue/ReplayEntry.h"

class QWidget;

namespace tallowin {

class TAddReplayForm;

// The several-entries use of the Add Replay dialog ("Multiple Replay Properties"). Of the five
// fields it offers, each shows the entries' value when they all agree and stays blank with a
// hint otherwise; a field the user changes turns bold and is named on the line below them, and
// only those fields are written, so the fields left alone keep each entry's own value.
class SeveralEntriesEdit final : public QObject {
    Q_OBJECT

public:
    // The fields this use may write; a flag each.
    enum Field : unsigned {
        kMapField = 1,
        kPlatformField = 2,
        kVersionField = 4,
        kRatingField = 8,
        kCommentsField = 16,
    };

    // Shows the entries' values in `form`, whose several-entries layout is set, and from then
    // on follows the user's changes. A child of `form`.
    SeveralEntriesEdit(TAddReplayForm& form, const std::vector<const TReplayEntry*>& entries);

    // Field flags of the fields the user changed.
    unsigned Changed() const { return changed_; }
    // Writes the fields the user changed into `entry`, and nothing else.
    void Read(TReplayEntry& entry) const;

private:
    struct FieldControl {
        Field field;
        const char* name;
        QWidget* control;
    };
    std::array<FieldControl, 5> FieldControls() const;
    void ShowCommonValues(const std::vector<const TReplayEntry*>& entries);
    void MarkChanged(Field field);
    void ShowChangedFields();

    TAddReplayForm& form_;
    std::size_t count_ = 0;
    unsigned changed_ = 0;
};

}  // namespace tallowin
