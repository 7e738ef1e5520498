#pragma once

// Small int fields are filed as one byte (or one short) and read back into the
// field's lowest byte (or lowest half); the other bytes keep what the reader
// left in them, so a reader that wants 0 .. 255 clears the field first.

#include "GeomFiler.h"

inline int GeomGetLowByte(IGeomFiler* pFiler, int& nField)
{
    char c = 0;
    if (!pFiler->get(&c)) return 0;
    nField = static_cast<int>((static_cast<unsigned>(nField) & ~0xFFu) | static_cast<unsigned char>(c));
    return 1;
}

inline int GeomGetLowShort(IGeomFiler* pFiler, int& nField)
{
    short s = 0;
    if (!pFiler->get(&s)) return 0;
    nField = static_cast<int>((static_cast<unsigned>(nField) & ~0xFFFFu) | static_cast<unsigned short>(s));
    return 1;
}

inline int GeomSetByte(IGeomFiler* pFiler, int nValue)
{
    const char c = static_cast<char>(nValue);
    return pFiler->set(c);
}

inline int GeomSetShort(IGeomFiler* pFiler, int nValue)
{
    const short s = static_cast<short>(nValue);
    return pFiler->set(s);
}
