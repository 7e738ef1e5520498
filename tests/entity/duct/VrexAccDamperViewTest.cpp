// The readers of old damper, collar, parts-block and handle records, written by hand through the
// host's DWG and DXF filers, and the conversions they make on the way in.

#include <functional>

#include "EntityFixture.h"
#include "HostRecordFailures.h"
#include "GeomAccCollar.h"
#include "GeomAccDamper.h"
#include "GeomMeasure.h"
#include "GeomOldTextPlace.h"
#include "GeomPlace.h"
#include "GeomPoint2d.h"
#include "GeomVariable.h"
#include "VrexAccDamperView.h"
#include "VrexFiler.h"
#include "OldFittingRecords.h"
#include "host/filer.h"

namespace {

// Adds no state to the shared fixture. The tests build their dampers, collars and handles as
// locals inside the reading lambda, so what the DWG pass leaves in an object can't leak into the
// DXF pass.
class VrexAccDamperViewTest : public CEntityFixture
{};

// Reaches the two conversions, which only the readers call.
struct DamperView : CVrexAccDamperView
{
    using CVrexAccDamperView::ConvertNewAuto;
    using CVrexAccDamperView::PatchOldDamperTypes;
};

// Fills a filer with one record. The helpers below may run it several times, so it must write the
// same fields on every run.
typedef std::function<void(CVrexFiler&)> Writer;
// Reads one record into a fresh object, checks that object, and returns the answer of the reader
// under test. The checks sit inside the lambda because the object dies with it, so they also run
// when the read is expected to fail.
typedef std::function<int(CVrexFiler&)> Reader;

using namespace OldFittingRecords;
typedef OldFittingRecords::Collar OldCollar;

// Filed as an int directly after a record. A reader that takes one field too few or too many gets
// something else here, which exposes a wrong layout even when the values in the record itself came
// out right.
const int kSentinel = 4242;

// Writes the record and a sentinel through a host filer and reads it back: the reader's answer,
// and, when it succeeded, whether the field after the record still reads right.
template <class HostFiler>
void WriteAndRead(const char* szFiler, const Writer& write, const Reader& read, int nExpected)
{
    // Both filers run the same checks from the same lines, so this label is what tells a DWG
    // failure from a DXF one.
    SCOPED_TRACE(szFiler);
    HostFiler host;
    {
        // The writing filer lives in its own block and is gone before the host is rewound. Reading
        // then starts with a new CVrexFiler, so nothing but the host's stored fields passes from
        // one side to the other.
        CVrexFiler f(&host);
        write(f);
        ASSERT_TRUE(f.set(kSentinel));
    }
    host.rewind();
    CVrexFiler f(&host);
    // Readers may answer with any nonzero value, so the answer is reduced to 0 or 1 before it is
    // compared.
    EXPECT_EQ(nExpected, read(f) ? 1 : 0);
    // A failed read stops somewhere inside the record, where the next field says nothing, so the
    // sentinel is looked for after an expected success only. The zero in nNext keeps an untouched
    // variable from passing for the sentinel.
    if (nExpected) {
        int nNext = 0;
        EXPECT_TRUE(f.get(&nNext) && nNext == kSentinel);
    }
}

void ForBothFilers(const Writer& write, const Reader& read, int nExpected = 1)
{
    // The template argument must be spelled out, because the host filer type appears in no
    // parameter and can't be deduced.
    WriteAndRead<HostDwgFiler>("DWG", write, read, nExpected);
    WriteAndRead<HostDxfFiler>("DXF", write, read, nExpected);
}

// Makes each DWG read of the record fail in turn; check() sees the answer and the object.
void ForEveryFailingRead(const Writer& write, const Reader& read)
{
    // The record is written once, without a sentinel, and then reread with a new CVrexFiler for
    // each simulated failure. The lambda reports plain success or failure to the helper; what a
    // half-read object may hold is checked inside the reader passed in.
    HostDwgFiler dwg;
    {
        CVrexFiler f(&dwg);
        write(f);
    }
    expectEveryHostReadFailure(dwg, [&read](HostDwgFiler& host, int) {
        CVrexFiler f(&host);
        return read(f) != 0;
    });
}

// A box mesh from the origin to the corner, on a frame whose X is world Y and Z world Z (so its Y
// is world -X): in that frame it is corner.y wide and corner.x high.
CGeomShell BoxShell(const CGeomPoint3d& ptCorner)
{
    // The frame's Y is Z cross X, (0,0,1) x (0,1,0) = (-1,0,0). The origin (1,1,0) is neither a
    // corner nor the middle of the box, so a section measured from the origin instead of from the
    // mesh's extents would come out wrong.
    CGeomShell shell;
    shell.createBox(CGeomPoint3d(0, 0, 0), ptCorner);
    shell.m_ptOrigin = CGeomPoint3d(1, 1, 0);
    shell.m_vXDir = CGeomVector3d(0, 1, 0);
    shell.m_vZDir = CGeomVector3d(0, 0, 1);
    return shell;
}

// Measured in its frame this box is 12 wide (world Y) and 8 high (world X). Those are the m_dWidth
// and m_dHeight expected of old dampers; the depth of 3 lies along the frame's Z and enters
// neither.
const CGeomShell kBox = BoxShell(CGeomPoint3d(8, 12, 3));

}  // namespace

// ------------------------------------------------------------------ old dampers

TEST_F(VrexAccDamperViewTest, OldDampersMeasureTheirShellAndTakeTheTypePatch)
{
    // The first two fields choose the record to write, the rest are the results expected after
    // reading. Side 0 has no column because its handle is expected to stay kDamperHandleNone
    // throughout.
    struct Case
    {
        int nVersion;
        int nType;
        int nFlags;
        double fAngle;
        int nHandle1;    // side-1 handle type
        int nRodAdd1;    // side-1 extension style
        double fRodAdd;  // extension length
    };
    // The patch adds a multiple of 256 chosen by the filed type: types 0 and 1 add 256, 4 adds
    // 512, 3 and 6 add 768, 2 adds 1024, 5 adds 1536 and 7 adds nothing. The low byte is 1 in
    // versions 0 and 1 and the filed 6 from version 2 on. The filed 0.5 becomes 0.5 * 90 = 45 in
    // version 0 except for type 3. A type that brings a handle also sets the extension to 5, even
    // over the 2 filed by version 4.
    const Case cases[] = {
        {0, 2, 1 + 1024, 45.0, kDamperHandleCylinder, 2, 5.0},
        {0, 3, 1 + 768, 0.5, kDamperHandleNone, 0, 0.0},  // type 3 filed its angle in degrees
        {0, 7, 1, 45.0, kDamperHandleNone, 0, 0.0},       // no kind bits, the shaft all the same
        {0, 1, 1 + 256, 45.0, kDamperHandleHemisphere, 1, 5.0},
        {0, 5, 1 + 1536, 45.0, kDamperHandleSphere, 1, 5.0},
        {1, 6, 1 + 768, 0.5, kDamperHandleHemisphere, 1, 5.0},  // only version 0 counts quarter turns
        {2, 4, 6 + 512, 0.5, kDamperHandleNone, 0, 2.0},        // the filed kind and extension
        {3, 0, 6 + 256, 0.5, kDamperHandleNone, 0, 2.0},
        {4, 2, 6 + 1024, 0.5, kDamperHandleCylinder, 2, 5.0},
    };
    // Every row files the same 0.5 and the same box, so differences between rows come from the
    // version and the type alone.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "version " << c.nVersion << ", type " << c.nType);
        ForBothFilers([&](CVrexFiler& f) { WriteDamper(f, c.nVersion, c.nType, 0.5, kBox); },
                      [&](CVrexFiler& f) {
                          CGeomAccDamper damper;
                          const int nOk = CVrexAccDamperView::Open(&damper, &f);
                          // Width and height are compared with a tolerance because they are
                          // measured from the mesh; the values below that are filed or assigned
                          // are compared exactly.
                          EXPECT_NEAR(12.0, damper.m_dWidth, 1e-9);
                          EXPECT_NEAR(8.0, damper.m_dHeight, 1e-9);
                          EXPECT_EQ(c.nFlags, damper.m_nFlags);
                          EXPECT_DOUBLE_EQ(c.fAngle, damper.m_dValue6);
                          EXPECT_DOUBLE_EQ(1.5, damper.m_dValue5);
                          EXPECT_EQ(3, damper.m_nValue7);
                          EXPECT_EQ(0.1, damper.m_dRodDiameter);
                          EXPECT_EQ(2, damper.m_pRod->m_nStyle);
                          EXPECT_FALSE(damper.m_pRod->isEmpty());  // built again
                          EXPECT_EQ(c.fRodAdd, damper.m_dRodAddLength);
                          // Side 1 is the side on which the patch puts a handle and an extension
                          // style.
                          const CGeomAccDamperHandle& handle = damper.m_pHandles[1];
                          EXPECT_EQ(c.nHandle1, handle.getType());
                          EXPECT_EQ(c.nRodAdd1, damper.m_pRodAdds[1].m_nStyle);
                          EXPECT_EQ(kDamperHandleNone, damper.m_pHandles[0].getType());
                          // A cylinder needs two sizes, a diameter of 2.5 and a length of 5, while
                          // the hemisphere and the sphere have a diameter of 5 and must not carry
                          // a Length variable. With no handle type the variable list has to stay
                          // empty.
                          if (c.nHandle1 == kDamperHandleCylinder) {
                              EXPECT_EQ(2.5, handle.m_vars.GetVarDblValue(L"Diameter"));
                              EXPECT_EQ(5.0, handle.m_vars.GetVarDblValue(L"Length"));
                              EXPECT_FALSE(handle.isEmpty());
                          } else if (c.nHandle1 != kDamperHandleNone) {
                              EXPECT_EQ(5.0, handle.m_vars.GetVarDblValue(L"Diameter"));
                              EXPECT_EQ(nullptr, handle.m_vars.Variable(L"Length"));
                          } else {
                              EXPECT_EQ(0, handle.m_vars.Size());
                          }
                          return nOk;
                      });
    }
}

TEST_F(VrexAccDamperViewTest, TheMeasuredSectionIsInInchesWhateverTheDrawingUnit)
{
    // The push has to be matched by the pop at the end, or later tests would run in millimetres. A
    // failed assertion inside WriteAndRead leaves just that helper, so the pop is still reached.
    CGeomMeasure::PushLength(VrexDb::kLengthMillimeters);
    // The same box as kBox in millimetres: 12 * 25.4 = 304.8 wide, which has to come back as 12.
    // Without the conversion the width would read 304.8.
    const CGeomShell box = BoxShell(CGeomPoint3d(8 * 25.4, 12 * 25.4, 3 * 25.4));
    ForBothFilers([&](CVrexFiler& f) { WriteDamper(f, 1, 0, 0.5, box); },
                  [&](CVrexFiler& f) {
                      CGeomAccDamper damper;
                      const int nOk = CVrexAccDamperView::Open(&damper, &f);
                      EXPECT_NEAR(12.0, damper.m_dWidth, 1e-9);
                      EXPECT_NEAR(8.0, damper.m_dHeight, 1e-9);
                      return nOk;
                  });
    CGeomMeasure::PopLength();
}

TEST_F(VrexAccDamperViewTest, NewerOldDampersKeepTheirFiledKindAndReadTheirParts)
{
    // From version 5 on the record holds its own width, height and parts, so nothing is measured
    // from a mesh and no type is patched in. The inner loop adds the parts block with a frame
    // record (1) or leaves it without one (0).
    for (int nVersion : {5, 6, 7}) {
        for (int nView : {0, 1}) {
            SCOPED_TRACE(testing::Message() << "version " << nVersion << ", parts block " << nView);
            ForBothFilers([&](CVrexFiler& f) { WriteDamperWithParts(f, nVersion, 3, nView); },
                          [&](CVrexFiler& f) {
                              CGeomAccDamper damper;
                              const int nOk = CVrexAccDamperView::Open(&damper, &f);
                              // A patch would have added a multiple of 256, so a bare 3 shows that
                              // the filed kind went through unchanged.
                              EXPECT_EQ(3, damper.m_nFlags);  // no patch
                              EXPECT_EQ(L"K", damper.m_strKey);
                              EXPECT_EQ(14.0, damper.m_dWidth);
                              EXPECT_EQ(6.0, damper.m_dHeight);
                              EXPECT_EQ(30.0, damper.m_dValue6);
                              EXPECT_EQ(1.5, damper.m_dValue5);
                              // The rod diameter is read up to version 6 and stays 0 in version 7,
                              // which is in turn the one of the three that carries the text.
                              EXPECT_EQ(nVersion <= 6 ? 0.4 : 0.0, damper.m_dRodDiameter);
                              EXPECT_EQ(nVersion == 7 ? L"TEXT" : L"", damper.m_strText);
                              // The frame style of version 5, overwritten by a frame record.
                              const int nFrame = nView == 1 ? 9 : nVersion == 5 ? 4 : 1;
                              // Version 5 without a frame record gives its own style 4; with one
                              // it gives 9, because the record is applied after the filed style.
                              // Versions 6 and 7 without the record keep style 1.
                              EXPECT_EQ(nFrame, damper.m_pFrame->m_nStyle);
                              EXPECT_EQ(3, damper.m_pRod->m_nStyle);
                              EXPECT_EQ(1, damper.m_pRodAdds[1].m_nStyle);
                              EXPECT_EQ(kDamperHandleSphere, damper.m_pHandles[0].getType());
                              EXPECT_EQ(kDamperHandleCone, damper.m_pHandles[1].getType());
                              EXPECT_EQ(CGeomVector3d(0, 0, 2), damper.m_pHandles[1].m_vecOffset);
                              EXPECT_EQ(4.0, damper.m_pHandles[0].m_vars.GetVarDblValue(L"Diameter"));
                              return nOk;
                          });
        }
    }
}

TEST_F(VrexAccDamperViewTest, UnknownVersionsFail)
{
    // 8 and 9 are the current record, which the damper reads itself.
    for (int nVersion : {8, 9, 200}) {
        SCOPED_TRACE(nVersion);
        HostDwgFiler dwg;
        {
            CVrexFiler f(&dwg);
            f.set(char(nVersion));
        }
        dwg.rewind();
        CVrexFiler f(&dwg);
        CGeomAccDamper damper;
        EXPECT_EQ(0, CVrexAccDamperView::Open(&damper, &f));
        // A converted damper of versions 0 to 4 gets a rod diameter of 0.1, so 0 shows that the
        // conversion was not reached.
        EXPECT_EQ(0, damper.m_dRodDiameter);
    }
    HostDwgFiler dwg;
    CVrexFiler f(&dwg);
    // Open also takes a collar, so a bare nullptr would not say which overload is meant; the cast
    // picks the damper's.
    EXPECT_EQ(0, CVrexAccDamperView::Open(static_cast<CGeomAccDamper*>(nullptr), &f));
    CGeomAccDamper damper;
    EXPECT_EQ(0, CVrexAccDamperView::Open(&damper, nullptr));
}

TEST_F(VrexAccDamperViewTest, DroppedPointCountsSizeNothing)
{
    // A negative count reads no point; the frame after it follows at once.
    ForBothFilers([&](CVrexFiler& f) { WriteDamper(f, 3, 0, 0.5, kBox, -1); },
                  [&](CVrexFiler& f) {
                      CGeomAccDamper damper;
                      const int nOk = CVrexAccDamperView::Open(&damper, &f);
                      EXPECT_EQ(6 + 256, damper.m_nFlags);
                      return nOk;
                  });

    // A huge count on a short stream fails at the first point that is not there.
    for (int nVersion : {3, 4}) {
        SCOPED_TRACE(nVersion);
        // The count must not be used to reserve room: two thousand million points would exhaust
        // memory long before the stream runs out. The last argument expects the failure, so no
        // sentinel is looked for.
        ForBothFilers([&](CVrexFiler& f) { WriteDamper(f, nVersion, 0, 0.5, kBox, 2000000000); },
                      [&](CVrexFiler& f) {
                          CGeomAccDamper damper;
                          const int nOk = CVrexAccDamperView::Open(&damper, &f);
                          EXPECT_EQ(0, damper.m_dRodDiameter == 0.1);  // nothing converted
                          return nOk;
                      },
                      0);
    }
}

TEST_F(VrexAccDamperViewTest, AFailedDamperReadConvertsNothing)
{
    // Versions 0 and 4 take the type patch, version 6 reads its parts instead, so both ways
    // through the reader are cut short at each of their reads.
    for (int nVersion : {0, 4, 6}) {
        SCOPED_TRACE(nVersion);
        ForEveryFailingRead(
            [&](CVrexFiler& f) {
                if (nVersion <= 4)
                    WriteDamper(f, nVersion, 2, 0.5, kBox);
                else
                    WriteDamperWithParts(f, nVersion, 3);
            },
            [&](CVrexFiler& f) {
                CGeomAccDamper damper;
                const int nOk = CVrexAccDamperView::Open(&damper, &f);
                if (!nOk) {
                    // These are marks of the conversion: the rod diameter 0.1, the 1024 that type
                    // 2 adds, and the 45 that version 0 makes from 0.5 quarter turns. A reader
                    // that converted while still reading would leave one of them behind after a
                    // later read fails.
                    EXPECT_NE(0.1, damper.m_dRodDiameter);
                    EXPECT_EQ(0, damper.m_nFlags & 1024);
                    EXPECT_NE(45.0, damper.m_dValue6);
                }
                return nOk;
            });
    }
}

TEST_F(VrexAccDamperViewTest, APatchedDamperSavedKeepsTheLowByteOfItsKind)
{
    CGeomAccDamper damper;
    damper.m_nFlags = 1;
    // Type 2 adds 1024 to the flags, 1 + 1024 = 1025, and puts a cylinder handle on side 1. The
    // patch is called directly here, so no old record is involved.
    EXPECT_EQ(1, DamperView::PatchOldDamperTypes(&damper, 2));
    EXPECT_EQ(1025, damper.m_nFlags);

    HostDwgFiler dwg;
    {
        CVrexFiler f(&dwg);
        ASSERT_TRUE(damper.Save(&f));
    }
    dwg.rewind();
    CVrexFiler f(&dwg);
    CGeomAccDamper back;
    // This is the damper's own reader on its current record, not the reader of old ones. The
    // record keeps the low byte, 1025 & 255 = 1.
    ASSERT_TRUE(back.Open(&f));
    EXPECT_EQ(1, back.m_nFlags);
    // The kind bits lived in memory only, so the reopened damper is another kind.
    EXPECT_EQ(0, back.IsIdentical(&damper));
    // The handle is filed as a part of its own, so it survives the round trip although the kind
    // bits that brought it do not.
    EXPECT_EQ(kDamperHandleCylinder, back.m_pHandles[1].getType());
}

// ------------------------------------------------------------------ handles and placements

TEST_F(VrexAccDamperViewTest, OldTextHandlesTurnTheirPlacementsIntoPositions)
{
    // Three placements with one distinguishing setting or more apiece, so that a swapped order
    // shows: the first becomes the rule's main position, the second and third its further
    // positions 0 and 1.
    CGeomOldTextPlace first, second, third;
    first.m_nTextDir = 3;
    first.m_dOffset1 = -2.0;
    first.m_nOffsetDir1 = 3;
    // The interval list is emptied first so that the appended pair is the only one, and the single
    // converted interval can be checked by its end of 80.
    first.m_arrIntervals.setLogicalLength(0);
    first.m_arrIntervals.append(tagDOUBLE2{10.0, 80.0});
    second.m_nAlignH = 2;
    third.m_nAlignV = 1;
    for (int nVersion : {0, 1}) {
        SCOPED_TRACE(nVersion);
        ForBothFilers(
            [&](CVrexFiler& f) {
                WriteHandle(f, nVersion, kDamperHandleText, {&first, &second, &third});
            },
            [&](CVrexFiler& f) {
                CGeomAccDamperHandle handle;
                const int nOk = CVrexAccDamperView::OpenHandle(&handle, &f);
                EXPECT_EQ(kDamperHandleText, handle.getType());
                const CGeomPlace* pRule = handle.getTextInfo();
                // Without a rule there is nothing to look at. Returning 0 makes the caller's
                // comparison fail instead of following a null pointer.
                if (!pRule) return 0;
                EXPECT_EQ(3, pRule->m_nView);
                EXPECT_EQ(CGeomVector3d(0, 1, 0), pRule->m_vXDir);
                EXPECT_EQ(CGeomVector3d(0, 0, -1), pRule->m_vZDir);
                // The offset vector belongs to version 1; a version 0 handle must keep zero.
                EXPECT_EQ(CGeomVector3d(0, 0, nVersion == 1 ? 2 : 0), handle.m_vecOffset);
                // Text direction 3 converts to kPlaceVectorFlow1 and the offset of -2 gives one
                // entry. The base point kind kPlacePointDamper is set by the conversion, so it
                // also shows that the position was converted at all.
                EXPECT_EQ(kPlaceVectorFlow1, pRule->m_posMain.m_vecText.m_nKind);
                EXPECT_EQ(kPlacePointDamper, pRule->m_posMain.m_ptBase.m_nKind);
                EXPECT_EQ(1, pRule->m_posMain.m_arrIntervals.length());
                EXPECT_EQ(80.0, pRule->m_posMain.m_arrIntervals[0].cy);
                EXPECT_EQ(1, pRule->m_posMain.m_arrOffsets.length());
                EXPECT_EQ(2, pRule->m_arrPos.length());
                if (pRule->m_arrPos.length() == 2) {
                    EXPECT_EQ(2, pRule->m_arrPos[0].m_nAlignH);
                    EXPECT_EQ(1, pRule->m_arrPos[1].m_nAlignV);
                    EXPECT_EQ(kPlacePointDamper, pRule->m_arrPos[1].m_ptBase.m_nKind);
                }
                return nOk;
            });
    }

    // No old placement leaves the rule's built-in position as the new rule made it.
    ForBothFilers([&](CVrexFiler& f) { WriteHandle(f, 0, kDamperHandleText); },
                  [&](CVrexFiler& f) {
                      CGeomAccDamperHandle handle;
                      const int nOk = CVrexAccDamperView::OpenHandle(&handle, &f);
                      // A new handle set to the text type supplies the expected direction, so this
                      // check follows the built-in position if that ever changes.
                      CGeomAccDamperHandle fresh;
                      fresh.setType(kDamperHandleText);
                      const CGeomPlace* pRule = handle.getTextInfo();
                      if (!pRule) return 0;
                      EXPECT_EQ(0, pRule->m_arrPos.length());
                      EXPECT_EQ(fresh.getTextInfo()->m_posMain.m_vecText.m_nKind,
                                pRule->m_posMain.m_vecText.m_nKind);
                      EXPECT_EQ(kPlacePointNone, pRule->m_posMain.m_ptBase.m_nKind);
                      return nOk;
                  });
}

TEST_F(VrexAccDamperViewTest, HandleVersionTwoReadsItsRuleAndOtherTypesNone)
{
    ForBothFilers([&](CVrexFiler& f) { WriteHandle(f, 2, kDamperHandleText); },
                  [&](CVrexFiler& f) {
                      CGeomAccDamperHandle handle;
                      const int nOk = CVrexAccDamperView::OpenHandle(&handle, &f);
                      // Version 2 files the rule itself, so its view and its one further position
                      // are read straight in, with no old placement to convert.
                      EXPECT_TRUE(handle.getTextInfo() && handle.getTextInfo()->m_nView == 4 &&
                                  handle.getTextInfo()->m_arrPos.length() == 1);
                      return nOk;
                  });
    ForBothFilers([&](CVrexFiler& f) { WriteHandle(f, 2, kDamperHandleBox); },
                  [&](CVrexFiler& f) {
                      CGeomAccDamperHandle handle;
                      // The handle starts as a text handle with a rule, so the read has to replace
                      // the type and drop the rule that belongs to the old one.
                      handle.setType(kDamperHandleText);
                      const int nOk = CVrexAccDamperView::OpenHandle(&handle, &f);
                      EXPECT_EQ(kDamperHandleBox, handle.getType());
                      EXPECT_EQ(nullptr, handle.getTextInfo());
                      return nOk;
                  });
    // Version 3 fails, and leaves no rule behind.
    HostDwgFiler dwg;
    {
        CVrexFiler f(&dwg);
        WriteHandle(f, 3, kDamperHandleText);
    }
    dwg.rewind();
    CVrexFiler f(&dwg);
    CGeomAccDamperHandle handle;
    // Again a rule is present beforehand: a refused version must clear it, not leave the earlier
    // one standing beside a failed read.
    handle.setType(kDamperHandleText);
    EXPECT_EQ(0, CVrexAccDamperView::OpenHandle(&handle, &f));
    EXPECT_EQ(nullptr, handle.getTextInfo());
}

TEST_F(VrexAccDamperViewTest, AFailedOldPlacementLeavesThePositionsUnconverted)
{
    CGeomOldTextPlace place;
    place.m_nTextDir = 0;
    ForEveryFailingRead(
        [&](CVrexFiler& f) {
            // With two placements a failure can fall after the first has been read whole. Even
            // then the main position must be untouched, so conversion has to wait until both are
            // in.
            WriteHandle(f, 1, kDamperHandleText, {&place, &place});
        },
        [&](CVrexFiler& f) {
            CGeomAccDamperHandle handle;
            const int nOk = CVrexAccDamperView::OpenHandle(&handle, &f);
            // A read that fails early may leave no rule, so the positions are checked just when
            // there is one.
            if (!nOk && handle.getTextInfo()) {
                EXPECT_EQ(kPlacePointNone, handle.getTextInfo()->m_posMain.m_ptBase.m_nKind);
                EXPECT_EQ(0, handle.getTextInfo()->m_arrPos.length());
            }
            return nOk;
        });
}

TEST_F(VrexAccDamperViewTest, OldPlacementsConvertByTheirCodes)
{
    // The text direction codes.
    const struct
    {
        int nDir;
        int nKind;
        double fLength;
    } texts[] = {
        {0, kPlaceVectorViewY, 1.0},  {1, kPlaceVectorViewY, -1.0},  {2, kPlaceVectorViewX, 1.0},
        {3, kPlaceVectorFlow1, 1.0},  {4, kPlaceVectorConn0X, 1.0},  {5, kPlaceVectorViewX, 1.0},
        {6, kPlaceVectorFlow1, -1.0}, {7, kPlaceVectorConn0X, -1.0}, {8, kPlaceVectorViewX, 1.0},
    };
    // The sign of a direction is kept in the vector's length: code 1 is code 0 reversed, 6 is 3
    // reversed and 7 is 4 reversed. Codes 5 and 8 give the same vector as 2.
    for (const auto& t : texts) {
        SCOPED_TRACE(t.nDir);
        CGeomOldTextPlace old;
        old.m_nTextDir = t.nDir;
        CGeomPlacePos pos;
        EXPECT_EQ(1, DamperView::ConvertNewAuto(&pos, &old));
        EXPECT_EQ(t.nKind, pos.m_vecText.m_nKind);
        EXPECT_EQ(t.fLength, pos.m_vecText.getLength());
    }

    // Offsets, alignments, shifts, the angle and the base point.
    const struct
    {
        int nDir1;
        double fOffset1;
        int nDir2;
        double fOffset2;
        std::vector<std::pair<int, double>> aOffsets;
    } offsets[] = {
        {3, -2.0, 1, 0.0, {{kPlaceVectorDamperX, 2.0}}},
        {0, 5e-7, 1, -5e-7, {}},
        {1, 1.0, 2, 3.0, {{kPlaceVectorViewY, 1.0}, {kPlaceVectorViewZ, 3.0}}},
        {9, 4.0, 0, -1.0, {{kPlaceVectorViewX, 4.0}, {kPlaceVectorViewX, -1.0}}},
    };
    for (const auto& o : offsets) {
        CGeomOldTextPlace old;
        old.m_nOffsetDir1 = o.nDir1;
        old.m_dOffset1 = o.fOffset1;
        old.m_nOffsetDir2 = o.nDir2;
        old.m_dOffset2 = o.fOffset2;
        old.m_nAlignH = 3;
        old.m_nAlignV = 2;
        old.m_dAngle = 15.0;
        old.m_dShiftAlong = 1.25;
        old.m_dShiftAcross = -0.5;
        old.SetInterval(90.0, 180.0);
        CGeomPlacePos pos;
        // The three base values start at 7 so that the conversion has to clear them; left at their
        // defaults, the zero sum below could not tell clearing from ignoring.
        pos.m_ptBase.m_nValue1 = pos.m_ptBase.m_nValue2 = pos.m_ptBase.m_nValue3 = 7;
        DamperView::ConvertNewAuto(&pos, &old);
        // An assertion rather than an expectation, because the loop indexes the expected list by
        // the converted length and would run past its end if the two differed.
        ASSERT_EQ(static_cast<int>(o.aOffsets.size()), pos.m_arrOffsets.length());
        for (int i = 0; i < pos.m_arrOffsets.length(); ++i) {
            EXPECT_EQ(o.aOffsets[i].first, pos.m_arrOffsets[i].m_nKind);
            EXPECT_EQ(o.aOffsets[i].second, pos.m_arrOffsets[i].getLength());
        }
        // A horizontal alignment of 3 is turned into 0, whereas the 2 used in the text handle test
        // above is kept. The vertical 2 passes unchanged.
        EXPECT_EQ(0, pos.m_nAlignH);
        EXPECT_EQ(2, pos.m_nAlignV);
        EXPECT_EQ(15.0, pos.m_dAngle);
        EXPECT_EQ(1.25, pos.m_dShiftAlong);
        EXPECT_EQ(-0.5, pos.m_dShiftAcross);
        ASSERT_EQ(1, pos.m_arrIntervals.length());
        EXPECT_EQ(90.0, pos.m_arrIntervals[0].cx);
        EXPECT_EQ(kPlacePointDamper, pos.m_ptBase.m_nKind);
        EXPECT_EQ(0, pos.m_ptBase.m_nValue1 + pos.m_ptBase.m_nValue2 + pos.m_ptBase.m_nValue3);
    }
}

// ------------------------------------------------------------------ old collars

namespace {

// The collar whose values the old collar records file.
CGeomAccCollar SourceCollar()
{
    CGeomAccCollar collar;
    // Assigning through the base reference replaces the shell part alone and leaves the collar's
    // own fields as constructed. The damper gets its mesh in the same way below.
    static_cast<CGeomShell&>(collar) = BoxShell(CGeomPoint3d(1, 1, 1));
    collar.m_strName = L"C";
    collar.m_nFlags = 5;
    collar.m_dSize1 = 20;
    collar.m_dSize2 = 10;
    collar.m_dExitDiameter = 8;
    collar.m_dExitLength = 6;
    collar.m_strKind = L"Kind";
    collar.m_strInstall = L"Roof";
    collar.m_dSize5 = 33;
    collar.m_dSize3 = 1;
    collar.m_dSize4 = 2;
    static_cast<CGeomShell&>(*collar.m_pDamper) = kBox;
    collar.m_pDamper->m_dValue6 = 45;
    return collar;
}

// Pairs the fixed source values with the settings of one old record, so a test names just the
// version and the flags it is about.
void WriteOldCollar(CVrexFiler& f, const OldCollar& c)
{
    WriteCollar(f, c, SourceCollar());
}

}  // namespace

TEST_F(VrexAccDamperViewTest, OldCollarsReadEveryVersion)
{
    for (int v = 0; v <= 11; ++v) {
        SCOPED_TRACE(v);
        ForBothFilers([&](CVrexFiler& f) { WriteOldCollar(f, OldCollar{v}); },
                      [&](CVrexFiler& f) {
                          CGeomAccCollar collar;
                          // Set before the read to tell a field that the version does not file,
                          // which must keep this text, from one that was read.
                          collar.m_strKind = L"Before";
                          const int nOk = CVrexAccDamperView::Open(&collar, &f);
                          EXPECT_EQ(L"C", collar.m_strName);
                          EXPECT_EQ(5, collar.m_nFlags);
                          EXPECT_EQ(20.0, collar.m_dSize1);
                          EXPECT_EQ(10.0, collar.m_dSize2);
                          EXPECT_EQ(8.0, collar.m_dExitDiameter);
                          EXPECT_EQ(6.0, collar.m_dExitLength);
                          EXPECT_EQ(1.0, collar.m_dSize3);
                          EXPECT_EQ(2.0, collar.m_dSize4);
                          // Up to version 2 the value comes from the filed angle pair and is
                          // converted to 45; later versions file the 33 directly.
                          EXPECT_EQ(v <= 2 ? 45.0 : 33.0, collar.m_dSize5);
                          EXPECT_EQ(v >= 10 ? L"Kind" : L"Before", collar.m_strKind);
                          // From version 8 on the text itself is filed. Earlier versions end up
                          // with Shop, version 7 by way of its mount flag, which is 0 here.
                          EXPECT_EQ(v >= 8 ? L"Roof" : L"Shop", collar.m_strInstall);
                          // Versions 10 and 11 carry their damper in its old record.
                          EXPECT_EQ(v >= 10 ? 1025 : 0, collar.m_pDamper->m_nFlags);
                          return nOk;
                      });
    }
}

TEST_F(VrexAccDamperViewTest, OldCollarConversions)
{
    // The angle pair: a second value is the angle itself.
    OldCollar degrees{0};
    // The first value counts in quarter turns, so 0.5 alone gives 45. A nonzero second value takes
    // over and is used as it stands, which gives 30 here.
    degrees.ptAngle = CGeomPoint2d(0.5, 30.0);
    ForBothFilers([&](CVrexFiler& f) { WriteOldCollar(f, degrees); },
                  [&](CVrexFiler& f) {
                      CGeomAccCollar collar;
                      const int nOk = CVrexAccDamperView::Open(&collar, &f);
                      EXPECT_EQ(30.0, collar.m_dSize5);
                      return nOk;
                  });

    // Versions 1 and 2 place the collar its length back from the stored point, unscaled.
    CGeomMeasure::PushLength(VrexDb::kLengthMillimeters);
    for (int v : {1, 2}) {
        ForBothFilers([&](CVrexFiler& f) { WriteOldCollar(f, OldCollar{v}); },
                      [&](CVrexFiler& f) {
                          CGeomAccCollar collar;
                          const int nOk = CVrexAccDamperView::Open(&collar, &f);
                          // Millimetres are pushed so that a length converted from inches on the
                          // way would grow 25.4 times and move the origin away from x = 4.
                          EXPECT_EQ(CGeomPoint3d(4, 0, 0), collar.m_ptOrigin);
                          EXPECT_EQ(CGeomVector3d(1, 0, 0), collar.m_vZDir);
                          EXPECT_EQ(CGeomVector3d(0, 1, 0), collar.m_vXDir);
                          return nOk;
                      });
    }
    CGeomMeasure::PopLength();

    // The definition flag of versions 5 to 9, and the mount flag of version 7.
    for (int v : {5, 6, 7, 8, 9}) {
        for (int nFlag : {0, 1}) {
            SCOPED_TRACE(testing::Message() << "version " << v << ", flag " << nFlag);
            OldCollar c{v};
            c.nDefinition = nFlag;
            c.nMount = nFlag;
            ForBothFilers([&](CVrexFiler& f) { WriteOldCollar(f, c); },
                          [&](CVrexFiler& f) {
                              CGeomAccCollar collar;
                              collar.m_strKind = L"Before";
                              collar.m_strInstall = L"Before";
                              const int nOk = CVrexAccDamperView::Open(&collar, &f);
                              // The two flags treat zero differently: a definition flag of 0
                              // leaves the earlier kind alone, while a mount flag of 0 still
                              // writes Shop over the earlier text.
                              EXPECT_EQ(nFlag ? L"Predefined" : L"Before", collar.m_strKind);
                              if (v == 7) {
                                  EXPECT_EQ(nFlag ? L"Field" : L"Shop", collar.m_strInstall);
                              }
                              return nOk;
                          });
        }
    }
}

TEST_F(VrexAccDamperViewTest, CollarVersionsAboveElevenAndFailedReadsConvertNothing)
{
    // Version 12 is the first above the old layouts. Stored in a signed char 255 becomes -1, so it
    // must be refused as well.
    for (int v : {12, 13, 255}) {
        SCOPED_TRACE(v);
        HostDwgFiler dwg;
        {
            CVrexFiler f(&dwg);
            f.set(char(v));
        }
        dwg.rewind();
        CVrexFiler f(&dwg);
        CGeomAccCollar collar;
        EXPECT_EQ(0, CVrexAccDamperView::Open(&collar, &f));
    }

    // Versions with different conversions to catch: the angle and the origin in 1, the mount flag
    // in 7 and the damper inside the collar in 10.
    for (int v : {1, 7, 10}) {
        SCOPED_TRACE(v);
        ForEveryFailingRead(
            [&](CVrexFiler& f) {
                WriteOldCollar(f, OldCollar{v, {0.5, 0.0}, 1, 1});
            },
            [&](CVrexFiler& f) {
                CGeomAccCollar collar;
                const int nOk = CVrexAccDamperView::Open(&collar, &f);
                if (!nOk) {
                    EXPECT_NE(45.0, collar.m_dSize5);
                    EXPECT_NE(L"Field", collar.m_strInstall);
                    EXPECT_NE(CGeomPoint3d(4, 0, 0), collar.m_ptOrigin);
                    // In version 10 the damper is a record within the record. When the collar's
                    // read fails, the damper must not be left converted either.
                    EXPECT_NE(0.1, collar.m_pDamper->m_dRodDiameter);
                }
                return nOk;
            });
    }
}
