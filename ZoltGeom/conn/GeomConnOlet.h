#pragma once

// A branch outlet on a pipe: a pipe joint, the branch object it feeds, the connector of the run
// at the far end of the air path, the outlet's position along that path, two placement values
// and the mount. The pipe answers the variables named in g_strVarName from these fields.

#include "ZoltGeomExport.h"
#include "GeomConnPipe.h"
#include "GeomObjId.h"

class ZOLTGEOM_API CGeomConnOlet : public CGeomConnPipe
{
public:
    CGeomConnOlet();
    // The pipe part copied; the outlet fields at their defaults.
    explicit CGeomConnOlet(const CGeomConnPipe& pipe);
    CGeomConnOlet(const CGeomConnOlet&) = default;
    CGeomConnOlet& operator=(const CGeomConnOlet&) = default;
    // The pipe part only.
    CGeomConnOlet& operator=(const CGeomConnPipe& pipe);
    ~CGeomConnOlet() override;

    int Open(IGeomFiler* pFiler) override;
    int Save(IGeomFiler* pFiler) const override;

    CGeomObjId m_idBranch;
    signed char m_nPathConn;  // -1: none; the pipe reads a negative index as connector 0
    double m_fPathPosition;   // along the air path from connector 0
    double m_fSettlerRotation;
    double m_fOrientation;
    CString m_strMount;  // "Shop" or "Field"

    static const wchar_t* const g_strVarName[];
    static const int g_nVarName;
};
