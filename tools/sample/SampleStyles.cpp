// The sample's dimension and multileader styles for millimetres.

#include "SampleStyles.h"

#include "SampleBuild.h"
#include "host/db.h"
#include "host/leader.h"

namespace {

// The key under which both styles are stored and looked up, one in the dimension style table and
// one in the multileader style dictionary.
const wchar_t kName[] = L"Millimetres";
// In millimetres: text and arrowheads as tall as the labels; the multileader's landing.
const double kTextHeight = 100, kArrowSize = 100, kDogleg = 150, kGap = 30;

}  // namespace

// The name comes back even when the table can't be opened or the add fails, so the result doesn't
// prove that the style exists.
const wchar_t* SampleDimStyle(AcDbDatabase* pDb)
{
    AcDbDimStyleTable* pTable = nullptr;
    if (pDb == nullptr || pDb->getDimStyleTable(pTable, AcDb::kForWrite) != Acad::eOk) return kName;
    if (!pTable->has(kName)) {
        AcDbDimStyleTableRecord* pStyle = new AcDbDimStyleTableRecord;
        pStyle->setName(kName);
        // Length goes through the current unit of CGeomMeasure, so that must already be the
        // drawing's: 100 mm becomes 100 / 25.4 = 3.937 times ScaleLength().
        pStyle->setDimtxt(CSampleSite::Length(kTextHeight));
        pStyle->setDimasz(CSampleSite::Length(kArrowSize));
        // Once added, the record belongs to the drawing and is only closed; a refused one is still
        // owned here and must be deleted.
        if (pTable->add(pStyle) == Acad::eOk)
            pStyle->close();
        else
            delete pStyle;
    }
    pTable->close();
    return kName;
}

const wchar_t* SampleMLeaderStyle(AcDbDatabase* pDb)
{
    AcDbDictionary* pDict = nullptr;
    if (pDb == nullptr || pDb->getMLeaderStyleDictionary(pDict, AcDb::kForWrite) != Acad::eOk ||
        pDict == nullptr)
        return kName;
    // A style already present keeps its sizes, even if the unit has changed since.
    if (!pDict->has(kName)) {
        AcDbMLeaderStyle* pStyle = new AcDbMLeaderStyle;
        pStyle->setArrowSize(CSampleSite::Length(kArrowSize));
        pStyle->setDoglegLength(CSampleSite::Length(kDogleg));
        pStyle->setLandingGap(CSampleSite::Length(kGap));
        AcDbObjectId id;
        if (pDict->setAt(kName, pStyle, id) == Acad::eOk)
            pStyle->close();
        else
            delete pStyle;
    }
    pDict->close();
    return kName;
}
