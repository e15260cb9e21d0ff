#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <string_view>

#include "catalogue/Catalogue.h"
#include "catalogue/ColumnLayout.h"
#include "view/TextCodec.h"

namespace tallowin {

// The catalogue's rows as a Qt model, without a copy of the data: every change of the rows
// reaches the views through the catalogue's notifications.
//
// Views and delegates reach an entry only through index.data(role), so proxy models may stand
// between them and this model. Each column's shown text comes from DisplayText alone: the
// drawing, screen readers (AccessibleTextRole) and filters all read the same text, decoded by
// the codec's cache once per row rather than once per paint.
class ReplayListModel final : public QAbstractTableModel, private CatalogueListener {
    Q_OBJECT

public:
    enum Role : int {
        // const TReplayEntry*: the row's entry, for what the delegate draws beyond texts (race
        // pictures, the rating bar). Valid until the catalogue next changes.
        EntryRole = Qt::UserRole,
        // int: the picture the list draws in front of the cell's content, -1 for none.
        PictureRole,
        // QStringList: the names of a team column's players in slot order, as drawn.
        PlayerNamesRole,
    };

    // Reads the catalogue of `texts` through it (see TextCodec); `texts` must outlive the model.
    explicit ReplayListModel(TextCodec& texts, QObject* parent = nullptr);
    // Texts that are not UTF-8 read as Western 1252.
    explicit ReplayListModel(Catalogue& catalogue, QObject* parent = nullptr);
    ~ReplayListModel() override;

    Catalogue& catalogue() { return catalogue_; }
    const Catalogue& catalogue() const { return catalogue_; }
    const TReplayEntry& EntryAt(int row) const { return catalogue_.Entry(static_cast<std::size_t>(row)); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    // Every row has the same flags: a flat list of selectable rows.
    static constexpr Qt::ItemFlags kRowFlags =
        Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // The text a cell shows: one line for Filename, Date, Size, Type, Length and Platform (its
    // version), the wrapped Map and Comments, the rating's number, the players' names of a
    // team joined by commas.
    QString DisplayText(int row, int column) const;
    // What a screen reader says for a cell: the shown text, with the races of the players,
    // the platform's name and the rating's caption that the pictures and the bar stand for.
    QString AccessibleText(int row, int column) const;

    // The header's captions and the hints it keeps without showing them.
    static QString ColumnCaption(int column);
    static QString ColumnHint(int column);

private:
    void RowsAboutToBeInserted(std::size_t first, std::size_t last) override;
    void RowsInserted() override;
    void RowsAboutToBeRemoved(std::size_t first, std::size_t last) override;
    void RowsRemoved() override;
    void AboutToReorder() override;
    void Reordered(const std::vector<std::size_t>& newOrder) override;
    void AboutToReset() override;
    void Reset() override;
    void EntryChanged(std::optional<std::size_t> position) override;

    QStringList PlayerNames(int row, int column) const;

    std::unique_ptr<TextCodec> ownTexts_;  // only when made on a bare catalogue
    TextCodec& texts_;
    Catalogue& catalogue_;
};

}  // namespace tallowin

Q_DECLARE_METATYPE(const tallowin::TReplayEntry*)
