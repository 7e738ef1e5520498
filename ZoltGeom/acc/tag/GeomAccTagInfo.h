#pragma once

// The content of a tag: what the tag shows, one of six kinds (general rows, section size,
// elevations, property, arrow, area). The tag entity owns exactly one and copies it deeply.
// Numbers of the symbol kinds are also held as command lists, so that a recipe can give them.
//
// The virtual operations are the family's table layout; do not reorder.

#include "GeomArray.h"
#include "GeomSketchCmd.h"
#include "ZoltGeomExport.h"

class IGeomFiler;

class ZOLTGEOM_API CGeomAccTagInfo
{
public:
    virtual ~CGeomAccTagInfo() = 0;
    // The record every kind files after its own version byte: one byte, 0.
    virtual int Open(IGeomFiler* pFiler);
    virtual int Save(IGeomFiler* pFiler) const;

    // The most commands a list can file: its count is a signed byte.
    static const int kMaxCommands = 127;

protected:
    CGeomAccTagInfo() = default;
    CGeomAccTagInfo(const CGeomAccTagInfo&) = default;
    CGeomAccTagInfo& operator=(const CGeomAccTagInfo&) = default;

    // A signed-byte count, then that many commands; a negative count reads as none.
    static int OpenCommands(IGeomFiler* pFiler, AcObjArray<CGeomSketchCmd>& aList);
    // Answers 0 without writing for a list longer than kMaxCommands.
    static int SaveCommands(IGeomFiler* pFiler, const AcObjArray<CGeomSketchCmd>& aList);
    // Stores the value and makes the list exactly one number command for it.
    static void SetNumber(double& fField, AcObjArray<CGeomSketchCmd>& aList, double fValue, int nParam1);
};
