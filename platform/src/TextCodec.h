#pragma once

// Text conversions shared inside the platform library (not exported).

#include <cstddef>
#include <string>

namespace zplatform {

// Decodes strict UTF-8 (no overlong forms, surrogates or code points past
// U+10FFFF); answers false and leaves out unspecified when the bytes are not.
bool DecodeUtf8(const char* p, size_t n, std::wstring& out);

// Narrow text as the platform reads it here: UTF-8 when valid, otherwise
// each byte as its Latin-1 character.
std::wstring WideFromNarrow(const char* p, size_t n);

// UTF-8 for file names and other narrow interfaces; characters that are no
// Unicode scalar value become U+FFFD.
std::string Utf8FromWide(const wchar_t* p, size_t n);

// Fixed case mapping (Latin-1, Latin Extended-A, Greek, Cyrillic), the same
// whatever the process locale, so that no-case comparisons stay stable.
wchar_t ToLowerChar(wchar_t ch) noexcept;
wchar_t ToUpperChar(wchar_t ch) noexcept;

}  // namespace zplatform
