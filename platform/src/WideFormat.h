#pragma once

// The platform's wide-format rules, shared inside the platform library by every
// wide printf-like call (not exported; callers outside use CString::FormatV).

#include <cstdarg>
#include <string>

namespace zplatform {

// Appends pszFormat with args formatted to out. %s and %c take wide arguments
// and %S and %C narrow ones (h and l/w force narrow and wide); %ld is 32-bit,
// %lld, %I64d 64-bit, %Id and %zd pointer-sized; %p prints the address as
// upper-case hex digits; %n writes nothing. Numbers use the C locale whatever
// the process or thread locale. A null format appends nothing.
void FormatWide(std::wstring& out, const wchar_t* pszFormat, va_list args);

}  // namespace zplatform
