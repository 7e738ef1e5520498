#pragma once

// A drawing colour: an RGB value (0x00BBGGRR, red in the lowest byte) or an entry
// of the host's colour index palette.

#include "ZoltGeomExport.h"

class ZOLTGEOM_API CGeomColor
{
public:
    CGeomColor() : m_clrRGB(0xFFFFFF), m_nIndex(-1) {}
    CGeomColor(const CGeomColor&) = default;
    CGeomColor& operator=(const CGeomColor&) = default;
    virtual ~CGeomColor();

    // The palette entry when an index 1..255 is set, else the stored RGB value.
    unsigned long getRGB() const;
    // Stores the RGB value; the index becomes 0 (none).
    void setColor(unsigned long rgb);
    // An index outside 1..255 becomes 0; the RGB value becomes the palette entry.
    void setIndex(int nIndex);
    int getIndex() const { return m_nIndex; }

    // The host's 256-entry colour index palette, 0x00BBGGRR.
    static const unsigned long g_clrACAD[256];

    unsigned long m_clrRGB;
    int m_nIndex;
};
