// The thread locale: each thread has its own, starting as English (United
// States), as the system's threads do on an English installation.

#include "windows.h"

namespace {
const LCID kDefaultLocale = MAKELCID(MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), SORT_DEFAULT);
thread_local LCID t_locale = kDefaultLocale;
}  // namespace

LCID WINAPI GetThreadLocale()
{
    return t_locale;
}

BOOL WINAPI SetThreadLocale(LCID Locale)
{
    if (Locale == LOCALE_USER_DEFAULT || Locale == LOCALE_SYSTEM_DEFAULT) Locale = kDefaultLocale;
    if (PRIMARYLANGID(LANGIDFROMLCID(Locale)) == LANG_NEUTRAL) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    t_locale = Locale;
    return TRUE;
}

LCID WINAPI GetUserDefaultLCID()
{
    return kDefaultLocale;
}
