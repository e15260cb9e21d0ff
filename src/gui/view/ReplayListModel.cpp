/*
 * Shows the catalogue's entries as a flat table without copying them: data() picks by role between
 * DisplayText, AccessibleText, PlayerNames, the entry pointer and the cell's picture, and every
 * text comes from the codec's cache as UTF-8. As a catalogue listener, the model turns each pair
 * of notifications into Qt's matching begin and end calls, so rows, selection and the current
 * index follow inserts, removals, reorders and resets. It registers as a listener when built and
 * unregisters when destroyed.
 */
#include "view/ReplayListModel.h"

#include <array>

#include "view/CellLayout.h"

namespace tallowin {
namespace {

// The cache holds UTF-8 only.
QString Utf8(std::string_view text) {
    // The length is passed along with the data, so the view needs no terminating null.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

ReplayListModel::ReplayListModel(TextCodec& texts, QObject* parent)
    : QAbstractTableModel(parent), texts_(texts), catalogue_(*texts.catalogue()) {
    catalogue_.AddListener(this);
}

ReplayListModel::ReplayListModel(Catalogue& catalogue, QObject* parent)
    : QAbstractTableModel(parent),
      ownTexts_(std::make_unique<TextCodec>(catalogue, kWesternCodePage)),
      texts_(*ownTexts_),
      catalogue_(catalogue) {
    catalogue_.AddListener(this);
}

// Unregistering stops the catalogue from calling back into a destroyed model.
ReplayListModel::~ReplayListModel() { catalogue_.RemoveListener(this); }

int ReplayListModel::rowCount(const QModelIndex& parent) const {
    // Only the invisible root has rows, so views see no children under any row.
    return parent.isValid() ? 0 : static_cast<int>(catalogue_.size());
}

int ReplayListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant ReplayListModel::data(const QModelIndex& index, int role) const {
    // An index past the current rows or columns yields an empty QVariant rather than reaching
    // EntryAt.
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= kColumnCount) return {};
    const int row = index.row();
    const TReplayEntry& entry = EntryAt(row);
    const int column = index.column();
    switch (role) {
        case Qt::DisplayRole:
            return DisplayText(row, column);
        case Qt::ToolTipRole:
        case Qt::AccessibleTextRole:
            return AccessibleText(row, column);
        case EntryRole:
            // This points into the catalogue's own storage and holds no copy of the entry.
            return QVariant::fromValue(&entry);
        case PictureRole:
            return CellImageIndex(entry, column);
        case PlayerNamesRole:
            if (column != kColVictory && column != kColDefeat) return {};
            return PlayerNames(row, column);
        default:
            return {};
    }
}

QStringList ReplayListModel::PlayerNames(int row, int column) const {
    const EntryTexts texts = texts_.Texts(static_cast<std::size_t>(row));
    const auto& team = column == kColVictory ? texts.Winners : texts.Losers;
    QStringList names;
    // The count comes from the game type's player row offsets, not from the team's size. A type
    // with two offsets gives the first two slots, and any slots after them are left out.
    const std::size_t shown = PlayerRowOffsets(EntryAt(row).GameType).size();
    names.reserve(static_cast<qsizetype>(shown));
    for (std::size_t slot = 0; slot < shown; ++slot) names.append(Utf8(team[slot]));
    return names;
}

QString ReplayListModel::DisplayText(int row, int column) const {
    const TReplayEntry& entry = EntryAt(row);
    switch (column) {
        case kColFilename:
            return Utf8(texts_.Texts(static_cast<std::size_t>(row)).FileName);
        case kColPlatform:
            return Utf8(texts_.Texts(static_cast<std::size_t>(row)).Version);
        case kColMap:
            return Utf8(texts_.Texts(static_cast<std::size_t>(row)).Map);
        case kColComments:
            return Utf8(texts_.Texts(static_cast<std::size_t>(row)).Comments);
        case kColVictory:
        case kColDefeat:
            return PlayerNames(row, column).join(QStringLiteral(", "));
        case kColRating:
            return QString::number(entry.Rating);
        default:
            // Dates, sizes, types and lengths are digits and separators the program makes.
            return QString::fromStdString(CellText(entry, column));
    }
}

QString ReplayListModel::AccessibleText(int row, int column) const {
    const TReplayEntry& entry = EntryAt(row);
    switch (column) {
        case kColVictory:
        case kColDefeat: {
            const QStringList names = PlayerNames(row, column);
            const auto& team = column == kColVictory ? entry.Winners : entry.Losers;
            QStringList players;
            for (qsizetype slot = 0; slot < names.size(); ++slot) {
                // Slots line up with the names, so each name is paired with the race of the same
                // slot.
                const std::uint8_t race = team[static_cast<std::size_t>(slot)].Race;
                // A race byte past the end of kRaceNames leaves the name without a parenthesised
                // race.
                players.append(race < kRaceNames.size()
                                   ? names[slot] + QStringLiteral(" (") +
                                         QString::fromLatin1(kRaceNames[race]) + QLatin1Char(')')
                                   : names[slot]);
            }
            return players.join(QStringLiteral(", "));
        }
        case kColPlatform: {
            const QString platform =
                QString::fromLatin1(kPlatformItems[entry.Platform.Broodwar ? 1 : 0]);
            const QString version = DisplayText(row, column);
            // An empty version gives the platform's name alone, with no trailing space.
            return version.isEmpty() ? platform : platform + QLatin1Char(' ') + version;
        }
        case kColRating:
            // A rating of -1, or one past the captions, is read out as its number, the same as the
            // shown text.
            if (entry.Rating >= 0 && static_cast<std::size_t>(entry.Rating) < kRatingCaptions.size())
                return QString::fromLatin1(kRatingCaptions[static_cast<std::size_t>(entry.Rating)]);
            return DisplayText(row, column);
        default:
            return DisplayText(row, column);
    }
}

QVariant ReplayListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Vertical headers and sections outside the columns have no data, so rows show no numbers.
    if (orientation != Qt::Horizontal || section < 0 || section >= kColumnCount) return {};
    if (role == Qt::DisplayRole) return ColumnCaption(section);
    return {};
}

Qt::ItemFlags ReplayListModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    return kRowFlags;
}

QString ReplayListModel::ColumnCaption(int column) {
    const std::string_view caption = kColumns[static_cast<std::size_t>(column)].Caption;
    return QString::fromLatin1(caption.data(), static_cast<qsizetype>(caption.size()));
}

QString ReplayListModel::ColumnHint(int column) {
    const std::string_view hint = kColumns[static_cast<std::size_t>(column)].Hint;
    return QString::fromLatin1(hint.data(), static_cast<qsizetype>(hint.size()));
}

void ReplayListModel::RowsAboutToBeInserted(std::size_t first, std::size_t last) {
    // The range first..last is inclusive, and rowCount must not change until RowsInserted ends the
    // pair.
    beginInsertRows({}, static_cast<int>(first), static_cast<int>(last));
}

void ReplayListModel::RowsInserted() { endInsertRows(); }

void ReplayListModel::RowsAboutToBeRemoved(std::size_t first, std::size_t last) {
    beginRemoveRows({}, static_cast<int>(first), static_cast<int>(last));
}

void ReplayListModel::RowsRemoved() { endRemoveRows(); }

void ReplayListModel::AboutToReorder() { emit layoutAboutToBeChanged(); }

// newOrder names, for each new position, the row that was there before. Its inverse is needed to
// move the persistent indexes. For example, {2,0,1} gives newRowOfOld {1,2,0}, so old row 0 moves
// to row 1.
void ReplayListModel::Reordered(const std::vector<std::size_t>& newOrder) {
    // Selection and the current row are persistent indexes: move them with their rows.
    std::vector<int> newRowOfOld(newOrder.size());
    for (std::size_t i = 0; i < newOrder.size(); ++i) newRowOfOld[newOrder[i]] = static_cast<int>(i);
    const QModelIndexList from = persistentIndexList();
    QModelIndexList to;
    to.reserve(from.size());
    for (const QModelIndex& index : from) {
        // Indexes that are invalid or beyond the old rows become invalid, which drops them from
        // the selection.
        to.append(index.isValid() && static_cast<std::size_t>(index.row()) < newRowOfOld.size()
                      ? this->index(newRowOfOld[static_cast<std::size_t>(index.row())], index.column())
                      : QModelIndex());
    }
    changePersistentIndexList(from, to);
    // This must follow changePersistentIndexList, so views repaint with indexes that already point
    // at the moved rows.
    emit layoutChanged();
}

void ReplayListModel::AboutToReset() { beginResetModel(); }

void ReplayListModel::Reset() { endResetModel(); }

void ReplayListModel::EntryChanged(std::optional<std::size_t> position) {
    // With no rows, index() would give invalid corners, so nothing is reported.
    if (catalogue_.empty()) return;
    // nullopt stands for every entry, so the whole table from row 0 to the last row is reported
    // changed.
    const int first = position ? static_cast<int>(*position) : 0;
    const int last = position ? first : rowCount() - 1;
    emit dataChanged(index(first, 0), index(last, kColumnCount - 1));
}

}  // namespace tallowin
