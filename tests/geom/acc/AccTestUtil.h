#pragma once
// Meshes and hand-built record parts shared by the accessory tests.

#include "GeomShell.h"
#include "MemoryFiler.h"
#include "wintypes.h"

// A unit box about the centre: eight vertices.
inline CGeomShell accBox(const CGeomPoint3d& centre)
{
    CGeomShell s;
    s.createBox(centre, CGeomVector3d(1, 0, 0), CGeomVector3d(0, 0, 1), 1.0);
    return s;
}

// Appends the mesh record as Save writes it.
inline void putShell(CMemoryFiler& f, const CGeomShell& shell)
{
    CMemoryFiler rec;
    ASSERT_TRUE(shell.CGeomShell::Save(&rec));  // the bare mesh, also of an accessory
    for (int i = 0; i < rec.tokenCount(); ++i) f.put(rec.token(i));
}

// The accessory base record of version 1 (version 0 has no visible byte).
inline void putBase(CMemoryFiler& f, const wchar_t* name, const wchar_t* key, const CGeomShell& shell,
                    int version = 1, int visible = 1)
{
    f.put(FilerTok::Char(version)).put(FilerTok::String(name)).put(FilerTok::String(key));
    if (version == 1) f.put(FilerTok::Char(visible));
    putShell(f, shell);
}

// The older opening of rods and sets: a text, then a GUID.
inline void putHeading(CMemoryFiler& f, const wchar_t* name)
{
    _GUID g = {7, 8, 9, {1, 2, 3, 4, 5, 6, 7, 8}};
    f.put(FilerTok::String(name)).putGuid(g);
}
