// The product's aligned and rotated dimensions: their record and its older version, the layout
// cache read back from the host dimension and pushed into it, grip moves and transforms.

#include <cstring>
#include <memory>

#include "EntityFixture.h"
#include "GeomEntDim.h"
#include "HostRecordFailures.h"
#include "ScriptedArx.h"
#include "VrexAlignedDim.h"
#include "VrexFiler.h"
#include "VrexGripRoom.h"
#include "VrexRotatedDim.h"
#include "host/filer.h"

namespace {

const double kTol = 1e-9;

// The parts and the eight single bytes all differ, so a part read in the wrong order or split at
// the wrong place changes the memory comparison.
const _GUID kPattern = {0x0BADF00Du, 0x0A0B, 0x0C0D, {9, 8, 7, 6, 5, 4, 3, 2}};

class VrexDimTest : public CEntityFixture
{
protected:
    // The actual grip lives in a room shared by all entities and would outlast the test that set
    // it. Clearing it in the destructor also covers a test that an ASSERT ended early.
    ~VrexDimTest() override { ClearActualGrip(); }
    static void ClearActualGrip()
    {
        if (CVrexGripRoom* pRoom = CZoltEntityArx::GetGrips())
            pRoom->SetActualGrip(kGripNone, AcGePoint3d(), AcDbObjectId(), 0);
    }
};

CGeomDimId Anchor(__int64 nObject, int nKind)
{
    CGeomDimId anchor(nObject);
    anchor.m_nAnchorKind = nKind;
    // The second id follows from the first, so Anchor(11, 2) must come back with 12 as its second
    // id, which the version check relies on.
    anchor.m_idSecond = CGeomObjId(nObject + 1);
    anchor.m_cFirst = 'a';
    anchor.m_nSecond = 5;
    return anchor;
}

// The record of an older version by hand: the host's part, the marker, the version, the GUID in
// its four parts, then the two anchors without the internal block's version.
template <class Dim>
void WriteVersion0(HostDwgFiler& dwg)
{
    Dim dim;
    // The qualified call writes the entity's part alone and bypasses the override, which would add
    // the newest version of the product's part. The marker and version 0 can then be laid down by
    // hand.
    ASSERT_EQ(Acad::eOk, dim.AcDbEntity::dwgOutFields(&dwg));
    CVrexFiler f(&dwg);
    ASSERT_TRUE(f.setClass(Dim::kMarker));
    ASSERT_TRUE(f.set(char(0)));
    // Version 0 holds the GUID as an int, two shorts and eight single bytes, while version 1
    // passes it to the filer in one call. The reader therefore has to know the version before it
    // takes the GUID.
    ASSERT_TRUE(f.set(int(kPattern.Data1)) && f.set(short(kPattern.Data2)) && f.set(short(kPattern.Data3)));
    for (unsigned char c : kPattern.Data4) ASSERT_TRUE(f.set(char(c)));
    ASSERT_TRUE(Anchor(11, 2).Save(&f));
    ASSERT_TRUE(Anchor(21, 3).Save(&f));
    dwg.rewind();
}

template <class Dim>
void CheckOldVersionIsWrittenBackAsTheNewest()
{
    SCOPED_TRACE(testing::Message() << CString(Dim::kMarker).GetString());
    HostDwgFiler old;
    WriteVersion0<Dim>(old);
    Dim dim;
    ASSERT_EQ(Acad::eOk, dim.dwgInFields(&old));
    const CGeomEntDim* pDim = dim.getGeometry();
    ASSERT_NE(nullptr, pDim);
    EXPECT_EQ(0, std::memcmp(&kPattern, &pDim->m_Id, sizeof(_GUID)));
    EXPECT_EQ(3, pDim->m_aAnchor[1].m_nAnchorKind);
    // The first anchor was written for object 11, so its second id is 11 + 1.
    EXPECT_EQ(12, pDim->m_aAnchor[0].m_idSecond.get());

    // Written back: version 1, the GUID, the internal block's version 0, then the anchors.
    HostDwgFiler out;
    ASSERT_EQ(Acad::eOk, dim.dwgOutFields(&out));
    out.rewind();
    Dim host;
    // Reading just the entity's part leaves the filer exactly at the product's marker, from where
    // the fields are taken one by one.
    ASSERT_EQ(Acad::eOk, host.AcDbEntity::dwgInFields(&out));
    CVrexFiler f(&out);
    // Both start at -1, a value the record does not hold, so a read that stored nothing could not
    // pass for version 0 or 1.
    char cVersion = -1, cInternal = -1;
    _GUID guid = {};
    ASSERT_TRUE(f.getClass(Dim::kMarker));
    ASSERT_TRUE(f.get(&cVersion) && f.get(&guid) && f.get(&cInternal));
    EXPECT_EQ(1, cVersion);
    EXPECT_EQ(0, cInternal);
    CGeomDimId a, b;
    ASSERT_TRUE(a.Open(&f) && b.Open(&f));
    EXPECT_EQ(11, a.get());
    EXPECT_EQ(2, a.m_nAnchorKind);
    EXPECT_EQ(21, b.get());

    // The newest version reads back; any other fails at every call that breaks.
    out.rewind();
    // The reading by hand has moved the filer to the end of the anchors, hence the second rewind
    // before the whole object is read.
    Dim back;
    ASSERT_EQ(Acad::eOk, back.dwgInFields(&out));
    EXPECT_EQ(21, back.getGeometry()->m_aAnchor[1].get());
    // Each attempt fills a new dimension, so nothing left by an earlier, broken read can help it
    // succeed. The lambda reports success only for eOk.
    expectEveryHostReadFailure(out, [](HostDwgFiler& filer, int) {
        Dim d;
        return d.dwgInFields(&filer) == Acad::eOk;
    });
    expectEveryHostReadFailure(old, [](HostDwgFiler& filer, int) {
        Dim d;
        return d.dwgInFields(&filer) == Acad::eOk;
    });

    HostDwgFiler unknown;
    {
        Dim d;
        ASSERT_EQ(Acad::eOk, d.AcDbEntity::dwgOutFields(&unknown));
        CVrexFiler uf(&unknown);
        uf.setClass(Dim::kMarker);
        // Version 2 is one above the newest. The marker and GUID around it are in order, so the
        // version number is what the read has to refuse.
        uf.set(char(2));
        uf.set(kPattern);
        unknown.rewind();
    }
    Dim none;
    EXPECT_EQ(Acad::eDwgObjectImproperlyRead, none.dwgInFields(&unknown));

    // Geometry is created by setGeometry() or by a read; this dimension had neither, and saving it
    // is refused.
    Dim empty;
    HostDwgFiler nothing;
    EXPECT_EQ(Acad::eNotApplicable, empty.dwgOutFields(&nothing));  // no geometry
}

// The record as DXF held it before the host dimension took DXF's layout: the dimension's section
// with the extension-line points, the angles in radians, the style by handle, and a rotated
// dimension's angle in a section of its own, then the product's part as it is written now. It reads
// the same fields, and written again it is the record of now.
template <class Dim>
void CheckEarlierDxfLayoutReads(const std::string& ownSection)
{
    SCOPED_TRACE(testing::Message() << CString(Dim::kMarker).GetString());
    Dim dim;
    dim.setXLine2Point(AcGePoint3d(10, 2, 0));
    dim.setTextPosition(AcGePoint3d(5, 5.5, 0));
    dim.setTextRotation(0.25);
    dim.setElevation(1.5);
    dim.setDimlfac(2.0);
    // The cast gives null for the aligned dimension, so one template serves both classes. The
    // rotation is set, and later expected as 0.5, only for the rotated one; the aligned one must
    // report 0.
    AcDbRotatedDimension* pRotated = AcDbRotatedDimension::cast(&dim);
    if (pRotated != nullptr) pRotated->setRotation(0.5);
    CGeomEntDim* pGeom = dim.setGeometry();
    pGeom->m_Id = kPattern;
    pGeom->m_aAnchor[1] = Anchor(21, 3);
    HostDxfFiler now;
    ASSERT_EQ(Acad::eOk, dim.dxfOutFields(&now));
    const std::string text = now.text();
    // The newly written text is cut at two class markers. What stands before the host dimension
    // and from the product's part onward is kept, and only the stretch between them is replaced.
    const size_t host = text.find("100\nAcDbDimension\n"), own = text.find("100\nCVrex");
    ASSERT_NE(std::string::npos, host);
    ASSERT_NE(std::string::npos, own);
    // The groups repeat the values set above: 14, 24, 34 are the second extension point (10, 2,
    // 0), 11, 21, 31 the text position (5, 5.5, 0), 53 the text rotation, 38 the elevation and 144
    // the linear factor. A value changed in one place must be changed in the other.
    const std::string earlier =
        text.substr(0, host) +
        "100\nAcDbDimension\n 13\n0\n 23\n0\n 33\n0\n 14\n10\n 24\n2\n 34\n0\n"
        " 10\n0\n 20\n0\n 30\n0\n 11\n5\n 21\n5.5\n 31\n0\n 53\n0.25\n210\n0\n220\n0\n"
        "230\n1\n340\n0\n  1\n\n 38\n1.5\n144\n2\n" +
        ownSection + text.substr(own);
    HostDxfFiler in;
    ASSERT_TRUE(in.setText(earlier));
    Dim back;
    ASSERT_EQ(Acad::eOk, back.dxfInFields(&in));
    EXPECT_EQ(AcGePoint3d(10, 2, 0), back.xLine2Point());
    EXPECT_EQ(AcGePoint3d(5, 5.5, 0), back.textPosition());
    // Exact comparison works here because 0.25, 0.5, 1.5 and 2 have exact binary forms and survive
    // the way through text unchanged.
    EXPECT_EQ(0.25, back.textRotation());
    EXPECT_EQ(1.5, back.elevation());
    EXPECT_EQ(2.0, back.dimlfac());
    EXPECT_EQ(pRotated != nullptr ? 0.5 : 0.0, back.getGeometry()->m_fRotation);
    EXPECT_EQ(0, std::memcmp(&kPattern, &back.getGeometry()->m_Id, sizeof(_GUID)));
    EXPECT_EQ(21, back.getGeometry()->m_aAnchor[1].get());
    HostDxfFiler again;
    ASSERT_EQ(Acad::eOk, back.dxfOutFields(&again));
    // The earlier layout is not carried along: after one read and write the text is identical to
    // that of the dimension which never had it.
    EXPECT_EQ(text, again.text());
}

}  // namespace

TEST_F(VrexDimTest, EarlierDxfLayoutOfTheHostPartStillReads)
{
    CheckEarlierDxfLayoutReads<CVrexAlignedDim>("100\nAcDbAlignedDimension\n");
    // The 0.5 in group 50 must agree with the rotation the template sets, since the final
    // comparison is made on the whole text.
    CheckEarlierDxfLayoutReads<CVrexRotatedDim>("100\nAcDbRotatedDimension\n 50\n0.5\n");
}

TEST_F(VrexDimTest, Version0IsWrittenBackAsVersion1)
{
    CheckOldVersionIsWrittenBackAsTheNewest<CVrexAlignedDim>();
    CheckOldVersionIsWrittenBackAsTheNewest<CVrexRotatedDim>();
}

TEST_F(VrexDimTest, SavingReadsTheCacheBackKeepingNormalAndStyle)
{
    CVrexAlignedDim aligned;
    CVrexRotatedDim rotated;
    aligned.setXLine1Point(AcGePoint3d(1, 2, 0));
    aligned.setXLine2Point(AcGePoint3d(11, 2, 0));
    aligned.setTextPosition(AcGePoint3d(6, 5, 0));
    aligned.setTextRotation(0.25);
    aligned.setDimlfac(2.0);
    rotated.setXLine1Point(AcGePoint3d(1, 2, 0));
    rotated.setXLine2Point(AcGePoint3d(11, 2, 0));
    rotated.setRotation(0.5);
    // Each value planted in the cache differs from the host dimension's. Saving must overwrite the
    // rotation, to 0 for the aligned and 0.5 for the rotated dimension, but keep the normal and
    // the style name.
    for (CGeomEntDim* pDim : {aligned.setGeometry(), rotated.setGeometry()}) {
        pDim->m_vecNormal = CGeomVector3d(0, 1, 0);
        pDim->m_strDimStyle = L"Ducts";
        pDim->m_fRotation = 1.0;
    }
    HostDwgFiler a, r;
    ASSERT_EQ(Acad::eOk, aligned.dwgOutFields(&a));
    ASSERT_EQ(Acad::eOk, rotated.dwgOutFields(&r));

    const CGeomEntDim* pAligned = aligned.m_pGeometry;
    EXPECT_TRUE(pAligned->m_ptXLine1.isEqualTo(CGeomPoint3d(1, 2, 0), kTol));
    EXPECT_TRUE(pAligned->m_ptXLine2.isEqualTo(CGeomPoint3d(11, 2, 0), kTol));
    EXPECT_TRUE(pAligned->m_ptText.isEqualTo(CGeomPoint3d(6, 5, 0), kTol));
    EXPECT_EQ(0.25, pAligned->m_fTextRotation);
    EXPECT_EQ(2.0, pAligned->m_fLinearFactor);
    EXPECT_EQ(0.0, pAligned->m_fRotation);
    EXPECT_EQ(0.5, rotated.m_pGeometry->m_fRotation);
    // The cast gives both list elements the same const pointer type; without it the element type
    // of the braced list could not be deduced.
    for (const CGeomEntDim* pDim : {pAligned, static_cast<const CGeomEntDim*>(rotated.m_pGeometry)}) {
        EXPECT_TRUE(pDim->m_vecNormal.isEqualTo(CGeomVector3d(0, 1, 0), kTol));
        EXPECT_EQ(CString(L"Ducts"), pDim->m_strDimStyle);
    }
}

TEST_F(VrexDimTest, RecalcLayoutPushesTheCache)
{
    AcDbObjectId standardId;
    {
        AcDbDimStyleTable* pTable = nullptr;
        ASSERT_EQ(Acad::eOk, m_pDb->getDimStyleTable(pTable, AcDb::kForRead));
        ASSERT_EQ(Acad::eOk, pTable->getAt(L"Standard", standardId));
        // The table is closed again before RecalcLayout runs, because that call opens it for
        // itself.
        pTable->close();
    }
    CVrexRotatedDim* pDim = new CVrexRotatedDim();
    addEntity(pDim);
    pDim->RecalcLayout();  // without geometry: nothing
    EXPECT_TRUE(pDim->xLine2Point().isEqualTo(AcGePoint3d()));

    CGeomEntDim* pCache = pDim->setGeometry();
    pCache->m_ptXLine1 = CGeomPoint3d(0, 0, 4);
    pCache->m_ptXLine2 = CGeomPoint3d(10, 0, 6);
    pCache->m_ptText = CGeomPoint3d(5, 3, 5);
    pCache->m_vecNormal = CGeomVector3d(0, 0, 1);
    pCache->m_fLinearFactor = 3.0;
    pCache->m_fRotation = 0.75;
    pCache->m_fTextRotation = 0.1;

    // The cases build on one another, as the same dimension goes through all of them. An empty or
    // unknown name leaves the style as it was: null in the first two cases, and still Standard in
    // the last.
    struct Case
    {
        const wchar_t* szStyle;
        AcDbObjectId expect;  // the dimension's style afterwards
    } cases[] = {{L"", AcDbObjectId()},
                 {L"NoSuchStyle", AcDbObjectId()},
                 {L"Standard", standardId},
                 {L"", standardId}};
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.szStyle).GetString());
        pCache->m_strDimStyle = c.szStyle;
        pDim->RecalcLayout();
        EXPECT_EQ(c.expect, pDim->dimensionStyle());
        // The name in the cache is kept even when no such style exists, so the layout never
        // rewrites it.
        EXPECT_EQ(CString(c.szStyle), pCache->m_strDimStyle);
        // The style table and its record were closed again.
        AcDbDimStyleTable* pTable = nullptr;
        // Opening for write fails while anyone still holds the object open, so success here shows
        // that RecalcLayout closed both the table and the record.
        ASSERT_EQ(Acad::eOk, m_pDb->getDimStyleTable(pTable, AcDb::kForWrite));
        AcDbDimStyleTableRecord* pRecord = nullptr;
        EXPECT_EQ(Acad::eOk, pTable->getAt(L"Standard", pRecord, AcDb::kForWrite));
        // EXPECT does not end the test, so after a failed open the pointer may still be null.
        if (pRecord != nullptr) pRecord->close();
        pTable->close();
    }
    EXPECT_TRUE(pDim->xLine1Point().isEqualTo(AcGePoint3d(0, 0, 4)));
    EXPECT_TRUE(pDim->xLine2Point().isEqualTo(AcGePoint3d(10, 0, 6)));
    EXPECT_TRUE(pDim->textPosition().isEqualTo(AcGePoint3d(5, 3, 5)));
    EXPECT_TRUE(pDim->normal().isEqualTo(AcGeVector3d(0, 0, 1)));
    EXPECT_EQ(3.0, pDim->dimlfac());
    EXPECT_EQ(0.75, pDim->rotation());
    EXPECT_EQ(0.1, pDim->textRotation());
    // The plane through the points' middle (z 5) lies 5 above the origin.
    EXPECT_NEAR(5.0, pDim->elevation(), 1e-12);
    pDim->close();

    // Without a working drawing the style stays, the rest is laid out.
    acdbHostApplicationServices()->setWorkingDatabase(nullptr);
    CVrexAlignedDim loose;
    loose.setGeometry()->m_strDimStyle = L"Standard";
    loose.m_pGeometry->m_ptXLine2 = CGeomPoint3d(3, 0, 0);
    loose.RecalcLayout();
    // The dimension is in no database, so with no working one there is no table in which to look
    // up the name. Its points must still be pushed, as the next check shows.
    EXPECT_TRUE(loose.dimensionStyle().isNull());
    EXPECT_TRUE(loose.xLine2Point().isEqualTo(AcGePoint3d(3, 0, 0)));
    EXPECT_TRUE(loose.appendToDatabase().isNull());
}

TEST_F(VrexDimTest, GripMovesAskTheOutsideApplicationFirst)
{
    CVrexAlignedDim* pDim = new CVrexAlignedDim();
    pDim->setXLine1Point(AcGePoint3d(0, 0, 0));
    pDim->setXLine2Point(AcGePoint3d(10, 0, 0));
    pDim->setGeometry();
    const AcDbObjectId id = addEntity(pDim);
    CScriptedArx app(CZoltEntityArx::GetArx());
    // The handler captures this by reference, so setting it to 0 later makes the same handler
    // decline the request.
    int nAnswer = 1;
    // The index and value start at -1 so that the zeros checked below can only have come from the
    // request. The handler copies the data while the call is still running.
    tagARXREQUESTDATA seen = {nullptr, -1, -1};
    app.on(ARXREQ_GRIPMOVE, [&](tagARXREQUEST* pRequest) {
        seen = *static_cast<tagARXREQUESTDATA*>(pRequest->m_pData);
        return nAnswer;
    });
    AcDbIntArray first;
    first.append(0);
    const AcGeVector3d offset(0, 2, 0);

    // A zero offset, an empty index list and a missing actual grip are each turned down before the
    // application is asked, which the empty request list then confirms.
    EXPECT_EQ(Acad::eInvalidOffset, pDim->moveGripPointsAt(first, AcGeVector3d(0, 0, 0)));
    EXPECT_EQ(Acad::eInvalidContext, pDim->moveGripPointsAt(AcDbIntArray(), offset));
    EXPECT_EQ(Acad::eInvalidContext, pDim->moveGripPointsAt(first, offset));  // no actual grip
    EXPECT_TRUE(app.requests().empty());

    CVrexGripRoom* pRoom = CZoltEntityArx::GetGrips();
    ASSERT_NE(nullptr, pRoom);
    // The move is accepted only once the shared room names a grip as the actual one, here grip 0
    // of this very dimension.
    pRoom->SetActualGrip(kGripGeneral, AcGePoint3d(), id, 0);
    // Answered: the outside application moved it.
    EXPECT_EQ(Acad::eOk, pDim->moveGripPointsAt(first, offset));
    ASSERT_EQ(1u, app.requests().size());
    EXPECT_EQ(40, app.requests()[0].subject);
    // Both sides are brought to the same base class, so that the comparison is between addresses
    // of the same part of the object.
    EXPECT_EQ(static_cast<AcDbEntity*>(pDim), static_cast<AcDbEntity*>(seen.m_pObject));
    EXPECT_EQ(0, seen.m_nValue);
    EXPECT_EQ(0, seen.m_nIndex);
    // The offset is not among the request's data. It is placed in the room's actual grip, where
    // the application can read it.
    EXPECT_TRUE(pRoom->GetActualGrip()->m_vOffset.isEqualTo(offset));
    EXPECT_TRUE(pDim->xLine1Point().isEqualTo(AcGePoint3d(0, 0, 0)));

    // Not answered: the host dimension moves its own grip, and the cache follows.
    nAnswer = 0;
    EXPECT_EQ(Acad::eOk, pDim->moveGripPointsAt(first, offset));
    // With the answer 0 the first extension point moves by the offset, (0, 0, 0) + (0, 2, 0), and
    // the cache is read back in the same call. After the answer 1 it had stayed where it was.
    EXPECT_TRUE(pDim->xLine1Point().isEqualTo(AcGePoint3d(0, 2, 0)));
    EXPECT_TRUE(pDim->m_pGeometry->m_ptXLine1.isEqualTo(CGeomPoint3d(0, 2, 0), kTol));
    pDim->close();
}

TEST_F(VrexDimTest, TransformsMoveTheHostDimension)
{
    AcGeMatrix3d shift;
    shift.setToTranslation(AcGeVector3d(0, 0, 7));
    CVrexAlignedDim aligned;
    aligned.setXLine2Point(AcGePoint3d(10, 0, 0));
    // The planted rotation shows that the transform refreshes the whole cache: an aligned
    // dimension has no rotation of its own, so the 2.0 must turn to 0.
    aligned.setGeometry()->m_fRotation = 2.0;
    ASSERT_EQ(Acad::eOk, aligned.transformBy(shift));
    EXPECT_TRUE(aligned.xLine2Point().isEqualTo(AcGePoint3d(10, 0, 7)));
    EXPECT_TRUE(aligned.m_pGeometry->m_ptXLine2.isEqualTo(CGeomPoint3d(10, 0, 7), kTol));
    EXPECT_EQ(0.0, aligned.m_pGeometry->m_fRotation);

    // No geometry is set here, so the transform must move the host dimension even when there is no
    // cache to refresh.
    CVrexRotatedDim rotated;
    rotated.setXLine2Point(AcGePoint3d(10, 0, 0));
    ASSERT_EQ(Acad::eOk, rotated.transformBy(shift));
    EXPECT_TRUE(rotated.xLine2Point().isEqualTo(AcGePoint3d(10, 0, 7)));
}
