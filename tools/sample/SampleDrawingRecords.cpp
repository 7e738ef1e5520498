// The drawing-level records of the sample drawing, as the outside application leaves them in a
// drawing it worked on: the job, the elevation marks, the duct display table, a group of the
// pipes, and the old variables an earlier release kept beside the duct line.

#include "SampleDrawingRecords.h"

#include "GeomLayerSet.h"
#include "GeomVarListItem.h"
#include "GeomVariable.h"
#include "VrexElev.h"
#include "VrexDuctline.h"
#include "VrexGroup.h"
#include "VrexLayerTable.h"
#include "VrexPipe.h"
#include "VrexVarListRecord.h"
#include "VrexVarRecord.h"
#include "VrexWork.h"
#include "host/dbfile.h"

namespace {

void AddWork(AcDbDatabase* pDb)
{
    CVrexWork* pWork = CVrexWork::openWork(AcDb::kForWrite, pDb);
    if (pWork == nullptr) return;
    pWork->SetJobName(L"Sample job");
    pWork->SetDrawingName(L"M-101");
    pWork->SetZoneName(L"North");
    pWork->SetFloorName(L"Level 2");
    pWork->SetSystemName(L"Supply air");
    pWork->SetSpecName(L"Low pressure");
    pWork->SetPieceNum(3);
    pWork->SetTakeoffNum(1);
    pWork->SetDrawing(1);
    pWork->SetDrawingId(0x101);
    pWork->close();
}

void AddElevations(AcDbDatabase* pDb)
{
    CVrexElev* pElev = CVrexElev::openElevation(AcDb::kForWrite, pDb);
    if (pElev == nullptr) return;
    const struct
    {
        int nKind;
        double fValue;
        const wchar_t* szName;
    } marks[] = {{0, 3000.0, L"Top of slab"}, {2, -150.0, L"Finished floor"}, {1, 2700.0, L"Ceiling"}};
    for (const auto& m : marks) {
        tagELEVATIONMARK mark;
        mark.nKind = m.nKind;
        mark.fValue = m.fValue;
        mark.strName = m.szName;
        pElev->AddMark(mark);
    }
    pElev->close();
}

// The duct table: dampers dashed, collars in blue.
void AddLayerTable(AcDbDatabase* pDb)
{
    CVrexLayerTable* pTable = CVrexLayerTable::openLayerTable(kObjectDuct, AcDb::kForWrite, pDb);
    if (pTable == nullptr) return;
    if (CGeomLayerSet* pSet = pTable->setGeometry()) {
        pSet->AddRecord(CGeomLayerParam(char(kObjectDamper), 1, 2, VrexDb::kLnWtByLayer, L"Dashed", 2.0));
        pSet->AddRecord(CGeomLayerParam(char(kObjectCollar), 1, 5, VrexDb::kLnWtByBlock, L"Continuous", 1.0));
    }
    pTable->close();
}

// The pipes as one plain group, and the duct line's old variables. The fittings are left as the
// fittings-only drawings hold them.
void AddGroupAndVariables(AcDbDatabase* pDb)
{
    AcDbObjectIdArray aPipes;
    bool bFirst = true;
    for (AcDbObjectId id : ZHostDrawing::modelSpace(pDb)) {
        AcDbEntity* pEntity = nullptr;
        if (acdbOpenAcDbEntity(pEntity, id, AcDb::kForWrite) != Acad::eOk) continue;
        if (CVrexPipe::cast(pEntity) != nullptr) aPipes.append(id);
        if (CVrexDuctline::cast(pEntity) != nullptr && bFirst &&
            pEntity->createExtensionDictionary() == Acad::eOk) {
            bFirst = false;
            AcDbDictionary* pDict = nullptr;
            if (acdbOpenObject(pDict, pEntity->extensionDictionary(), AcDb::kForWrite) == Acad::eOk) {
                AcDbObjectId recordId;
                CVrexVarRecord* pVars = new CVrexVarRecord();
                pVars->m_Scope.AddVariable(CGeomVariable(L"Width", 400.0));
                pVars->m_Scope.AddVariable(CGeomVariable(L"Specification", L"Galvanised"));
                if (pDict->setAt(L"VREX_OBJVARKEY", pVars, recordId) == Acad::eOk)
                    pVars->close();
                else
                    delete pVars;
                CVrexVarListRecord* pLists = new CVrexVarListRecord();
                CGeomVarListItem item(L"Gauges");
                item.m_aValues.append(CString(L"24"));
                item.m_aValues.append(CString(L"22"));
                pLists->m_aLists.append(item);
                if (pDict->setAt(L"VREX_OBJLISTKEY", pLists, recordId) == Acad::eOk)
                    pLists->close();
                else
                    delete pLists;
                pDict->close();
            }
        }
        pEntity->close();
    }
    // The group opens its members as it sorts them: they are closed by now.
    CVrexGroup* pGroup = CVrexGroup::openGroup(L"Chilled water", AcDb::kForWrite, pDb);
    if (pGroup == nullptr) return;
    pGroup->SetIdentical(0);
    pGroup->SetColorIndex(3);
    for (int i = 0; i < aPipes.length(); ++i) pGroup->AppendWithCheck(aPipes[i]);
    pGroup->close();
}

}  // namespace

void AddSampleDrawingRecords(AcDbDatabase* pDb)
{
    AddWork(pDb);
    AddElevations(pDb);
    AddLayerTable(pDb);
    AddGroupAndVariables(pDb);
}
