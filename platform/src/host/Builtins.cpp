// The host's own classes, registered when the class dictionary is first used.
#include "HostInternal.h"
#include "host/entities.h"
#include "host/hatch.h"
#include "host/leader.h"
#include "host/polyface.h"
#include "host/solid3d.h"
#include "host/filer.h"
#include "host/gi.h"
#include "host/dbfile.h"

namespace {
// Registers the host's built-in classes from one table, walked from top to bottom. Each row gives
// a class's name, its parent's name, a constructor pointer and a DXF name, and the loop hands them
// to newAcRxClass. The constructor is an instance of this template, so a plain function pointer
// can create an object knowing only its class entry. A class that is not to be created this way
// has a null there.
template <class T>
AcRxObject* make()
{
    // The caller owns the new object. T needs a constructor that takes no arguments and must
    // derive from AcRxObject, or its row does not compile.
    return new T;
}
}  // namespace

// To add a class, put its row below its parent's, since the parent is given by name and the rows
// are registered in order: AcDbMInsertBlock can only follow AcDbBlockReference. The function keeps
// no record of having run, so calling it once is up to the caller.
void zhost::registerBuiltinClasses()
{
    // One row of the table; it holds only pointers to literals and functions, so nothing in it has
    // to be freed.
    struct Builtin
    {
        const ACHAR* name;
        // Null for AcRxObject alone, the root of the tree.
        const ACHAR* parent;
        AcRxPseudoConstructor ctor;
        // Not a unique key: the five symbol tables share TABLE, three dimension classes share
        // DIMENSION, and INSERT and VERTEX stand for two classes each. Null where the class has no
        // DXF name.
        const ACHAR* dxfName;
    };
    // Parents come before their children.
    static const Builtin classes[] = {
        {L"AcRxObject", nullptr, nullptr, nullptr},
        {L"AcRxClass", L"AcRxObject", nullptr, nullptr},
        {L"AcRxDictionary", L"AcRxObject", make<AcRxDictionary>, nullptr},
        {L"AcRxDynamicLinker", L"AcRxObject", nullptr, nullptr},
        {L"AcDbDwgFiler", L"AcRxObject", nullptr, nullptr},
        {L"AcDbDxfFiler", L"AcRxObject", nullptr, nullptr},
        {L"AcDbDatabase", L"AcRxObject", nullptr, nullptr},
        {L"AcGiCommonDraw", L"AcRxObject", nullptr, nullptr},
        {L"AcGiWorldDraw", L"AcGiCommonDraw", nullptr, nullptr},
        {L"AcGiViewportDraw", L"AcGiCommonDraw", nullptr, nullptr},
        {L"AcDbObject", L"AcRxObject", nullptr, nullptr},
        {L"AcDbDictionary", L"AcDbObject", make<AcDbDictionary>, L"DICTIONARY"},
        {L"AcDbSymbolTable", L"AcDbObject", nullptr, nullptr},
        {L"AcDbBlockTable", L"AcDbSymbolTable", make<AcDbBlockTable>, L"TABLE"},
        {L"AcDbLayerTable", L"AcDbSymbolTable", make<AcDbLayerTable>, L"TABLE"},
        {L"AcDbLinetypeTable", L"AcDbSymbolTable", make<AcDbLinetypeTable>, L"TABLE"},
        {L"AcDbTextStyleTable", L"AcDbSymbolTable", make<AcDbTextStyleTable>, L"TABLE"},
        {L"AcDbDimStyleTable", L"AcDbSymbolTable", make<AcDbDimStyleTable>, L"TABLE"},
        {L"AcDbSymbolTableRecord", L"AcDbObject", nullptr, nullptr},
        {L"AcDbBlockTableRecord", L"AcDbSymbolTableRecord", make<AcDbBlockTableRecord>, L"BLOCK_RECORD"},
        {L"AcDbLayerTableRecord", L"AcDbSymbolTableRecord", make<AcDbLayerTableRecord>, L"LAYER"},
        {L"AcDbLinetypeTableRecord", L"AcDbSymbolTableRecord", make<AcDbLinetypeTableRecord>, L"LTYPE"},
        {L"AcDbTextStyleTableRecord", L"AcDbSymbolTableRecord", make<AcDbTextStyleTableRecord>, L"STYLE"},
        {L"AcDbDimStyleTableRecord", L"AcDbSymbolTableRecord", make<AcDbDimStyleTableRecord>, L"DIMSTYLE"},
        {L"AcDbEntity", L"AcDbObject", nullptr, nullptr},
        {L"AcDbCurve", L"AcDbEntity", nullptr, nullptr},
        {L"AcDbLine", L"AcDbCurve", make<AcDbLine>, L"LINE"},
        {L"AcDbCircle", L"AcDbCurve", make<AcDbCircle>, L"CIRCLE"},
        {L"AcDbArc", L"AcDbCurve", make<AcDbArc>, L"ARC"},
        {L"AcDbPolyline", L"AcDbCurve", make<AcDbPolyline>, L"LWPOLYLINE"},
        {L"AcDbSolid", L"AcDbEntity", make<AcDbSolid>, L"SOLID"},
        {L"AcDbLeader", L"AcDbCurve", make<AcDbLeader>, L"LEADER"},
        {L"AcDbMLeader", L"AcDbEntity", make<AcDbMLeader>, L"MULTILEADER"},
        {L"AcDbMLeaderStyle", L"AcDbObject", make<AcDbMLeaderStyle>, L"MLEADERSTYLE"},
        {L"AcDbProxyObject", L"AcDbObject", nullptr, L"ACAD_PROXY_OBJECT"},
        {L"AcDbProxyEntity", L"AcDbEntity", nullptr, L"ACAD_PROXY_ENTITY"},
        {L"AcDbHatch", L"AcDbEntity", make<AcDbHatch>, L"HATCH"},
        {L"AcDb3dSolid", L"AcDbEntity", make<AcDb3dSolid>, L"3DSOLID"},
        {L"AcDbPolyFaceMesh", L"AcDbEntity", make<AcDbPolyFaceMesh>, L"POLYLINE"},
        {L"AcDbPolyFaceMeshVertex", L"AcDbEntity", make<AcDbPolyFaceMeshVertex>, L"VERTEX"},
        {L"AcDbFaceRecord", L"AcDbEntity", make<AcDbFaceRecord>, L"VERTEX"},
        {L"AcDbMText", L"AcDbEntity", make<AcDbMText>, L"MTEXT"},
        {L"AcDbBlockReference", L"AcDbEntity", make<AcDbBlockReference>, L"INSERT"},
        {L"AcDbMInsertBlock", L"AcDbBlockReference", make<AcDbMInsertBlock>, L"INSERT"},
        {L"AcDbDimension", L"AcDbEntity", nullptr, L"DIMENSION"},
        {L"AcDbAlignedDimension", L"AcDbDimension", make<AcDbAlignedDimension>, L"DIMENSION"},
        {L"AcDbRotatedDimension", L"AcDbDimension", make<AcDbRotatedDimension>, L"DIMENSION"},
    };
    // The rows differ only in these four fields; the other arguments are the same for every class.
    for (const Builtin& b : classes)
        newAcRxClass(b.name, b.parent, 0, 0, 0, b.ctor, b.dxfName, nullptr, nullptr);
}
