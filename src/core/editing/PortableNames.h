#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tallowin {

// The longest name of one folder or file that the file systems the program meets allow, in bytes.
inline constexpr std::size_t kMaxNameBytes = 255;

// One folder or file name made valid on Windows and on Linux alike, since a replay folder may be
// shared with Windows or used under Wine. `name` is UTF-8.
//  - \ / : * ? " < > | and control characters become `replacement`;
//  - trailing dots and blanks go (Windows drops them, so two names would become one);
//  - a reserved device name (CON, PRN, AUX, NUL, COM1-COM9, LPT1-LPT9, in any case, also with an
//    extension: "con.rep") gets an underscore after it;
//  - the name is cut to kMaxNameBytes bytes, never inside a character, keeping `keepTail` (an
//    extension such as ".rep") whole at its end;
//  - a name left empty, or "." or "..", becomes `placeholder` (made valid the same way), so that
//    no name is empty and none leaves its folder.
struct PortableName {
    std::string Text;
    bool Changed = false;  // anything above was done to it
};
PortableName MakePortableName(std::string_view name, std::string_view placeholder,
                              std::string_view keepTail = {}, char replacement = '_');

// "name (2).rep" from "name.rep" and 2: the name a file gets when its first choice is taken.
// The number goes before the extension, and the name is cut to keep within kMaxNameBytes.
std::string NumberedName(std::string_view name, int number);

}  // namespace tallowin
