// The populated objects of the drawing-level records, whose saved records seed the fuzz corpus.

#include <memory>

#include "GeomLayerSet.h"
#include "GeomVarListItem.h"
#include "GeomVariable.h"
#include "VrexElev.h"
#include "VrexGroup.h"
#include "VrexLayerTable.h"
#include "VrexStub.h"
#include "VrexVarListRecord.h"
#include "VrexVarRecord.h"
#include "VrexWork.h"

namespace {

// Builds an id from a bare number, so a group can be given members without any drawing being
// opened or objects created.
AcDbObjectId OldId(Adesk::Int64 nValue)
{
    AcDbObjectId id;
    id.setFromOldId(nValue);
    return id;
}

}  // namespace

// A plain group of two members with its colour and spool.
std::unique_ptr<AcDbObject> PopulatedCVrexGroup()
{
    auto pGroup = std::make_unique<CVrexGroup>();
    pGroup->SetName(L"Supply");
    pGroup->SetIdentical(0);
    pGroup->SetColorIndex(3);
    // The GUID is written out rather than generated, so it is the same on every run.
    pGroup->SetSpool({0x12345678u, 0x9ABC, 0xDEF0, {1, 2, 3, 4, 5, 6, 7, 8}});
    pGroup->AppendWithCheck(OldId(0x2A));
    pGroup->AppendWithCheck(OldId(0x2B));
    return pGroup;
}

// The texts and numbers set here all differ from one another, so each can be told apart in the
// saved record.
std::unique_ptr<AcDbObject> PopulatedCVrexWork()
{
    auto pWork = std::make_unique<CVrexWork>();
    pWork->SetJobName(L"Job");
    pWork->SetDrawingName(L"M-101");
    pWork->SetZoneName(L"North");
    pWork->SetFloorName(L"2");
    pWork->SetSystemName(L"Supply");
    pWork->SetSpecName(L"Low pressure");
    pWork->SetPieceNum(12);
    pWork->SetTakeoffNum(3);
    pWork->SetDrawing(1);
    pWork->SetDrawingId(0x1234);
    return pWork;
}

// A duct table with two display records.
std::unique_ptr<AcDbObject> PopulatedCVrexLayerTable()
{
    auto pTable = std::make_unique<CVrexLayerTable>();
    pTable->setTableType(kObjectDuct);
    CGeomLayerSet* pSet = pTable->setGeometry();
    // One record is shown and the other hidden, and they also differ in colour, line weight, line
    // type and scale, so the seed carries both values of the flag.
    pSet->AddRecord(CGeomLayerParam(char(kObjectDamper), 1, 2, VrexDb::kLnWtByLayer, L"Dashed", 2.0));
    pSet->AddRecord(CGeomLayerParam(char(kObjectCollar), 0, 5, VrexDb::kLnWtByBlock, L"Continuous", 1.0));
    return pTable;
}

std::unique_ptr<AcDbObject> PopulatedCVrexElev()
{
    auto pElev = std::make_unique<CVrexElev>();
    // The kinds are added out of numeric order, and the value follows from the kind: 0 gives 1200,
    // 2 gives -1200 and 1 gives 0, named E0, E2 and E1. The seed so holds a positive, a negative
    // and a zero value.
    for (int nKind : {0, 2, 1}) {
        tagELEVATIONMARK mark;
        mark.nKind = nKind;
        mark.fValue = 1200.0 * (1 - nKind);
        mark.strName.Format(L"E%d", nKind);
        pElev->AddMark(mark);
    }
    return pElev;
}

// The placeholder holds nothing: its record is the head alone.
std::unique_ptr<AcDbObject> PopulatedCVrexStub()
{
    return std::make_unique<CVrexStub>();
}

// One variable holds a number and the other a text, so both forms of value are in the record.
std::unique_ptr<AcDbObject> PopulatedCVrexVarRecord()
{
    auto pRecord = std::make_unique<CVrexVarRecord>();
    pRecord->m_Scope.AddVariable(CGeomVariable(L"Width", 12.5));
    pRecord->m_Scope.AddVariable(CGeomVariable(L"Specification", L"Galvanised"));
    return pRecord;
}

std::unique_ptr<AcDbObject> PopulatedCVrexVarListRecord()
{
    auto pRecord = std::make_unique<CVrexVarListRecord>();
    CGeomVarListItem item(L"Gauges");
    item.m_aValues.append(CString(L"24"));
    item.m_aValues.append(CString(L"22"));
    pRecord->m_aLists.append(item);
    // A list with a name but no values, after one with two, puts an empty list in the record as
    // well.
    pRecord->m_aLists.append(CGeomVarListItem(L"Empty"));
    return pRecord;
}
