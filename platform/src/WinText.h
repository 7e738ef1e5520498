#pragma once

// Text helpers shared by the Windows stand-in's pieces (not exported).

#include <string>

#include "wintypes.h"

namespace zwin {

// Folds case for the comparisons Windows makes ignoring case (key paths, font
// faces): ASCII, Latin-1 and Cyrillic.
wchar_t FoldChar(wchar_t c);
std::wstring Fold(const wchar_t* s);

// File names go to and come from the C library as UTF-8.
std::string ToUtf8(const wchar_t* s);
std::wstring FromUtf8(const char* s);

// Copies at most cch - 1 characters and a terminator; answers the characters
// copied. Nothing is written when cch <= 0.
int CopyTruncated(const std::wstring& text, wchar_t* buffer, int cch);

}  // namespace zwin
