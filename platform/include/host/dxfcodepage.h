#pragma once

// DXF text of a drawing before R2007 ($ACADVER before AC1021) holds its strings in the code page
// its header names ($DWGCODEPAGE, ANSI_1252 when it names none) and spells a character outside
// that page as "\U+XXXX" (a multi-byte page also as "\M+nXXXX": n names the page, 1 ANSI_932,
// 2 ANSI_950, 3 ANSI_949, 4 ANSI_1361, 5 ANSI_936, and XXXX gives its two bytes). The drawing
// reader takes such text in UTF-8, as later versions hold it, so that the drawing holds the
// letters the file meant and saves them in the layout it writes. A later version's value that is
// no UTF-8 is taken in UTF-8 too, one reading for every value, so that a save is UTF-8 in which a
// name kept as the file held it names what the drawing's own records do.

#include <string>
#include <string_view>

#include "host/dbfile.h"

namespace ZHostDrawing {

// The text to read in *pRead: the text itself where nothing is to be decoded (a drawing of R2007
// or later, or one that names no version, in UTF-8 throughout; one of ASCII alone without
// escapes), else room, holding a copy whose group-code lines are as they were and whose values are
// in UTF-8 with their escapes decoded (a byte the page does not decode reads as its Latin-1
// character, a 0x5C standing alone as a backslash in every page, an escape of no character is left
// as it is). A code page the system does not know is reported in report.damaged and read as
// ANSI_1252. Text of R2007 or later, or that names no version, is UTF-8 and keeps its escapes: a
// value that is no UTF-8 (a program's code page written whatever the version) reads as Latin-1
// whole, as the DXF filer reads such a value, and report.damaged says so once; a comment stays as
// it is. The pieces of a multi-line text (groups 3, then 1) are one value there: where they are
// UTF-8 joined, a letter a writer cut between two stands whole in the second. In every version a
// text value (not a comment) reads up to a NUL, raw or "^@", as the filer reads one, and
// report.damaged says so once; what follows the EOF marker stays as it is. False, with the refusal
// in report.refused, only when memory runs out.
PLATFORM_API bool dxfInUtf8(std::string_view text, std::string& room, std::string_view* pRead,
                            Report& report) noexcept;

}  // namespace ZHostDrawing
