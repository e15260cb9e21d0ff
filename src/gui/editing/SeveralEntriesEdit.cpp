/*
 * Fills the shared form with the value common to all entries for each of five fields. It then
 * records the fields the user edits as bits of a mask, and on reading writes back only those
 * fields. FieldControls ties each flag to its name and widget; both the bolding and the summary
 * line walk that table.
 */
#include "editing/SeveralEntriesEdit.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStringList>
#include <QToolButton>
#include <optional>
#include <string>
#include <type_traits>

#include "editing/AddReplayForm.h"
#include "view/QtText.h"
#include "view/TextCodec.h"

namespace tallowin {
namespace {

// Shown as placeholder text in a field whose entries disagree.
constexpr const char* kSeveralValues = "(several values)";

// The value all the entries share, or nothing when they differ or there are none.
template <typename Get, typename Value = std::invoke_result_t<Get, const TReplayEntry&>>
std::optional<Value> Common(const std::vector<const TReplayEntry*>& entries, Get get) {
    if (entries.empty()) return std::nullopt;
    const auto first = get(*entries.front());
    // The first entry is compared with itself too; maps "A", "A", "B" give nothing, while "A", "A"
    // give "A".
    for (const TReplayEntry* entry : entries)
        if (!(get(*entry) == first)) return std::nullopt;
    return first;
}

}  // namespace

SeveralEntriesEdit::SeveralEntriesEdit(TAddReplayForm& form,
                                       const std::vector<const TReplayEntry*>& entries)
    : QObject(&form), form_(form), count_(entries.size()) {
    // Runs before the signals below are connected, so the form's own setText calls mark no field.
    ShowCommonValues(entries);
    form_.ChangedFieldsLabel->show();
    ShowChangedFields();
    // Connected once the values are shown, so that only the user's changes count.
    connect(form_.MapNameEdit, &QComboBox::editTextChanged, this,
            [this] { MarkChanged(kMapField); });
    connect(form_.SCPlatFormCombo1, &QComboBox::currentIndexChanged, this,
            [this] { MarkChanged(kPlatformField); });
    connect(form_.SCPlatFormCombo2, &QComboBox::editTextChanged, this,
            [this] { MarkChanged(kVersionField); });
    connect(form_.RatingMenu, &QMenu::triggered, this, [this] { MarkChanged(kRatingField); });
    connect(form_.CommentsEdit, &QLineEdit::textChanged, this,
            [this] { MarkChanged(kCommentsField); });
}

void SeveralEntriesEdit::ShowCommonValues(const std::vector<const TReplayEntry*>& entries) {
    const QString several = QString::fromLatin1(kSeveralValues);
    TextCodec& codec = *form_.codec_;
    TReplayEntry& shown = form_.shown_;
    // Bytes as the entries hold them, so a value shown and left alone keeps them.
    const auto map = Common(entries, [](const TReplayEntry& e) { return e.Map; });
    // When the maps differ, the shown map is empty and the edit stays blank, with the hint
    // showing.
    shown.Map = map.value_or(std::string());
    form_.MapNameEdit->setEditText(codec.Shown(shown.Map));
    if (!map) form_.MapNameEdit->lineEdit()->setPlaceholderText(several);

    const auto broodwar =
        Common(entries, [](const TReplayEntry& e) { return e.Platform.Broodwar; });
    // Index 1 is Brood War and 0 is the other platform; -1 clears the selection so the placeholder
    // can show when the entries disagree.
    form_.SCPlatFormCombo1->setCurrentIndex(broodwar ? (*broodwar ? 1 : 0) : -1);
    if (!broodwar) form_.SCPlatFormCombo1->setPlaceholderText(several);

    const auto version = Common(entries, [](const TReplayEntry& e) { return e.Platform.Version; });
    shown.Platform.Version = version.value_or(std::string());
    form_.SCPlatFormCombo2->setEditText(codec.Shown(shown.Platform.Version));
    if (!version) form_.SCPlatFormCombo2->lineEdit()->setPlaceholderText(several);

    // Differing ratings only relabel the button; ShowRating is not called, so no rating is picked.
    if (const auto rating = Common(entries, [](const TReplayEntry& e) { return e.Rating; })) {
        form_.ShowRating(*rating);
    } else {
        form_.RatingBtn->setText(QStringLiteral("Rating: ") + several);
    }

    const auto comments = Common(entries, [](const TReplayEntry& e) { return e.Comments; });
    shown.Comments = comments.value_or(std::string());
    form_.CommentsEdit->setText(codec.Shown(shown.Comments));
    if (!comments) form_.CommentsEdit->setPlaceholderText(several);
}

// The order of this table sets the order of the names on the summary line.
std::array<SeveralEntriesEdit::FieldControl, 5> SeveralEntriesEdit::FieldControls() const {
    return {{{kMapField, "map", form_.MapNameEdit},
             {kPlatformField, "platform", form_.SCPlatFormCombo1},
             {kVersionField, "version", form_.SCPlatFormCombo2},
             {kRatingField, "rating", form_.RatingBtn},
             {kCommentsField, "comments", form_.CommentsEdit}}};
}

void SeveralEntriesEdit::MarkChanged(Field field) {
    // Bits are only ever added: a field changed and then set back to its old text is still written
    // to every entry.
    changed_ |= field;
    // Only the control of the changed field is bolded; this repeats on each signal of that
    // control.
    for (const FieldControl& shared : FieldControls()) {
        if (shared.field != field) continue;
        QFont bold = shared.control->font();
        bold.setBold(true);
        shared.control->setFont(bold);
    }
    ShowChangedFields();
}

void SeveralEntriesEdit::ShowChangedFields() {
    QLabel& label = *form_.ChangedFieldsLabel;
    // With no entries there is nothing to count, so the label says OK changes nothing.
    if (count_ == 0) {
        label.setText(QStringLiteral("No entry is selected: OK changes nothing."));
        return;
    }
    const QString entries = CountText(count_, "entry", "entries");
    QStringList names;
    for (const FieldControl& shared : FieldControls())
        if (changed_ & shared.field) names << QString::fromLatin1(shared.name);
    // Changing the map and then the rating lists "map, rating", in table order rather than the
    // order of editing.
    label.setText(
        names.isEmpty()
            ? QStringLiteral("A field you change is written to all %1; the others keep their own.")
                  .arg(entries)
            : QStringLiteral("Written to all %1 (in bold): %2.").arg(entries, names.join(", ")));
}

void SeveralEntriesEdit::Read(TReplayEntry& entry) const {
    TextCodec& codec = *form_.codec_;
    const TReplayEntry& shown = form_.shown_;
    if (changed_ & kMapField) entry.Map = form_.MapBytes();
    // Any index other than 0 counts as Brood War.
    if (changed_ & kPlatformField)
        entry.Platform.Broodwar = form_.SCPlatFormCombo1->currentIndex() != 0;
    if (changed_ & kVersionField)
        entry.Platform.Version =
            codec.Edited(form_.SCPlatFormCombo2->currentText(), shown.Platform.Version);
    if (changed_ & kRatingField) entry.Rating = form_.Rating();
    if (changed_ & kCommentsField)
        entry.Comments = codec.Edited(form_.CommentsEdit->text(), shown.Comments);
}

}  // namespace tallowin
