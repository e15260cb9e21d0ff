/*
 * Gives each candidate file a new path by rendering the parsed template against its facts and
 * placing the result under either the file's own folder or one chosen base folder, then passes the
 * requests to the Plan action and shows the plan it returns. Refresh is the hub: every change of
 * template, placeholder, base folder or folder option reruns it. The preview model reads plan_
 * through a pointer, so each time plan_ is replaced the model must be reset with Show. When the
 * template uses {date or {time, replays are read on worker threads, and StartTimesRead stores the
 * start times and refreshes again. Apply and Undo call the caller's actions, then point each
 * candidate's From at where its file now is.
 */
#include "editing/RenameFilesForm.h"

#include <QAbstractTableModel>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentMap>

#include "desktop/Prompter.h"
#include "platform/LocalClock.h"
#include "replayfile/ReplayReader.h"
#include "view/QtText.h"

namespace tallowin {
namespace {

// The empty return covers values outside the listed enumerators.
QString StateText(const RenameItem& item) {
    switch (item.State) {
        case RenameState::Unchanged:
            return QStringLiteral("unchanged");
        case RenameState::Move:
            return QStringLiteral("will move");
        case RenameState::Conflict:
            return QStringLiteral("conflict: numbered");
        case RenameState::Exists:
            return QStringLiteral("exists already: numbered");
        case RenameState::Missing:
            return QStringLiteral("missing file: skipped");
        case RenameState::NotWritable:
            return QStringLiteral("not writable: skipped");
    }
    return {};
}

// Returns everything before the last slash, or "." for a bare name: "/x/y.rep" gives "/x" and
// "a.rep" gives ".". A file directly under the root gives an empty string, and Refresh's folder +
// "/" still rebuilds "/".
std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

}  // namespace

// The preview: a row per file, old path, new path and what happens to it. A model, since a
// batch may hold ten thousand files.
class RenamePreviewModel final : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    // The model keeps only the pointer, so the caller must call this after every reassignment of
    // the vector, because rowCount and data read it directly. The reset makes views drop their
    // cached rows.
    void Show(const std::vector<RenameItem>* plan, std::vector<bool> adjusted) {
        beginResetModel();
        plan_ = plan;
        adjusted_ = std::move(adjusted);
        endResetModel();
    }
    // Has no rows before the first Show, and no children under any row.
    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() || !plan_ ? 0 : static_cast<int>(plan_->size());
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : 3;
    }
    // Display and tooltip give the same text, so a path too long for its column can be read by
    // hovering. A valid index implies rowCount was non-zero, so plan_ is set.
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::ToolTipRole)) return {};
        const std::size_t row = static_cast<std::size_t>(index.row());
        const RenameItem& item = (*plan_)[row];
        switch (index.column()) {
            case 0:
                return ToQString(item.From);
            case 1:
                return ToQString(item.To);
            default: {
                QString state = StateText(item);
                // adjusted_ may be shorter than the plan (it is empty after a template error),
                // hence the bounds check. A missing file is skipped, so the note would not apply
                // to it.
                if (row < adjusted_.size() && adjusted_[row] && item.State != RenameState::Missing)
                    state += QStringLiteral(", characters replaced");
                return state;
            }
        }
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
        static const QString names[] = {QStringLiteral("File"), QStringLiteral("New path"),
                                        QStringLiteral("State")};
        // The vertical header is hidden, so only the three horizontal titles are needed.
        return section >= 0 && section < 3 ? names[section] : QVariant();
    }

private:
    // Not owned: it points at the form's plan_.
    const std::vector<RenameItem>* plan_ = nullptr;
    // Indexed by preview row. It is parallel to the requests built in Refresh.
    std::vector<bool> adjusted_;
};

// Fields are written in braces, "/" starts a folder, and a format after a colon shapes dates and
// times.
QStringList RenameFilesForm::DefaultTemplates() {
    return {QStringLiteral("{date:yyyy}/{matchup}/{date:yyyy-MM-dd HHmm} {players} {map}"),
            QStringLiteral("{date:yyyy-MM-dd} {matchup} {players} {map}"),
            QStringLiteral("{map}/{date:yyyy-MM-dd} {players}"),
            QStringLiteral("{type}/{matchup}/{original}")};
}

RenameFilesForm::RenameFilesForm(QWidget* parent, Prompter& prompter,
                                 std::vector<RenameCandidate> candidates,
                                 const QStringList& templates, Actions actions)
    : QDialog(parent),
      prompter_(prompter),
      candidates_(std::move(candidates)),
      actions_(std::move(actions)) {
    // OwnFolder is fixed once, here. Later Applies change From but not OwnFolder, so a second run
    // of the same template rebuilds the same paths.
    for (RenameCandidate& candidate : candidates_)
        if (candidate.OwnFolder.empty()) candidate.OwnFolder = FolderOf(candidate.From);
    setObjectName(QStringLiteral("RenameFilesForm"));
    setWindowTitle(QStringLiteral("Rename and sort files"));
    resize(900, 520);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    layout->addLayout(form);

    // The box is editable but typed text is never added as an item; TemplateText reads whatever is
    // typed.
    TemplateBox = new QComboBox(this);
    TemplateBox->setObjectName(QStringLiteral("TemplateBox"));
    TemplateBox->setEditable(true);
    TemplateBox->setInsertPolicy(QComboBox::NoInsert);
    // The user's own templates first, the last used on top; then the offered ones they lack.
    TemplateBox->addItems(templates);
    // Offered templates the user already has are not listed twice.
    for (const QString& offered : DefaultTemplates())
        if (!templates.contains(offered)) TemplateBox->addItem(offered);
    TemplateBox->setToolTip(
        QStringLiteral("Fields: {date} {time} {matchup} {map} {players} {winners} {losers} "
                       "{type} {length} {rating} {version} {original}; / makes folders; "
                       "{date:yyyy-MM-dd} and {time:HHmm} take a format"));
    form->addRow(QStringLiteral("&Template:"), TemplateBox);
    TemplateError = new QLabel(this);
    TemplateError->setObjectName(QStringLiteral("TemplateError"));
    TemplateError->setStyleSheet(QStringLiteral("color: #c00000"));
    form->addRow(QString(), TemplateError);

    auto* base = new QHBoxLayout;
    OwnFolderBtn = new QRadioButton(QStringLiteral("Each file's &own folder"), this);
    OneFolderBtn = new QRadioButton(QStringLiteral("&This folder:"), this);
    // The own-folder option is the default, so an empty base folder is no error until the user
    // picks "This folder".
    OwnFolderBtn->setChecked(true);
    BaseFolder = new QLineEdit(this);
    BaseFolder->setAccessibleName(QStringLiteral("Base folder"));
    BrowseBtn = new QToolButton(this);
    BrowseBtn->setText(QStringLiteral("..."));
    BrowseBtn->setAccessibleName(QStringLiteral("Choose the base folder"));
    base->addWidget(OwnFolderBtn);
    base->addWidget(OneFolderBtn);
    base->addWidget(BaseFolder, 1);
    base->addWidget(BrowseBtn);
    form->addRow(QStringLiteral("Base folder:"), base);

    // Text that a field with no value renders as.
    Placeholder = new QLineEdit(QStringLiteral("unknown"), this);
    Placeholder->setObjectName(QStringLiteral("Placeholder"));
    form->addRow(QStringLiteral("For a field with no &value:"), Placeholder);

    Preview = new QTableView(this);
    Preview->setObjectName(QStringLiteral("Preview"));
    Preview->setAccessibleName(QStringLiteral("Preview"));
    model_ = new RenamePreviewModel(this);
    Preview->setModel(model_);
    Preview->verticalHeader()->hide();
    Preview->setSelectionBehavior(QAbstractItemView::SelectRows);
    Preview->setWordWrap(false);
    Preview->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    Preview->horizontalHeader()->setStretchLastSection(true);
    Preview->setColumnWidth(0, 330);
    Preview->setColumnWidth(1, 330);
    layout->addWidget(Preview, 1);
    Summary = new QLabel(this);
    Summary->setObjectName(QStringLiteral("Summary"));
    layout->addWidget(Summary);

    auto* buttons = new QDialogButtonBox(this);
    ApplyBtn = buttons->addButton(QStringLiteral("&Apply"), QDialogButtonBox::ApplyRole);
    UndoBtn = buttons->addButton(QStringLiteral("&Undo"), QDialogButtonBox::ActionRole);
    // Undo stays off until an Apply has happened.
    UndoBtn->setEnabled(false);
    buttons->addButton(QDialogButtonBox::Close);
    layout->addWidget(buttons);
    // Close emits rejected, which closes the dialog.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(ApplyBtn, &QPushButton::clicked, this, &RenameFilesForm::ApplyBtnClick);
    connect(UndoBtn, &QPushButton::clicked, this, &RenameFilesForm::UndoBtnClick);
    connect(BrowseBtn, &QToolButton::clicked, this, &RenameFilesForm::BrowseBtnClick);
    connect(TemplateBox, &QComboBox::currentTextChanged, this, &RenameFilesForm::Refresh);
    connect(Placeholder, &QLineEdit::textChanged, this, &RenameFilesForm::Refresh);
    // Typing a base folder switches to the one-folder option. Clearing it does not switch back.
    connect(BaseFolder, &QLineEdit::textChanged, this, [this] {
        if (!BaseFolder->text().isEmpty()) OneFolderBtn->setChecked(true);
        Refresh();
    });
    // The two radio buttons are auto-exclusive, so checking either one toggles OwnFolderBtn. One
    // connection therefore sees every change.
    connect(OwnFolderBtn, &QRadioButton::toggled, this, &RenameFilesForm::Refresh);
    // Fills the preview once before the dialog is shown.
    Refresh();
}

// The connections are dropped first, so StartTimesRead cannot run on a half-destroyed form.
// Waiting makes sure no worker is still running when the members go away.
RenameFilesForm::~RenameFilesForm() {
    reader_.disconnect(this);
    reader_.cancel();
    reader_.waitForFinished();
}

// Refresh calls this on every change, so a read already running is left alone. reading_ records
// which candidate each path belongs to, because mapped results come back in input order.
void RenameFilesForm::ReadStartTimes() {
    if (reader_.isRunning()) return;
    reading_.clear();
    QList<std::string> paths;
    for (std::size_t i = 0; i < candidates_.size(); ++i) {
        // Candidates read before (even those where no time was found) are not read again.
        if (candidates_[i].StartRead) continue;
        reading_.push_back(i);
        paths.push_back(candidates_[i].From);
    }
    if (paths.isEmpty()) return;
    // Each run adds this progress connection once; StartTimesRead removes it with
    // reader_.disconnect.
    connect(&reader_, &QFutureWatcherBase::progressValueChanged, this, [this](int done) {
        Summary->setText(QStringLiteral("Reading the games' start times: %1 of %2")
                             .arg(done)
                             .arg(reading_.size()));
    });
    connect(&reader_, &QFutureWatcherBase::finished, this, &RenameFilesForm::StartTimesRead,
            Qt::UniqueConnection);
    reader_.setFuture(QtConcurrent::mapped(paths, [](const std::string& path) {
        try {
            // A start time of zero counts as unknown, so that file keeps the Start it had.
            const std::uint32_t start = replay::ReadReplayFile(path).StartTime;
            return start ? std::optional<double>(platform::LocalDateTime(start)) : std::nullopt;
        } catch (...) {
            return std::optional<double>();  // no replay, or none that tells: the file's date
        }
    }));
}

// Disconnecting first removes the progress lambda added for this run, so the next run does not
// update the label twice.
void RenameFilesForm::StartTimesRead() {
    reader_.disconnect(this);
    // Cancelling happens only in the destructor.
    if (reader_.isCanceled()) return;
    for (std::size_t k = 0; k < reading_.size(); ++k) {
        RenameCandidate& candidate = candidates_[reading_[k]];
        // Marked read even when no time was found, so a failing replay is not read on every
        // refresh.
        candidate.StartRead = true;
        if (const std::optional<double> start = reader_.resultAt(static_cast<int>(k)))
            candidate.Facts.Start = *start;
    }
    reading_.clear();
    Refresh();
}

QString RenameFilesForm::TemplateText() const { return TemplateBox->currentText(); }

// Trailing slashes are trimmed but a lone "/" is kept: "/data/" becomes "/data".
void RenameFilesForm::Refresh() {
    RenameTemplate::Error error;
    const std::string text = FromQString(TemplateText());
    const RenameTemplate parsed = RenameTemplate::Parse(text, error);
    const bool oneFolder = OneFolderBtn->isChecked();
    std::string base = FromQString(BaseFolder->text());
    while (base.size() > 1 && base.ends_with('/')) base.pop_back();
    if (!parsed.Valid() || (oneFolder && base.empty())) {
        TemplateError->setText(
            !parsed.Valid() ? QStringLiteral("%1 (at character %2)")
                                  .arg(QString::fromStdString(error.Reason))
                                  .arg(QString::fromUtf8(text.substr(0, error.Position)).size() + 1)
                            : QStringLiteral("Choose the base folder."));
        // An invalid template or a missing base folder leaves an empty plan and no Apply.
        plan_.clear();
        model_->Show(&plan_, {});
        Summary->clear();
        ApplyBtn->setEnabled(false);
        return;
    }
    TemplateError->clear();
    // A plain substring test; any template text containing "{date" or "{time" starts the read.
    const bool needsStart =
        text.find("{date") != std::string::npos || text.find("{time") != std::string::npos;
    if (needsStart) ReadStartTimes();
    const std::string placeholder = FromQString(Placeholder->text());
    std::vector<RenameRequest> requests;
    std::vector<bool> adjusted;
    requests.reserve(candidates_.size());
    for (const RenameCandidate& candidate : candidates_) {
        const RenameTemplate::Rendered rendered = parsed.Render(candidate.Facts, placeholder);
        requests.push_back({candidate.Row, candidate.From,
                            (oneFolder ? base : candidate.OwnFolder) + "/" + rendered.Path});
        adjusted.push_back(rendered.Adjusted);
    }
    plan_ = actions_.Plan(requests);
    model_->Show(&plan_, std::move(adjusted));
    // A row whose SameFileAs is set and that does not move counts in none of the three numbers.
    // The totals can therefore add up to fewer than the rows.
    std::size_t moving = 0, unchanged = 0, skipped = 0;
    for (const RenameItem& item : plan_) {
        if (item.Moves())
            ++moving;
        else if (item.State == RenameState::Missing || item.State == RenameState::NotWritable)
            ++skipped;
        else if (!item.SameFileAs)
            ++unchanged;
    }
    Summary->setText(QStringLiteral("%1 to move, %2 unchanged, %3 skipped")
                         .arg(moving)
                         .arg(unchanged)
                         .arg(skipped));
    // Nothing moves on the files' dates while the games' own start times are on their way.
    const bool waiting = needsStart && reader_.isRunning();
    // While start times are still being read, the plan rests on the files' dates, so this text
    // replaces the counts and Apply stays off.
    if (waiting) Summary->setText(QStringLiteral("Reading the games' start times..."));
    ApplyBtn->setEnabled(moving > 0 && !waiting);
}

void RenameFilesForm::ApplyBtnClick() {
    // A copy, because the loop below reads the applied plan while Refresh replaces plan_.
    const std::vector<RenameItem> plan = plan_;
    const QString said = actions_.Apply(plan);
    before_.clear();
    // Candidate i pairs with plan row i because Refresh builds requests in candidate order.
    for (std::size_t i = 0; i < candidates_.size() && i < plan.size(); ++i) {
        before_.push_back(candidates_[i].From);
        // What moved is previewed from where it is now.
        const RenameItem& item = plan[i];
        // A row that names the same file as another row follows that row's outcome.
        const RenameItem& mover = item.SameFileAs ? plan[*item.SameFileAs] : item;
        // From is changed only when the target now exists and the source does not, so a move that
        // did not happen keeps the old path.
        if (mover.Moves() && QFileInfo::exists(ToQString(mover.To)) &&
            !QFileInfo::exists(ToQString(mover.From)))
            candidates_[i].From = mover.To;
    }
    UndoBtn->setEnabled(true);
    // Refresh writes its counts first; the action's own message then replaces them.
    Refresh();
    Summary->setText(said);
}

// Restores every path recorded before the last Apply. Undo is then switched off, so only one batch
// can be undone.
void RenameFilesForm::UndoBtnClick() {
    const QString said = actions_.Undo();
    for (std::size_t i = 0; i < candidates_.size() && i < before_.size(); ++i)
        candidates_[i].From = before_[i];
    UndoBtn->setEnabled(false);
    Refresh();
    Summary->setText(said);
}

// Starts at the current text. A cancelled choice changes nothing; setting the text also runs the
// textChanged handler and so Refresh.
void RenameFilesForm::BrowseBtnClick() {
    if (const auto folder =
            prompter_.ExistingFolder(this, QStringLiteral("Base folder"), BaseFolder->text())) {
        BaseFolder->setText(*folder);
        OneFolderBtn->setChecked(true);
    }
}

}  // namespace tallowin
