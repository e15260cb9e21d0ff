#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "catalogue/Catalogue.h"

class QWidget;

namespace tallowin {

class MapNameList;
class Prompter;
class TextCodec;

// What the editing commands take from the main window.
struct EditingContext {
    QWidget* parent = nullptr;
    Prompter& prompter;
    Catalogue& catalogue;
    const std::string& SCPath;
    // Whether a replay chosen or added gets its game facts from the file at once.
    bool ReadReplayFacts = false;
    // How the entries' texts read and how edited ones are written; Western 1252 and UTF-8
    // when not given.
    TextCodec* texts = nullptr;
};

// Add: one new entry, last in the catalogue, from the Add Replay dialog, which offers the names
// of `maps`.
void AddReplay(const EditingContext& context, MapNameList& maps);

// Properties: the one selected entry ("Replay Properties"), or, for several selected entries or
// none ("Multiple Replay Properties"), the map, platform, version, rating and comments the user
// changed, written to every selected entry; the fields left alone keep each entry's own.
void EditProperties(const EditingContext& context, MapNameList& maps,
                    const std::vector<std::size_t>& selected);

// Every field of the dialog is written before the file's date and size are read, so a replay
// that has gone keeps the user's edits. The error then names the file: "Invalid argument to date
// encode" alone does not say which replay vanished, and with several selected the user could
// not tell.
std::string FileInfoErrorText(const std::string& path);

}  // namespace tallowin
