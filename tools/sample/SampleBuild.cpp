#include "SampleBuild.h"

#include <cwchar>

#include "SampleDrawingRecords.h"
#include "VrexGeomMap.h"
#include "host/entities.h"

namespace {

// Where the system's run starts on its ground, in millimetres from the site's origin.
const double kRunX = 2000, kRunY = 3300;
const double kRunLength = 5000;  // between two runs of fittings side by side along X
const double kRunPitch = 2000;   // between two rows of runs along Y
const int kRunsPerRow = 10;
const double kTextHeight = 100;

// The drawing's length unit is the current one while the sample is built into it.
class CDrawingUnits
{
public:
    explicit CDrawingUnits(AcDbDatabase* pDb)
    {
        CGeomMeasure::PushLength(VrexDb::LengthValue(pDb->insunits()));
    }
    ~CDrawingUnits() { CGeomMeasure::PopLength(); }
    CDrawingUnits(const CDrawingUnits&) = delete;
    CDrawingUnits& operator=(const CDrawingUnits&) = delete;
};

// Each object takes the drawing's defaults (its current layer, linetype and colour) as it goes in,
// as the system itself adds an object: an object of no layer draws its parts without the
// drawing's display table, and only DXF, which names layer "0" for it, would give it one.
void AppendToModelSpace(AcDbDatabase* pDb, AcDbEntity* pEnt)
{
    AcDbBlockTable* pTable = nullptr;
    AcDbBlockTableRecord* pModel = nullptr;
    if (pDb->getBlockTable(pTable) != Acad::eOk) {
        delete pEnt;
        return;
    }
    if (pTable->getAt(ACDB_MODEL_SPACE, pModel, AcDb::kForWrite) == Acad::eOk) {
        pEnt->setDatabaseDefaults(pDb);
        if (pModel->appendAcDbEntity(pEnt) == Acad::eOk)
            pEnt->close();
        else
            delete pEnt;
        pModel->close();
    } else {
        delete pEnt;
    }
    pTable->close();
}

// Each object goes into the model space after its label; with a budget, only so many objects.
class CDrawingSite : public CSampleSite
{
public:
    CDrawingSite(AcDbDatabase* pDb, int nBudget) : m_pDb(pDb), m_nLeft(nBudget) {}
    bool Add(AcDbEntity* pEntity, const CGeomPoint3d& ptLabel, const wchar_t* szLabel) override
    {
        if (m_nLeft == 0) {
            delete pEntity;
            return false;
        }
        if (m_nLeft > 0) --m_nLeft;
        AppendToModelSpace(m_pDb, pEntity);
        if (szLabel == nullptr || *szLabel == L'\0') return true;
        AcDbMText* pText = new AcDbMText;
        pText->setLocation(AcGePoint3d(ptLabel.x, ptLabel.y, ptLabel.z));
        pText->setTextHeight(Length(kTextHeight));
        pText->setContents(szLabel);
        AppendToModelSpace(m_pDb, pText);
        return true;
    }
    AcDbDatabase* Drawing() const override { return m_pDb; }
    int Left() const { return m_nLeft; }

private:
    AcDbDatabase* m_pDb;
    int m_nLeft;  // -1: no budget
};

// The objects kept as they are, without their labels.
class CCollectSite : public CSampleSite
{
public:
    bool Add(AcDbEntity* pEntity, const CGeomPoint3d&, const wchar_t*) override
    {
        m_aObjects.emplace_back(pEntity);
        return true;
    }
    // Objects in no drawing go by their place among the site's objects, from 1.
    CGeomObjId IdOf(const AcDbEntity* pEntity) const override
    {
        for (size_t i = 0; i < m_aObjects.size(); ++i) {
            if (m_aObjects[i].get() == pEntity) return CGeomObjId(__int64(i + 1));
        }
        return CGeomObjId();
    }
    std::vector<std::unique_ptr<AcDbEntity>> m_aObjects;
};

const CSampleClass* FindClass(const wchar_t* szClass)
{
    for (const CSampleClass* pClass : SampleClasses())
        if (szClass && std::wcscmp(pClass->szClass, szClass) == 0) return pClass;
    return nullptr;
}

}  // namespace

CGeomObjId CSampleSite::IdOf(const AcDbEntity* pEntity) const
{
    return pEntity != nullptr ? CVrexGeomMap::id(pEntity->objectId()) : CGeomObjId();
}

void CSampleSite::Change(AcDbEntity* pEntity, const std::function<void()>& fnChange)
{
    if (pEntity == nullptr) return;
    if (pEntity->objectId().isNull()) {
        fnChange();
        return;
    }
    AcDbEntity* pOpen = nullptr;
    if (acdbOpenAcDbEntity(pOpen, pEntity->objectId(), AcDb::kForWrite) != Acad::eOk || pOpen == nullptr)
        return;
    fnChange();
    pOpen->close();
}

CSampleClass::CSampleClass(const wchar_t* szName, PFNSAMPLEBUILDER pfn) : szClass(szName), pfnBuild(pfn)
{
    all().push_back(this);
}

std::vector<const CSampleClass*>& CSampleClass::all()
{
    static std::vector<const CSampleClass*> s_aClasses;
    return s_aClasses;
}

void BuildSampleSystem(CSampleSite& site)
{
    // Every builder places its objects from the run's start, the later ones beside the earlier.
    for (const CSampleClass* pClass : SampleClasses()) {
        site.MoveTo(kRunX, kRunY);
        pClass->pfnBuild(site);
    }
}

void BuildSampleDrawing(AcDbDatabase* pDb)
{
    CDrawingUnits units(pDb);
    CDrawingSite site(pDb, -1);
    BuildSampleSystem(site);
    AddSampleDrawingRecords(pDb);
}

void BuildSampleRun(AcDbDatabase* pDb, int nFittings)
{
    const CSampleClass* pFittings = FindClass(L"CVrexFitting");
    if (!pFittings || nFittings <= 0) return;
    CDrawingUnits units(pDb);
    CDrawingSite site(pDb, nFittings);
    for (int nRun = 0; site.Left() > 0; ++nRun) {
        const int nLeft = site.Left();
        site.MoveTo(kRunX + (nRun % kRunsPerRow) * kRunLength, kRunY + (nRun / kRunsPerRow) * kRunPitch);
        pFittings->pfnBuild(site);
        if (site.Left() == nLeft) break;  // a builder that puts nothing would never end the run
    }
}

void BuildSampleSystems(AcDbDatabase* pDb, int nObjects)
{
    if (nObjects <= 0) return;
    CDrawingUnits units(pDb);
    CDrawingSite site(pDb, nObjects);
    int nPerRow = 1;
    for (int nCopy = 0; site.Left() > 0; ++nCopy) {
        const int nLeft = site.Left();
        site.SetOrigin((nCopy % nPerRow) * kSampleSystemStepX, (nCopy / nPerRow) * kSampleSystemStepY);
        BuildSampleSystem(site);
        if (site.Left() == nLeft) break;  // a system that puts nothing would never reach the count
        if (nCopy > 0) continue;
        AddSampleDrawingRecords(pDb);
        // As many copies to a row as rows, the first copy telling how many there will be.
        const int nCopies = (nObjects + nLeft - site.Left() - 1) / (nLeft - site.Left());
        while (nPerRow * nPerRow < nCopies) ++nPerRow;
    }
}

std::vector<std::unique_ptr<AcDbEntity>> SampleObjectsOf(const wchar_t* szClass)
{
    CCollectSite site;
    if (const CSampleClass* pClass = FindClass(szClass)) pClass->pfnBuild(site);
    return std::move(site.m_aObjects);
}

std::unique_ptr<AcDbObject> SampleFirstObjectOf(const wchar_t* szClass)
{
    std::vector<std::unique_ptr<AcDbEntity>> aObjects = SampleObjectsOf(szClass);
    return aObjects.empty() ? nullptr : std::unique_ptr<AcDbObject>(aObjects.front().release());
}
