// The pipe's class and its record: the newest version through the host's filers, the old versions
// 0 to 3 as earlier drawings hold them, versions it does not know, and a failing read anywhere.

#include <string>
#include <vector>

#include "EntityFixture.h"
#include "GeomWire.h"
#include "HostRecordFailures.h"
#include "OldPipeRecords.h"
#include "PipeParts.h"
#include "SampleBuild.h"
#include "VrexFiler.h"
#include "VrexFitting.h"
#include "VrexPipe.h"
#include "host/filer.h"
#include "host/solid3d.h"

namespace {

class VrexPipeRecordTest : public CEntityFixture
{};

using namespace pipe_parts;

// The internal block of a pipe, for comparing two.
std::vector<unsigned char> InternalBlock(const CVrexPipe& pipe)
{
    // SaveInternal is called directly, not through dwgOutFields, so the bytes leave out the
    // entity's own fields, the class name and the version. Two pipes give equal blocks when their
    // geometry is written alike, whatever filer each was read from. A pipe without geometry fails
    // the test here and gives an empty block.
    HostDwgFiler dwg;
    CVrexFiler f(&dwg);
    EXPECT_NE(nullptr, pipe.getGeom());
    if (pipe.getGeom() != nullptr) {
        EXPECT_TRUE(pipe.getGeom()->SaveInternal(&f));
    }
    return dwg.data();
}

// A straight pipe with what the old versions kept: an outlet, an owner and an extra mesh.
void BuildOld(CVrexPipe& pipe)
{
    CGeomEntPipe& geometry = Straight(*pipe.setGeom());
    // The outlet sits halfway along the pipe, which runs from the origin to kLength on the X axis,
    // and half a diameter out in +Y, so it lies on the wall and points away from the axis.
    CGeomConnOlet outlet(Joint(CGeomPoint3d(kLength / 2, kDiameter / 2, 0), CGeomVector3d(0, 1, 0)));
    outlet.m_fPathPosition = 20.0;
    outlet.m_strMount = L"Field";
    geometry.m_aOutlet.append(outlet);
    // Together with the outlet's position of 20.0 and its mount, this value is what the version 3
    // row expects to read back; lower versions must give 0 for it.
    geometry.m_subId = CGeomObjId(__int64(0x2A));
}

}  // namespace

TEST_F(VrexPipeRecordTest, ClassIsRegisteredAsPipeUnderTheEntity)
{
    AcRxClass* pClass = CVrexPipe::desc();
    ASSERT_NE(nullptr, pClass);
    EXPECT_STREQ(L"CVrexPipe", pClass->name());
    EXPECT_STREQ(L"CVrexEntity", pClass->parentName());
    EXPECT_STREQ(L"VREX_PIPE", pClass->dxfName());
    EXPECT_EQ(0xBFF, pClass->proxyFlags());

    AcRxObject* pObject = pClass->create();
    CVrexPipe* pPipe = CVrexPipe::cast(pObject);
    ASSERT_NE(nullptr, pPipe);
    EXPECT_EQ(kObjectPipe, pPipe->GetType());
    // These checks have to come before setGeometry below, which gives the pipe its geometry. Until
    // then the getters answer null or 0.
    EXPECT_EQ(nullptr, pPipe->getGeometry());
    EXPECT_EQ(nullptr, pPipe->ConnectorHold());
    EXPECT_EQ(nullptr, pPipe->Connector(0));
    EXPECT_EQ(0, pPipe->ConnectorSize());
    EXPECT_EQ(kObjectPipe, pPipe->setGeometry()->getType());
    EXPECT_EQ(nullptr, CVrexFitting::cast(pObject));
    delete pObject;
    CVrexFitting fitting;
    EXPECT_EQ(nullptr, CVrexPipe::cast(&fitting));
    EXPECT_EQ(nullptr, CVrexPipe::cast(nullptr));

    // A copy and an assignment take the saved colour only: no geometry, no solids.
    CVrexPipe pipe;
    const CGeomBody tube = Tube();
    // The pipe gets geometry and one built solid first, so the null geometry and zero solids found
    // in the copy show that neither was taken over.
    Straight(*pipe.setGeom()).setBody(&tube);
    pipe.RecalcLayout();
    ASSERT_EQ(1, pipe.SolidSize());
    pipe.m_nSystemColor = 4;
    CVrexPipe copy(pipe);
    EXPECT_EQ(4, copy.m_nSystemColor);
    EXPECT_EQ(nullptr, copy.getGeometry());
    EXPECT_EQ(0, copy.SolidSize());
    CVrexPipe other;
    other.m_nSystemColor = 6;
    // The source has no geometry, yet the target still has its own afterwards: assignment leaves
    // it alone. The target's solid is dropped, so its count goes from 1 to 0.
    pipe = other;
    EXPECT_EQ(6, pipe.m_nSystemColor);
    EXPECT_NE(nullptr, pipe.getGeometry());
    EXPECT_EQ(0, pipe.SolidSize());
    const CVrexPipe& same = pipe;
    pipe = same;
    EXPECT_EQ(6, pipe.m_nSystemColor);
}

TEST_F(VrexPipeRecordTest, SamplePipesRoundTripThroughDwgAndDxf)
{
    for (std::unique_ptr<AcDbEntity>& pSample : SampleObjectsOf(L"CVrexPipe")) {
        const CVrexPipe* pOriginal = CVrexPipe::cast(pSample.get());
        ASSERT_NE(nullptr, pOriginal);
        HostDwgFiler dwg;
        ASSERT_EQ(Acad::eOk, pOriginal->dwgOutFields(&dwg));
        // The same filer serves for writing and reading, so it must go back to its start before
        // each read.
        dwg.rewind();
        CVrexPipe fromDwg;
        ASSERT_EQ(Acad::eOk, fromDwg.dwgInFields(&dwg));
        // Being at the end shows that the reader took exactly as much as the writer put out; a
        // field missed on reading would leave data behind.
        EXPECT_TRUE(dwg.atEnd());
        EXPECT_EQ(InternalBlock(*pOriginal), InternalBlock(fromDwg));
        // Solids are never filed: none until the next drawing.
        EXPECT_EQ(0, fromDwg.SolidSize());

        HostDxfFiler dxf;
        ASSERT_EQ(Acad::eOk, pOriginal->dxfOutFields(&dxf));
        std::vector<std::string> markers;
        size_t nClass = 0;
        const std::vector<HostDxfFiler::Item>& items = dxf.items();
        // Group code 100 marks the start of each class's part in DXF. The loop keeps the index of
        // the last marker, which must be the pipe's own, after at least one from a base class; the
        // item right behind it is then the version.
        for (size_t i = 0; i < items.size(); ++i) {
            if (items[i].code != 100) continue;
            markers.emplace_back(items[i].value);
            nClass = i;
        }
        ASSERT_GE(markers.size(), 2u);
        EXPECT_EQ("CVrexPipe", markers.back());
        ASSERT_LT(nClass + 1, items.size());
        EXPECT_EQ("4", items[nClass + 1].value);  // the version
        dxf.rewind();
        CVrexPipe fromDxf;
        ASSERT_EQ(Acad::eOk, fromDxf.dxfInFields(&dxf));
        EXPECT_EQ(InternalBlock(*pOriginal), InternalBlock(fromDxf));

        // Read again into the same object, the lists are replaced, not added to.
        dwg.rewind();
        // The object already holds the lists from the DXF read, so a reader that appended would
        // give a longer block than the original's.
        ASSERT_EQ(Acad::eOk, fromDxf.dwgInFields(&dwg));
        EXPECT_EQ(InternalBlock(*pOriginal), InternalBlock(fromDxf));
    }
    CVrexPipe empty;
    HostDwgFiler out;
    EXPECT_EQ(Acad::eNotApplicable, empty.dwgOutFields(&out));
}

TEST_F(VrexPipeRecordTest, OldVersionsReadWhatTheyKept)
{
    CVrexPipe source;
    BuildOld(source);
    const struct
    {
        int nVersion;
        int nOutlets;
        __int64 nOwner;
        bool bExtraMesh;
    } cases[] = {{0, 0, 0, false}, {1, 0, 0, false}, {2, 0, 0, true}, {3, 1, 0x2A, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nVersion);
        HostDwgFiler dwg;
        // The pipe's own dwgOutFields writes only the newest version, so the old layouts come from
        // this helper.
        ASSERT_TRUE(OldPipeRecords::WritePipe(dwg, c.nVersion, source));
        dwg.rewind();
        CVrexPipe pipe;
        ASSERT_EQ(Acad::eOk, pipe.dwgInFields(&dwg));
        EXPECT_TRUE(dwg.atEnd());
        const CGeomEntPipe* pRead = pipe.getGeom();
        ASSERT_EQ(2, pRead->ConnectorSize());
        EXPECT_TRUE(pRead->Connector(1)->m_ptOrigin.isEqualTo(CGeomPoint3d(kLength, 0, 0), 1e-12));
        EXPECT_DOUBLE_EQ(kDiameter, pRead->Connector(1)->m_fDiameter);
        ASSERT_EQ(c.nOutlets, pRead->m_aOutlet.length());
        if (c.nOutlets == 1) {
            EXPECT_DOUBLE_EQ(20.0, pRead->m_aOutlet[0].m_fPathPosition);
            EXPECT_STREQ(L"Field", pRead->m_aOutlet[0].m_strMount);
        }
        EXPECT_EQ(c.nOwner, pRead->m_subId.get());
        EXPECT_EQ(c.bExtraMesh, !pRead->m_shellGap.isEmpty());

        // Saved again, it is the newest version with what was read.
        HostDwgFiler again;
        ASSERT_EQ(Acad::eOk, pipe.dwgOutFields(&again));
        again.rewind();
        CVrexPipe back;
        ASSERT_EQ(Acad::eOk, back.dwgInFields(&again));
        // The comparison is with the pipe as read, not with the source, because the old record may
        // have dropped part of the source.
        EXPECT_EQ(InternalBlock(pipe), InternalBlock(back));
    }
}

TEST_F(VrexPipeRecordTest, VersionZeroTakesItsDrawTypeAndWireFromTheOldDrawBlock)
{
    CVrexPipe source;
    Straight(*source.setGeom());
    source.setGeom()->m_aPoints.append(CGeomPoint3d(1, 2, 3));
    CGeomWire wire;
    wire.appendLine(new CGeomLine(CGeomPoint3d(0, 0, 0), CGeomPoint3d(kLength, 0, 0)));
    wire.appendLine(new CGeomLine(CGeomPoint3d(kLength, 0, 0), CGeomPoint3d(kLength, 5, 0)));
    OldPipeRecords::DrawBlock block;
    block.cDrawType = 1;
    block.pWire = &wire;
    HostDwgFiler dwg;
    ASSERT_TRUE(OldPipeRecords::WritePipe(dwg, 0, source, block));
    dwg.rewind();
    CVrexPipe pipe;
    ASSERT_EQ(Acad::eOk, pipe.dwgInFields(&dwg));
    const CGeomEntPipe* pRead = pipe.getGeom();
    EXPECT_EQ(1, pRead->m_nDrawType);
    ASSERT_NE(nullptr, pRead->getWire());
    EXPECT_EQ(2, pRead->getWire()->m_aItems.length());
    ASSERT_EQ(1, pRead->m_aPoints.length());
    EXPECT_TRUE(pRead->m_aPoints[0].isEqualTo(CGeomPoint3d(1, 2, 3), 1e-12));

    // A draw block that breaks off reads as draw type 0 and the record as read; the host's filer
    // still tells the host of its broken stream.
    source.setGeom()->m_nDrawType = 4;
    HostDwgFiler cut;
    // The record is put together by hand in the order the reader expects: entity fields, the base
    // class's part, class name with version 0, the joint count, then two joints.
    ASSERT_EQ(Acad::eOk, source.AcDbEntity::dwgOutFields(&cut));
    {
        CVrexFiler f(&cut);
        ASSERT_TRUE(source.CVrexEntity::Save(&f));
        ASSERT_TRUE(f.setHead(L"CVrexPipe", char(0)));
        ASSERT_TRUE(f.set(char(2)));
        for (int i = 0; i < 2; ++i) ASSERT_TRUE(source.getGeom()->m_aConn[i].Save(&f));
        ASSERT_TRUE(f.set(char(3)));  // the draw block's version, then nothing
    }
    cut.rewind();
    CVrexPipe broken;
    // The status comes from the stream that ran out, but the pipe has kept what was read before
    // the break, so its two joints can still be checked.
    EXPECT_EQ(Acad::eEndOfObject, broken.dwgInFields(&cut));
    EXPECT_EQ(0, broken.getGeom()->m_nDrawType);
    EXPECT_EQ(2, broken.getGeom()->ConnectorSize());
}

TEST_F(VrexPipeRecordTest, UnknownVersionsAndFailingReadsFail)
{
    CVrexPipe source;
    BuildOld(source);
    // The newest version is 4, so 5 is the first one beyond it. The version is stored as one char,
    // so 200 and -1 also test values where the sign matters. The rest of the record is a current
    // block, which leaves the version as the reason for the refusal.
    for (int nVersion : {5, 200, -1}) {
        SCOPED_TRACE(nVersion);
        HostDwgFiler dwg;
        ASSERT_EQ(Acad::eOk, source.AcDbEntity::dwgOutFields(&dwg));
        {
            CVrexFiler f(&dwg);
            ASSERT_TRUE(source.CVrexEntity::Save(&f));
            ASSERT_TRUE(f.setHead(L"CVrexPipe", char(nVersion)));
            ASSERT_TRUE(source.getGeom()->SaveInternal(&f));
        }
        dwg.rewind();
        CVrexPipe pipe;
        EXPECT_EQ(Acad::eDwgObjectImproperlyRead, pipe.dwgInFields(&dwg));
    }

    // Versions 3 and 4 fail at every read that fails.
    for (int nVersion : {3, 4}) {
        SCOPED_TRACE(nVersion);
        HostDwgFiler dwg;
        if (nVersion == 4)
            ASSERT_EQ(Acad::eOk, source.dwgOutFields(&dwg));
        else
            ASSERT_TRUE(OldPipeRecords::WritePipe(dwg, nVersion, source));
        expectEveryHostReadFailure(dwg, [](HostDwgFiler& f, int) {
            // A new pipe for each attempt keeps data from an earlier read out of the next.
            CVrexPipe pipe;
            return pipe.dwgInFields(&f) == Acad::eOk;
        });
    }

    // A count read as negative reads no joint.
    HostDwgFiler negative;
    ASSERT_EQ(Acad::eOk, source.AcDbEntity::dwgOutFields(&negative));
    {
        CVrexFiler f(&negative);
        ASSERT_TRUE(source.CVrexEntity::Save(&f));
        ASSERT_TRUE(f.setHead(L"CVrexPipe", char(1)));
        // The record stops right after the count. Trying to read even one joint would run past the
        // end and give an error status, so eOk with no connectors shows that -3 is handled like 0.
        ASSERT_TRUE(f.set(char(-3)));
    }
    negative.rewind();
    CVrexPipe pipe;
    ASSERT_EQ(Acad::eOk, pipe.dwgInFields(&negative));
    EXPECT_EQ(0, pipe.ConnectorSize());
}
