#pragma once

#include <QString>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "catalogue/Catalogue.h"
#include "catalogue/CodePage.h"
#include "catalogue/DecodedTexts.h"

namespace tallowin {

// How the catalogue's texts read and how edited ones are written back: bytes that are valid
// UTF-8 as they are, any others in the legacy code page the user chose (the Windows program
// wrote the machine's ANSI code page). The main window owns one, tied to its catalogue, and
// hands it to everything that shows or takes entry texts, so that the list, the dialogs, the
// search and the filter read every text alike. Without a catalogue it still decodes and encodes
// single texts, for a dialog on its own.
class TextCodec final {
public:
    explicit TextCodec(CodePageNumber codePage = kWesternCodePage);
    // Also keeps the decoded texts of the catalogue's rows (see DecodedTexts); it must be made
    // before the views of the catalogue, so that it hears of a change before they ask again.
    TextCodec(Catalogue& catalogue, CodePageNumber codePage);
    ~TextCodec();
    TextCodec(const TextCodec&) = delete;
    TextCodec& operator=(const TextCodec&) = delete;

    CodePageNumber CodePage() const { return converter_->Number(); }
    // Reads from now on with another code page and tells the catalogue's views that every row
    // may read differently.
    void SetCodePage(CodePageNumber number);

    // Whether an edited text goes back in the code page when every character fits there.
    bool WriteInCodePage() const { return writeInCodePage_; }
    void SetWriteInCodePage(bool on) { writeInCodePage_ = on; }

    // The catalogue's rows as decoded texts; only with a catalogue.
    Catalogue* catalogue() const { return catalogue_; }
    DecodedTexts& Rows() { return *rows_; }
    EntryTexts Texts(std::size_t position) { return rows_->Texts(position); }

    // Whether the rows are decoded ahead while the program is idle (see IdleDecoding below);
    // on from the start. Held, a row is decoded when first read.
    void SetIdleDecoding(bool on);
    // Whether rows are left to decode while idle.
    bool DecodingWhileIdle() const;

    // The text the user reads for stored bytes.
    QString Shown(std::string_view bytes);
    std::string Decode(std::string_view bytes);

    // The bytes a field keeps once the user left `text` in it, it having held `original`:
    // unchanged text keeps its bytes, changed text is UTF-8 or, when asked, the code page.
    std::string Edited(const QString& text, std::string_view original);
    // Whether an edit since the last call wanted the code page but had to be UTF-8; the
    // caller says so once per edit however many fields it took.
    bool TakeNotInCodePage() { return std::exchange(notInCodePage_, false); }

private:
    Catalogue* catalogue_ = nullptr;
    std::unique_ptr<CodePageConverter> converter_;
    std::unique_ptr<DecodedTexts> rows_;
    bool writeInCodePage_ = false;
    bool notInCodePage_ = false;
    // Decodes the rows a slice at a time while the program is idle, after a load, a change of
    // code page or any other change of many rows, so that the first search after it finds the
    // texts decoded. Only with a catalogue.
    class IdleDecoding;
    std::unique_ptr<IdleDecoding> idle_;
};

// "Korean (949)": a code page as the settings name it.
QString CodePageCaption(CodePageNumber number);

}  // namespace tallowin
