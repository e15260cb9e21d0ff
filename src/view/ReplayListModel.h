#pragma once

#include <QAbstractTableModel>

#include "catalogue/Catalogue.h"
#include "catalogue/ColumnLayout.h"

namespace tallowin {

// The catalogue's rows as a Qt model, without a copy of the data: every change of the rows
// reaches the views through the catalogue's notifications.
class ReplayListModel final : public QAbstractTableModel, private CatalogueListener {
    Q_OBJECT

public:
    explicit ReplayListModel(Catalogue& catalogue, QObject* parent = nullptr);
    ~ReplayListModel() override;

    Catalogue& catalogue() { return catalogue_; }
    const Catalogue& catalogue() const { return catalogue_; }
    const TReplayEntry& EntryAt(int row) const { return catalogue_.Entry(static_cast<std::size_t>(row)); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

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

    Catalogue& catalogue_;
};

}  // namespace tallowin
