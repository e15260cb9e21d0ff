#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/Catalogue.h"
#include "catalogue/DateTime.h"
#include "catalogue/FileIo.h"
#include "catalogue/PathStyle.h"

namespace tallowin {

// Entry files (.rif) carry catalogue entries from one catalogue to another: the entry sections
// of Replays.dat and nothing else, each named by the position its row had, with "FileName"
// relative to the entry file's folder so that a folder of replays and its entry file can move
// together (EntryFilePaths.h).

// The text of the entry file at `path` holding the rows at `positions`, in that order.
std::string EntryFileText(std::string_view path, const Catalogue& catalogue,
                          const std::vector<std::size_t>& positions,
                          PathStyle style = kNativePathStyle,
                          const FormatSettings& fs = CurrentFormatSettings());

// Writes the entry file and replaces any file of that name in one step, so the file holds this
// export alone. Throws WriteError; an existing file then stays as it was.
void ExportEntries(const std::string& path, const Catalogue& catalogue,
                   const std::vector<std::size_t>& positions, AtomicFileWriter& writer,
                   PathStyle style = kNativePathStyle,
                   const FormatSettings& fs = CurrentFormatSettings());

// Appends one row for every section of the entry file text at `path`, in file order and
// whatever its name, read as the catalogue reads an entry section; "FileName" becomes a full
// path again. Returns the number of rows added.
std::size_t ImportEntryText(std::string_view text, std::string_view path, Catalogue& catalogue,
                            PathStyle style = kNativePathStyle,
                            const FormatSettings& fs = CurrentFormatSettings());

struct EntryFileImport {
    std::size_t Added = 0;  // rows appended
    // The file ends midway through a line, as an export never does: it was cut short. An
    // unfinished last entry is then left out rather than added with a part of its values.
    bool CutShort = false;
};

// The same for the file at `path`, which is only read, with a file that was cut short told
// apart. A missing file has no sections; one that cannot be read throws ReadError and adds
// nothing.
EntryFileImport ImportEntries(const std::string& path, Catalogue& catalogue,
                              PathStyle style = kNativePathStyle,
                              const FormatSettings& fs = CurrentFormatSettings());

}  // namespace tallowin
