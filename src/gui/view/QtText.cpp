/*
 * Converts catalogue bytes to QString and back so that text left unedited keeps its exact bytes,
 * and builds counted noun phrases.
 */
#include "view/QtText.h"

#include <array>

#include "catalogue/Text.h"

namespace tallowin {
// Anything not valid UTF-8 is mapped byte by byte through Cp1252Char, so the result has exactly
// one character per byte.
QString ToQString(std::string_view bytes) {
    if (IsValidUtf8(bytes)) return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QString out;
    out.reserve(static_cast<qsizetype>(bytes.size()));
    for (char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        out.append(QChar(Cp1252Char(c)));
    }
    return out;
}

std::string FromQString(const QString& text) { return text.toStdString(); }

std::string FromQString(const QString& text, std::string_view original) {
    // Decodes the original again and compares the two texts. If they are equal, the stored bytes
    // are kept even when they are not UTF-8.
    if (text == ToQString(original)) return std::string(original);
    return FromQString(text);
}

QString CountText(std::size_t count, const char* one, const char* many) {
    return QStringLiteral("%1 %2").arg(count).arg(QLatin1String(count == 1 ? one : many));
}

}  // namespace tallowin
