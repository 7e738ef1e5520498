#pragma once

// The pictures the host program writes of what an entity draws must be XML that a browser shows: a
// picture holding a character XML 1.0 does not allow (U+FFFE, U+FFFF, a control character) or
// markup left open is refused whole. The fuzz targets make the picture of what they draw and check
// it here, with a reading of its own (no XML library is linked into the targets).

#include <string>

#include "host/gi.h"

// Whether text is a well-formed XML document of the kind the picture writer makes (a declaration,
// elements with quoted attributes, character data and references), of characters XML 1.0 allows in
// UTF-8; where it is not, why (with the byte it stops at).
bool FuzzIsXml(const std::string& text, std::string& why);

// The SVG picture of the texts recorded (what a picture takes from the drawing), checked as FuzzIsXml
// checks it: a picture that is no XML is a finding (printed with where it was drawn; the run aborts).
void FuzzCheckPicture(const HostGiRecording& recording, const char* szWhere);
