/*
 * Implements TextCodec. A converter from platform::OpenCodePage decodes and encodes single texts.
 * With a catalogue, a DecodedTexts cache and an IdleDecoding timer also keep the rows decoded.
 * SetCodePage hands the new converter to the cache before the old one is destroyed, then tells the
 * catalogue that every row changed. IdleDecoding listens to the catalogue and restarts its
 * zero-interval timer after inserts, resets and whole-catalogue changes; each timeout decodes rows
 * until about a millisecond has passed or nothing is left.
 */
#include "view/TextCodec.h"

#include <QElapsedTimer>
#include <QTimer>

#include "catalogue/CodePageSettings.h"
#include "platform/CodePages.h"

namespace tallowin {

class TextCodec::IdleDecoding final : public CatalogueListener {
public:
    IdleDecoding(Catalogue& catalogue, DecodedTexts& rows) : catalogue_(catalogue), rows_(rows) {
        // Each slice takes about a millisecond, whatever the code page costs, so the window
        // stays responsive throughout (the filter prepares its records in slices of its own,
        // and a turn of the event loop may run both, twice).
        timer_.setInterval(0);
        // Each timeout decodes batches of kRowsBetweenClocks rows and reads the clock only between
        // batches. A DecodeAhead that returns false stops the timer, which then waits for a
        // listener call to start it again.
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QElapsedTimer clock;
            clock.start();
            do {
                if (!rows_.DecodeAhead(kRowsBetweenClocks)) {
                    timer_.stop();
                    return;
                }
            } while (clock.nsecsElapsed() < kSliceNanoseconds);
        });
        // The destructor removes the listener through this reference, so the catalogue must
        // outlive this object.
        catalogue_.AddListener(this);
        Start();
    }
    ~IdleDecoding() override { catalogue_.RemoveListener(this); }
    IdleDecoding(const IdleDecoding&) = delete;
    IdleDecoding& operator=(const IdleDecoding&) = delete;

    void Start() {
        // An active timer is not started again. While idle decoding is off, no catalogue event
        // restarts it until SetOn(true).
        if (on_ && !timer_.isActive()) timer_.start();
    }
    void SetOn(bool on) {
        on_ = on;
        if (on)
            Start();
        else
            timer_.stop();
    }
    bool Active() const { return timer_.isActive(); }

    void RowsAboutToBeInserted(std::size_t, std::size_t) override {}
    void RowsInserted() override { Start(); }
    void RowsAboutToBeRemoved(std::size_t, std::size_t) override {}
    void RowsRemoved() override {}
    void AboutToReorder() override {}
    void Reordered(const std::vector<std::size_t>&) override {}
    void AboutToReset() override {}
    void Reset() override { Start(); }
    // Only a change without a position restarts decoding; a single entry's change does not.
    void EntryChanged(std::optional<std::size_t> position) override {
        if (!position) Start();
    }

private:
    // The clock is read once per 128 rows, so a slice can run past 1 ms by up to one batch.
    static constexpr std::size_t kRowsBetweenClocks = 128;
    static constexpr qint64 kSliceNanoseconds = 1'000'000;
    Catalogue& catalogue_;
    DecodedTexts& rows_;
    QTimer timer_;
    bool on_ = true;
};

// Without a catalogue, rows_ and idle_ stay null. Rows() and Texts() must not be called then,
// while SetIdleDecoding and DecodingWhileIdle check for null.
TextCodec::TextCodec(CodePageNumber codePage) : converter_(platform::OpenCodePage(codePage)) {}

// These initialisers depend on declaration order: rows_ uses *converter_ and idle_ uses *rows_, so
// each must be declared after what it uses.
TextCodec::TextCodec(Catalogue& catalogue, CodePageNumber codePage)
    : catalogue_(&catalogue),
      converter_(platform::OpenCodePage(codePage)),
      rows_(std::make_unique<DecodedTexts>(catalogue, *converter_)),
      idle_(std::make_unique<IdleDecoding>(catalogue, *rows_)) {}

// Members are destroyed in reverse order, so idle_ removes its listener before rows_ and
// converter_ go.
TextCodec::~TextCodec() = default;

void TextCodec::SetCodePage(CodePageNumber number) {
    // Asking again for the current page does nothing, not even a notification.
    if (number == CodePage()) return;
    std::unique_ptr<CodePageConverter> next = platform::OpenCodePage(number);
    // The cache lets go of the old converter before it goes.
    if (rows_) rows_->SetConverter(*next);
    // The old converter is destroyed only here, after the cache already refers to the new one.
    converter_ = std::move(next);
    if (catalogue_) catalogue_->NotifyAllChanged();  // which also starts decoding ahead
}

void TextCodec::SetIdleDecoding(bool on) {
    if (idle_) idle_->SetOn(on);
}

bool TextCodec::DecodingWhileIdle() const { return idle_ && idle_->Active(); }

std::string TextCodec::Decode(std::string_view bytes) { return DisplayText(bytes, *converter_); }

QString TextCodec::Shown(std::string_view bytes) {
    const std::string text = Decode(bytes);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string TextCodec::Edited(const QString& text, std::string_view original) {
    const QByteArray utf8 = text.toUtf8();
    EditedText edited = BytesForEditedText(
        std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())), original,
        writeInCodePage_, *converter_);
    // The flag stays set across calls until TakeNotInCodePage clears it, so several fields of one
    // edit are reported once.
    notInCodePage_ = notInCodePage_ || edited.NotInCodePage;
    return std::move(edited.Bytes);
}

QString CodePageCaption(CodePageNumber number) {
    const CodePageInfo* info = FindCodePage(number);
    const QString name =
        info ? QString::fromLatin1(info->Name.data(), static_cast<qsizetype>(info->Name.size()))
             : QStringLiteral("Code page");
    // Example: 949 with a known entry named Korean gives "Korean (949)"; an unknown 12345 gives
    // "Code page (12345)".
    return QStringLiteral("%1 (%2)").arg(name).arg(number);
}

}  // namespace tallowin
