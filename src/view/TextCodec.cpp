/*
 * Decodes catalogue texts through a code-page converter for display, and turns edited display text
 * back into bytes. When built with a catalogue, it also owns a DecodedTexts cache that uses the
 * same converter. SetCodePage moves that cache to a newly opened converter before the old one is
 * released, then tells the catalogue that every row changed.
 */
#include "view/TextCodec.h"

#include "catalogue/CodePageSettings.h"
#include "platform/CodePages.h"

namespace tallowin {

// Without a catalogue there is no cache, and SetCodePage notifies nobody.
TextCodec::TextCodec(CodePageNumber codePage) : converter_(platform::OpenCodePage(codePage)) {}

TextCodec::TextCodec(Catalogue& catalogue, CodePageNumber codePage)
    : catalogue_(&catalogue),
      converter_(platform::OpenCodePage(codePage)),
      rows_(std::make_unique<DecodedTexts>(catalogue, *converter_)) {}

TextCodec::~TextCodec() = default;

void TextCodec::SetCodePage(CodePageNumber number) {
    // The same page as now reopens nothing and notifies no rows.
    if (number == CodePage()) return;
    std::unique_ptr<CodePageConverter> next = platform::OpenCodePage(number);
    // The cache lets go of the old converter before it goes.
    if (rows_) rows_->SetConverter(*next);
    converter_ = std::move(next);
    // Every row is announced as changed because its shown texts depend on the code page.
    if (catalogue_) catalogue_->NotifyAllChanged();
}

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
    // The flag only ever turns on, so one edit with a character outside the code page keeps it set
    // through all later edits.
    notInCodePage_ = notInCodePage_ || edited.NotInCodePage;
    return std::move(edited.Bytes);
}

QString CodePageCaption(CodePageNumber number) {
    const CodePageInfo* info = FindCodePage(number);
    const QString name =
        info ? QString::fromLatin1(info->Name.data(), static_cast<qsizetype>(info->Name.size()))
             : QStringLiteral("Code page");
    // For example, number 1252 shows as its table name followed by "(1252)", and a number missing
    // from the table shows as "Code page (1252)".
    return QStringLiteral("%1 (%2)").arg(name).arg(number);
}

}  // namespace tallowin
