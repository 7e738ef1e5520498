// The sample system repeated to a count of objects (zoltsample --objects): the count holds, every
// copy is the first one moved to its own place, clear of the others, and the objects of a copy
// refer only to objects of the same copy.

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "EntityFixture.h"
#include "SampleBuild.h"
#include "host/dbfile.h"
#include "host/entities.h"
#include "host/filer.h"
#include "host/gi.h"

namespace {

class SampleSystemCopiesTest : public CEntityFixture
{};

// Keeps every object id a record writes: the objects it refers to, whatever the kind of reference.
class CReferenceFiler : public HostDwgFiler
{
public:
    explicit CReferenceFiler(AcDbDatabase* pDb) : HostDwgFiler(AcDb::kFileFiler, pDb) {}
    Acad::ErrorStatus writeSoftPointerId(const AcDbSoftPointerId& id) override
    {
        m_aIds.push_back(id);
        return HostDwgFiler::writeSoftPointerId(id);
    }
    Acad::ErrorStatus writeHardPointerId(const AcDbHardPointerId& id) override
    {
        m_aIds.push_back(id);
        return HostDwgFiler::writeHardPointerId(id);
    }
    Acad::ErrorStatus writeSoftOwnershipId(const AcDbSoftOwnershipId& id) override
    {
        m_aIds.push_back(id);
        return HostDwgFiler::writeSoftOwnershipId(id);
    }
    Acad::ErrorStatus writeHardOwnershipId(const AcDbHardOwnershipId& id) override
    {
        m_aIds.push_back(id);
        return HostDwgFiler::writeHardOwnershipId(id);
    }
    std::vector<AcDbObjectId> m_aIds;
};

struct Drawn
{
    std::string strClass;
    AcDbObjectId id;
    std::vector<AcDbObjectId> aRefers;  // every id its record writes
    AcGePoint3d ptMin, ptMax;           // of everything it draws in plan
};

std::string ClassOf(const AcDbEntity* pEntity)
{
    std::string name;
    for (const ACHAR* p = pEntity->isA()->name(); *p != 0; ++p) name += char(*p);
    return name;
}

// The drawing's entities in their order (each object, then its label), each drawn in plan.
std::vector<Drawn> Entities(AcDbDatabase* pDb, int& nLabels)
{
    std::vector<Drawn> aObjects;
    nLabels = 0;
    for (AcDbObjectId id : ZHostDrawing::modelSpace(pDb)) {
        AcDbEntity* pEntity = nullptr;
        if (acdbOpenAcDbEntity(pEntity, id, AcDb::kForRead) != Acad::eOk) continue;
        if (AcDbMText::cast(pEntity) != nullptr) ++nLabels;
        Drawn drawn;
        drawn.strClass = ClassOf(pEntity);
        drawn.id = id;
        CReferenceFiler refers(pDb);
        pEntity->dwgOutFields(&refers);
        drawn.aRefers = refers.m_aIds;
        HostGiRecording rec;
        {
            HostViewportDraw vd(&rec);
            HostWorldDraw wd(&rec);
            hostRegenEntity(pEntity, wd, vd);
        }
        std::vector<AcGePoint3d> aPoints;
        for (const HostGiPrimitive& p : rec.primitives()) {
            aPoints.insert(aPoints.end(), p.points.begin(), p.points.end());
            if (p.kind == HostGiPrimitive::kCircle || p.kind == HostGiPrimitive::kArc)
                aPoints.push_back(p.center);
        }
        drawn.ptMin = drawn.ptMax = aPoints.empty() ? AcGePoint3d() : aPoints.front();
        for (const AcGePoint3d& pt : aPoints) {
            drawn.ptMin.set(std::min(drawn.ptMin.x, pt.x), std::min(drawn.ptMin.y, pt.y),
                            std::min(drawn.ptMin.z, pt.z));
            drawn.ptMax.set(std::max(drawn.ptMax.x, pt.x), std::max(drawn.ptMax.y, pt.y),
                            std::max(drawn.ptMax.z, pt.z));
        }
        aObjects.push_back(drawn);
        pEntity->close();
    }
    return aObjects;
}

TEST_F(SampleSystemCopiesTest, CopiesOfTheSystemStandApartAndReferToThemselves)
{
    int nLabels = 0;
    AcDbDatabase one;
    BuildSampleDrawing(&one);
    acdbHostApplicationServices()->setWorkingDatabase(&one);
    const std::vector<Drawn> aSystem = Entities(&one, nLabels);  // objects and labels
    acdbHostApplicationServices()->setWorkingDatabase(m_pDb);
    const size_t nSystem = aSystem.size();
    const int nSystemLabels = nLabels, nSystemObjects = int(nSystem) - nLabels;
    ASSERT_GE(nSystemObjects, 30);
    ASSERT_GT(nSystemLabels, 0);
    // The first five objects of the system, each with its label when it has one.
    const int nPart = 5;
    size_t nPartEntities = 0;
    int nPartLabels = 0;
    for (int nSeen = 0; nPartEntities < nSystem; ++nPartEntities) {
        const bool bLabel = aSystem[nPartEntities].strClass == "AcDbMText";
        if (!bLabel && nSeen == nPart) break;
        bLabel ? ++nPartLabels : ++nSeen;
    }

    // Three copies and the first five objects of a fourth: two copies to a row.
    const int nObjects = 3 * nSystemObjects + nPart;
    BuildSampleSystems(m_pDb, nObjects);
    const std::vector<Drawn> aObjects = Entities(m_pDb, nLabels);
    ASSERT_EQ(3 * nSystem + nPartEntities, aObjects.size());
    EXPECT_EQ(3 * nSystemLabels + nPartLabels, nLabels);

    const double fTol = 1e-6 * CSampleSite::Length(kSampleSystemStepX);
    auto copyOf = [&](size_t i) { return i / nSystem; };
    std::vector<AcGePoint3d> aCopyMin(4), aCopyMax(4);
    int nReferences = 0;
    for (size_t i = 0; i < aObjects.size(); ++i) {
        const Drawn& drawn = aObjects[i];
        const Drawn& first = aObjects[i % nSystem];
        SCOPED_TRACE(drawn.strClass + " #" + std::to_string(i));
        ASSERT_EQ(first.strClass, drawn.strClass);
        // Every point it draws is the first copy's, moved by the copy's step.
        const size_t k = copyOf(i);
        const AcGeVector3d vStep(CSampleSite::Length(kSampleSystemStepX) * double(k % 2),
                                 CSampleSite::Length(kSampleSystemStepY) * double(k / 2), 0);
        // What it draws spans the first copy's, moved by the copy's step. (Not point for point: a
        // face seen edge-on may show its edges or not as the rounding of its place falls.)
        EXPECT_LT(drawn.ptMin.distanceTo(first.ptMin + vStep), fTol);
        EXPECT_LT(drawn.ptMax.distanceTo(first.ptMax + vStep), fTol);
        AcGePoint3d& ptMin = aCopyMin[k];
        AcGePoint3d& ptMax = aCopyMax[k];
        if (i % nSystem == 0) ptMin = drawn.ptMin, ptMax = drawn.ptMax;
        ptMin.set(std::min(ptMin.x, drawn.ptMin.x), std::min(ptMin.y, drawn.ptMin.y), 0);
        ptMax.set(std::max(ptMax.x, drawn.ptMax.x), std::max(ptMax.y, drawn.ptMax.y), 0);
        // What it refers to among the drawing's objects is an object of its own copy.
        for (const AcDbObjectId& idRefers : drawn.aRefers) {
            const auto pAt = std::find_if(aObjects.begin(), aObjects.end(),
                                          [&](const Drawn& other) { return other.id == idRefers; });
            if (pAt != aObjects.end()) {
                EXPECT_EQ(k, copyOf(size_t(pAt - aObjects.begin())));
                ++nReferences;
            }
        }
    }
    EXPECT_GE(nReferences, 6);  // the pipes' two in each copy at least
    // The copies' plans do not overlap.
    for (size_t a = 0; a < 4; ++a)
        for (size_t b = a + 1; b < 4; ++b)
            EXPECT_TRUE(aCopyMax[a].x < aCopyMin[b].x || aCopyMax[b].x < aCopyMin[a].x ||
                        aCopyMax[a].y < aCopyMin[b].y || aCopyMax[b].y < aCopyMin[a].y)
                << a << " " << b;
}

}  // namespace
