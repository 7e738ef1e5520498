// The block reference's sample: a fan-coil unit kept as a block (a short duct stub of the run's
// section and its centre line), inserted where the duct line ends, its stub's end meeting the
// line's last end, with the unit's floor and zone.

#include "GeomEntBlock.h"
#include "GeomVarScope.h"
#include "SampleBuild.h"
#include "SampleVrexFitting.h"
#include "VrexBlockRef.h"
#include "VrexFitting.h"
#include "host/db.h"
#include "host/entities.h"

namespace {

const wchar_t kBlockName[] = L"FCU-1";
const _GUID kUnitPattern = {0x5A3C0F11u, 0x2B4D, 0x4E6F, {0x81, 0x92, 0xA3, 0xB4, 0xC5, 0xD6, 0xE7, 0xF8}};

// The designer's numbers, in millimetres: the stub's length, how far the centre line reaches past
// it, and where the unit stands beside the run.
const double kStubLength = 500, kLineOverhang = 150;
const double kUnitX = SampleRun::kLineEnd + SampleRun::kGap, kUnitY = SampleRun::kLineTurn;

// The block record of the unit in the drawing, made on first use: the stub along the block's X from
// its origin and the centre line. The null id when the drawing has no room for it.
AcDbObjectId UnitBlock(AcDbDatabase* pDb)
{
    AcDbObjectId id;
    AcDbBlockTable* pTable = nullptr;
    if (pDb == nullptr || pDb->getBlockTable(pTable, AcDb::kForWrite) != Acad::eOk) return id;
    if (pTable->getAt(kBlockName, id) == Acad::eOk) {
        pTable->close();
        return id;
    }
    AcDbBlockTableRecord* pBlock = new AcDbBlockTableRecord;
    pBlock->setName(kBlockName);
    pBlock->setBlockInsertUnits(pDb->insunits());
    if (pTable->add(id, pBlock) != Acad::eOk) {
        delete pBlock;
        pTable->close();
        return AcDbObjectId();
    }
    CVrexFitting* pStub = new CVrexFitting();
    pStub->setDuct();
    const SampleDuct duct = {CSampleSite::Size(SampleRun::kWidth), CSampleSite::Size(SampleRun::kDepth),
                             CSampleSite::Size(SampleRun::kEndLength), CSampleSite::Size(30)};
    SampleStraight(*pStub, CGeomPoint3d(0, 0, 0), CSampleSite::Length(kStubLength), duct);
    pStub->AddPropString(L"Name", L"FCU stub");
    AcDbLine* pAxis = new AcDbLine(AcGePoint3d(-CSampleSite::Length(kLineOverhang), 0, 0),
                                   AcGePoint3d(CSampleSite::Length(kStubLength + kLineOverhang), 0, 0));
    for (AcDbEntity* pEntity : {static_cast<AcDbEntity*>(pStub), static_cast<AcDbEntity*>(pAxis)}) {
        pEntity->setDatabaseDefaults(pDb);
        if (pBlock->appendAcDbEntity(pEntity) == Acad::eOk)
            pEntity->close();
        else
            delete pEntity;
    }
    pBlock->close();
    pTable->close();
    return id;
}

}  // namespace

void SampleVrexBlockRef(CSampleSite& at)
{
    CVrexBlockRef* p = new CVrexBlockRef();
    p->setBlockTableRecord(UnitBlock(at.Drawing()));
    const CGeomPoint3d ptAt = at.Pt(kUnitX, kUnitY, 0);
    p->setPosition(AcGePoint3d(ptAt.x, ptAt.y, ptAt.z));
    // The catalogue item and its variables, as the outside application fills them: the size
    // scope names every row the palette shows (an identification row shows only when the size
    // scope holds its name too), the identification scope holds the unit's floor and zone.
    CGeomEntBlock* pBlock = p->setGeometry();
    pBlock->m_Id = kUnitPattern;
    CGeomVarScope& size = *pBlock->m_pSizeVars;
    size.AddVariable(CGeomVariable(L"Name", L"Fan-coil unit"));
    size.AddVariable(CGeomVariable(L"FileName", L"fcu-1.dwg"));
    size.AddVariable(CGeomVariable(L"Length", CSampleSite::Size(kStubLength)));
    for (const wchar_t* szShown : {L"Floor", L"Zone", L"CenterAbs"})
        size.AddVariable(CGeomVariable(szShown, L""));
    pBlock->m_pIdentVars->AddVariable(CGeomVariable(L"Floor", L"2"));
    pBlock->m_pIdentVars->AddVariable(CGeomVariable(L"Zone", L"12"));
    at.Add(p, at.Pt(kUnitX, kUnitY + 400), L"FCU-1 (block)");
}
