// Damper parts and their builders, dampers and collars.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <set>

#include "acc/AccTestUtil.h"
#include "GeomAccCollar.h"
#include "GeomMeasure.h"
#include "GeomPlace.h"
#include "MemoryFiler.h"
#include "RecordFailures.h"
#include "StateGuard.h"
#include "ent/duct/DuctTestUtil.h"
#include "mesh/ShellMoves.h"

namespace {

// Tokens are copied by index, so the read position of rec does not matter and rec is left as it
// was. Successive calls append, which lets a test build a record of an older layout piece by
// piece.
void putRecord(CMemoryFiler& f, const CMemoryFiler& rec)
{
    for (int i = 0; i < rec.tokenCount(); ++i) f.put(rec.token(i));
}

// Files obj into a scratch filer first and then appends the result to f. ASSERT_EQ leaves only
// this helper when Save fails: the calling test goes on with nothing appended, so its own checks
// on the stream matter too.
template <class T>
void putSaved(CMemoryFiler& f, const T& obj)
{
    CMemoryFiler rec;
    ASSERT_EQ(1, obj.Save(&rec));
    putRecord(f, rec);
}

// The accessory base record alone, as the dampers and collars begin with it.
void putAccBase(CMemoryFiler& f, const CGeomAccFitBase& acc)
{
    CMemoryFiler rec;
    // The qualified call bypasses any override, so a damper or collar passed in writes just its
    // base part and the caller can put the following fields by hand.
    ASSERT_EQ(1, acc.CGeomAccFitBase::Save(&rec));
    putRecord(f, rec);
}

// A damper at the origin on the world frame, width W, shaft diameter and extension length given.
CGeomAccDamper builderDamper(double W, double fDiameter, double fExtension)
{
    // Sizes and styles not set here keep what the constructor gives them, so a test sets the
    // styles it depends on itself.
    CGeomAccDamper d;
    d.m_dWidth = W;
    d.m_dRodDiameter = fDiameter;
    d.m_dRodAddLength = fExtension;
    return d;
}

// Gives the X positions at which the mesh has vertices, in thousandths: -3.5 becomes -3500.
// Rounding merges vertices that differ by floating-point noise, and the set merges those of one
// ring, so a straight tube leaves just its two ends.
std::set<long long> distinctX(const CGeomShell& s)
{
    std::set<long long> xs;
    for (int i = 0; i < s.m_aPoints.length(); ++i) xs.insert(std::llround(s.m_aPoints[i].x * 1000.0));
    return xs;
}

}  // namespace

TEST(GeomAccDamperParts, ShaftStylesAndDegenerateShaft)
{
    CGeomAccDamper d = builderDamper(7.0, 1.0, 0.0);
    CGeomAccDamperRod& rod = *d.m_pRod;
    rod.m_nStyle = 3;
    ASSERT_EQ(1, rod.CreateShell(&d));
    // Three pieces covering [0, 2], [3, 4] and [5, 7] from O - X * 3.5.
    EXPECT_EQ((std::set<long long>{-3500, -1500, -500, 500, 1500, 3500}), distinctX(rod));
    // The part's frame starts at the low end of the shaft, half the width of 7 before the damper's
    // origin. Its Z runs along the damper's X and its X along the damper's negative Z.
    expectPt(CGeomPoint3d(-3.5, 0, 0), rod.m_ptOrigin);
    // Adding a vector to a default point turns it into a point, the form in which expectPt
    // compares it.
    expectPt(CGeomPoint3d(1, 0, 0), CGeomPoint3d() + rod.m_vZDir);
    expectPt(CGeomPoint3d(0, 0, -1), CGeomPoint3d() + rod.m_vXDir);
    rod.m_nStyle = 2;
    ASSERT_EQ(1, rod.CreateShell(&d));
    EXPECT_EQ((std::set<long long>{-3500, 3500}), distinctX(rod));
    // Style 1 is bounded by the shaft diameter alone: with a diameter of 1 the box runs from -0.5
    // to 0.5 on each axis, and the width of 7 plays no part.
    rod.m_nStyle = 1;
    ASSERT_EQ(1, rod.CreateShell(&d));
    CGeomPoint3d lo, hi;
    rod.MinMaxBox(lo, hi);
    expectPt(CGeomPoint3d(-0.5, -0.5, -0.5), lo, 1e-6);
    expectPt(CGeomPoint3d(0.5, 0.5, 0.5), hi, 1e-6);
    // Style 0 is a valid choice of no shaft, so the result is 1 with an empty mesh. Callers must
    // not take an empty mesh for a failure.
    rod.m_nStyle = 0;
    EXPECT_EQ(1, rod.CreateShell(&d));
    EXPECT_TRUE(rod.isEmpty());
    // Back to a style that does build a mesh, so that the 0 below can come only from the diameter.
    rod.m_nStyle = 2;
    d.m_dRodDiameter = 1e-7;  // below the threshold: nothing, and 0
    EXPECT_EQ(0, rod.CreateShell(&d));
    EXPECT_TRUE(rod.isEmpty());
}

TEST(GeomAccDamperParts, ExtensionsAndHandlesSitAtTheSideEnds)
{
    CGeomAccDamper d = builderDamper(4.0, 1.0, 5.0);
    // The handle reads this style through the damper to find where it sits. The extension's own
    // mesh has not been built at this point and is not needed for that.
    d.m_pRodAdds[1].m_nStyle = 1;
    CGeomAccDamperHandle& h1 = d.m_pHandles[1];
    h1.setType(kDamperHandleSphere);
    // Handle sizes are looked up by name among its variables, not held in fields of their own.
    h1.m_vars.AddVariable(CGeomVariable(L"Diameter", 2.0));
    ASSERT_EQ(1, h1.CreateShell(&d, 1));
    // The ball sits on the end of the straight extension: centre at W/2 + E + D/2.
    expectPt(CGeomPoint3d(8, 0, 0), h1.m_ptOrigin);
    // Half the width is 2 and the extension adds 5, so the ball of diameter 2 must start at x = 7
    // and end at 9.
    CGeomPoint3d lo, hi;
    h1.MinMaxBox(lo, hi);
    EXPECT_NEAR(7.0, lo.x, 1e-6);
    EXPECT_NEAR(9.0, hi.x, 1e-6);

    // Bent extension on side 0: along -X, then up the damper Z to E.
    CGeomAccDamperRodAdd& e0 = d.m_pRodAdds[0];
    e0.m_nStyle = 2;
    ASSERT_EQ(1, e0.CreateShell(&d, 0));
    e0.MinMaxBox(lo, hi);
    // The outermost x is half the width, the extension and the shaft radius together, because the
    // upright leg stands centred on x = -7 and is 0.5 thick to each side.
    EXPECT_NEAR(-(2.0 + 5.0 + 0.5), lo.x, 1e-6);
    EXPECT_NEAR(-2.0, hi.x, 1e-6);
    // The level leg reaches one radius below the axis, while the upright leg stops at the
    // extension length of 5 measured from the axis.
    EXPECT_NEAR(-0.5, lo.z, 1e-6);
    EXPECT_NEAR(5.0, hi.z, 1e-6);
    expectPt(CGeomPoint3d(-2, 0, 0), e0.m_ptOrigin);
    expectPt(CGeomPoint3d(0, 0, 1), CGeomPoint3d() + e0.m_vXDir);

    // A handle on the bent side points along the damper Z from the end of the bend.
    CGeomAccDamperHandle& h0 = d.m_pHandles[0];
    h0.setType(kDamperHandleCylinder);
    h0.m_vars.AddVariable(CGeomVariable(L"Diameter", 1.0));
    h0.m_vars.AddVariable(CGeomVariable(L"Length", 3.0));
    // The index selects the side, and with it the bent extension set up above. The cylinder of
    // length 3 therefore starts at the bend's end, z = 5, and reaches 8, centred on x = -7.
    ASSERT_EQ(1, h0.CreateShell(&d, 0));
    h0.MinMaxBox(lo, hi);
    EXPECT_NEAR(5.0, lo.z, 1e-6);
    EXPECT_NEAR(8.0, hi.z, 1e-6);
    EXPECT_NEAR(-7.0, (lo.x + hi.x) / 2.0, 1e-6);

    // A text handle has no mesh; its label frame reads along the side.
    h0.setType(kDamperHandleText);
    h0.m_vars.AddVariable(CGeomVariable(L"Contents", L"FD-1"));
    h0.m_vars.AddVariable(CGeomVariable(L"FontSize", 0.25));
    // This call still has to be made for a text handle: it returns 1 and sets the frame that
    // getText uses, although it builds no mesh.
    ASSERT_EQ(1, h0.CreateShell(&d, 0));
    EXPECT_TRUE(h0.isEmpty());
    const CGeomText label = h0.getText();
    EXPECT_EQ(CString(L"FD-1"), label.m_strText);
    expectPt(CGeomPoint3d(-7, 0, 5), label.m_ptOrigin);
    // The side is 0, so reading outwards means along the negative X of the damper.
    expectPt(CGeomPoint3d(-1, 0, 0), CGeomPoint3d() + label.m_vXDir);
    EXPECT_DOUBLE_EQ(0.25, label.m_font.m_fHeight);
}

TEST(GeomAccDamperParts, SizesTakeTheLengthScale)
{
    MeasureGuard units;
    // The length unit is static state and not a property of the damper. The damper's fields stay
    // at 2, 0.5 and 1, and CreateShell applies the factor of 25.4 when it builds the mesh.
    CGeomMeasure::PushLength(VrexDb::kLengthMillimeters);
    CGeomAccDamper d = builderDamper(2.0, 0.5, 1.0);
    d.m_pRodAdds[1].m_nStyle = 1;
    CGeomAccDamperHandle& h = d.m_pHandles[1];
    h.setType(kDamperHandleCone);
    h.m_vars.AddVariable(CGeomVariable(L"Diameter", 1.0));
    h.m_vars.AddVariable(CGeomVariable(L"Length", 2.0));
    ASSERT_EQ(1, h.CreateShell(&d, 1));
    CGeomPoint3d lo, hi;
    h.MinMaxBox(lo, hi);
    EXPECT_NEAR(25.4 * 2.0, lo.x, 1e-6);  // W/2 + E
    // The cone's tip lies its own length beyond its base: 1 + 1 + 2 = 4 before scaling, 101.6
    // after.
    EXPECT_NEAR(25.4 * 4.0, hi.x, 1e-6);
    EXPECT_NEAR(25.4 * 0.5, hi.y, 1e-6);
    d.m_pRodAdds[1].CreateShell(&d, 1);
    d.m_pRodAdds[1].MinMaxBox(lo, hi);
    // The extension takes the shaft's diameter of 0.5, so its radius is 0.25 before scaling.
    EXPECT_NEAR(25.4 * 0.25, hi.y, 1e-6);
}

TEST(GeomAccDamperParts, TextHandleOwnsItsRule)
{
    CGeomAccDamperHandle h;
    // The rule exists only while the type is text. Code that asks for it must be ready for null
    // with other types.
    EXPECT_EQ(nullptr, h.getTextInfo());
    h.setType(kDamperHandleText);
    CGeomPlace* pRule = h.getTextInfo();
    ASSERT_NE(nullptr, pRule);
    EXPECT_EQ(1, pRule->m_nView);
    EXPECT_EQ(53, pRule->m_vecRef.m_nKind);
    EXPECT_EQ(1.0, pRule->m_vecRef.m_dLength);
    EXPECT_EQ(53, pRule->m_posMain.m_vecText.m_nKind);
    pRule->m_bKeep = 1;
    h.setType(kDamperHandleText);  // the same type keeps the rule
    // Comparing pointers shows that the rule is kept and not rebuilt with equal defaults, which
    // would lose changes made to it.
    EXPECT_EQ(pRule, h.getTextInfo());
    pRule->m_posMain.m_dAngle = 30.0;
    h.m_vecOffset = CGeomVector3d(1, 2, 3);

    CMemoryFiler f;
    ASSERT_EQ(1, h.Save(&f));
    f.rewind();
    CGeomAccDamperHandle back;
    ASSERT_EQ(1, back.Open(&f));
    // Open has to consume exactly what Save wrote, since further records follow directly when the
    // handle is part of a damper.
    EXPECT_TRUE(f.atEnd());
    EXPECT_EQ(kDamperHandleText, back.getType());
    ASSERT_NE(nullptr, back.getTextInfo());
    // The two rules are compared through their saved tokens, which covers all the fields they file
    // without naming them one by one.
    CMemoryFiler a, b;
    ASSERT_EQ(1, pRule->Save(&a));
    ASSERT_EQ(1, back.getTextInfo()->Save(&b));
    EXPECT_TRUE(b.matches(a));
    expectEveryFilerCallFailure(h);

    CGeomAccDamperHandle copy(h);
    // A copy gets a rule of its own with the same values. Two handles sharing one rule would both
    // claim ownership of it.
    EXPECT_NE(h.getTextInfo(), copy.getTextInfo());
    EXPECT_EQ(30.0, copy.getTextInfo()->m_posMain.m_dAngle);
    // The reference makes the next line a self-assignment. An assignment that dropped its own rule
    // before copying would end up with none.
    const auto& same = copy;
    copy = same;
    ASSERT_NE(nullptr, copy.getTextInfo());
    // Leaving the text type drops the rule, so pRule must not be used from here on.
    h.setType(kDamperHandleBox);
    EXPECT_EQ(nullptr, h.getTextInfo());

    // Reading a record of another type drops the rule of the handle read into.
    CMemoryFiler g;
    // h is a box by now, while copy still holds a text rule that Open has to get rid of.
    ASSERT_EQ(1, h.Save(&g));
    g.rewind();
    ASSERT_EQ(1, copy.Open(&g));
    EXPECT_EQ(kDamperHandleBox, copy.getType());
    EXPECT_EQ(nullptr, copy.getTextInfo());
}

TEST(GeomAccDamperParts, BaseRecordOfBothVersions)
{
    CGeomAccDamperFrame frame;
    frame.m_nStyle = 200;
    frame.m_vars.AddVariable(CGeomVariable(L"Width", 3.0));
    frame.createBox(CGeomPoint3d(0, 0, 0), CGeomPoint3d(1, 1, 1));
    CMemoryFiler f;
    ASSERT_EQ(1, frame.Save(&f));
    f.rewind();
    CGeomAccDamperFrame back;
    ASSERT_EQ(1, back.Open(&f));
    EXPECT_EQ(200, back.m_nStyle);
    EXPECT_EQ(3.0, back.m_vars.GetVarDblValue(L"Width"));
    EXPECT_EQ(frame.m_aPoints.length(), back.m_aPoints.length());
    expectEveryFilerCallFailure(frame);
    CGeomAccDamperRodAdd add;
    add.m_nStyle = 3;
    expectEveryFilerCallFailure(add);

    // Version 0: the mesh, a short count and the variables; a count of 0 gives an empty scope.
    for (int nCount : {0, 2, -1}) {
        CMemoryFiler old;
        old.put(FilerTok::Char(0));
        putShell(old, accBox(CGeomPoint3d()));
        old.put(FilerTok::Short(nCount));
        // A count of 2 files A = 1 and B = 2. For 0 and -1 the loop writes nothing, so a negative
        // count must not make the reader look for variables.
        for (int i = 0; i < nCount; ++i) putSaved(old, CGeomVariable(i ? L"B" : L"A", double(i + 1)));
        CGeomAccDamperBase base;
        // This variable shows that Open replaces the scope and does not add to it: with a count of
        // 2 the size would otherwise be 3.
        base.m_vars.AddVariable(CGeomVariable(L"Old", 1.0));
        ASSERT_EQ(1, base.Open(&old)) << nCount;
        EXPECT_EQ(nCount > 0 ? nCount : 0, base.m_vars.Size());
        EXPECT_EQ(nullptr, base.m_vars.Variable(L"Old"));
    }
    CMemoryFiler v2;
    v2.put(FilerTok::Char(2));
    EXPECT_EQ(0, CGeomAccDamperBase().Open(&v2));
}

TEST(GeomAccDamper, Version8KeepsTheSizesItLacks)
{
    CGeomAccDamper src;
    src.m_strName = L"D";
    src.m_nFlags = 0x1FF;  // only the low byte is filed
    src.m_dWidth = 10;
    src.m_dHeight = 6;
    src.m_dValue5 = 5;
    src.m_dValue6 = 6;
    src.m_strText = L"text";
    CMemoryFiler old;
    old.put(FilerTok::Char(8));
    putAccBase(old, src);
    // The flags go first, then width and height. Value 6 comes before value 5 in the record,
    // against their numbering, and the different numbers would reveal a swap.
    old.put(FilerTok::Char(0x7F)).put(FilerTok::Double(10)).put(FilerTok::Double(6));
    old.put(FilerTok::Double(6)).put(FilerTok::Double(5)).put(FilerTok::String(L"text"));
    // The parts follow the text in a fixed order: both handles, the frame, the shaft, both
    // extensions. Each one is a complete record with its own version.
    for (int i = 0; i < 2; ++i) putSaved(old, src.m_pHandles[i]);
    putSaved(old, *src.m_pFrame);
    putSaved(old, *src.m_pRod);
    for (int i = 0; i < 2; ++i) putSaved(old, src.m_pRodAdds[i]);

    CGeomAccDamper d;
    // Version 8 has no place for these two sizes. They are set before reading to show that Open
    // leaves them alone and does not reset them.
    d.m_dSize3 = 3;
    d.m_dSize4 = 4;
    ASSERT_EQ(1, d.Open(&old));
    EXPECT_TRUE(old.atEnd());
    EXPECT_EQ(3.0, d.m_dSize3);
    EXPECT_EQ(4.0, d.m_dSize4);
    EXPECT_EQ(5.0, d.m_dValue5);
    EXPECT_EQ(6.0, d.m_dValue6);
    EXPECT_EQ(0x7F, d.m_nFlags);

    CMemoryFiler f;
    ASSERT_EQ(1, d.Save(&f));
    // Saving writes version 9 even though the damper was read from version 8, and that version
    // carries the two sizes along.
    EXPECT_EQ(9, f.token(0).n);
    f.rewind();
    CGeomAccDamper back;
    ASSERT_EQ(1, back.Open(&f));
    EXPECT_EQ(3.0, back.m_dSize3);
    EXPECT_EQ(4.0, back.m_dSize4);

    // The kinds old readers add above the low byte are not part of the record.
    CMemoryFiler g;
    ASSERT_EQ(1, src.Save(&g));
    g.rewind();
    ASSERT_EQ(1, back.Open(&g));
    // 0x1FF loses its high bit on filing and comes back as 0xFF. The byte must be widened without
    // its sign, or the result would be -1.
    EXPECT_EQ(0xFF, back.m_nFlags);
    expectEveryFilerCallFailure(src);
    CMemoryFiler v7;
    v7.put(FilerTok::Char(7));
    EXPECT_EQ(0, CGeomAccDamper().Open(&v7));
}

TEST(GeomAccDamper, IdentityIgnoresPartsValuesAndText)
{
    CGeomAccDamper a;
    a.m_strKey = L"K";
    a.m_dWidth = 10;
    a.m_dSize4 = 2;
    CGeomAccDamper b(a);
    b.m_dValue5 = 1;
    b.m_dValue6 = 2;
    b.m_strText = L"other";
    b.m_strName = L"other";
    b.m_pHandles[0].setType(kDamperHandleSphere);
    b.m_pRod->m_nStyle = 3;
    // Half the tolerance away, so the widths still count as equal, along with the differences in
    // parts, values and texts set above.
    b.m_dWidth = 10 + 0.5e-6;
    EXPECT_EQ(1, a.IsIdentical(&b));
    // Zero is used because 1e-6 - 0 is exactly 1e-6. Near 10, rounding would move the difference
    // off the limit and the test would no longer hit the boundary.
    a.m_dWidth = 0.0;
    b.m_dWidth = 1e-6;  // a difference of 1e-6 is not within the tolerance
    EXPECT_EQ(0, a.IsIdentical(&b));
    // Each step first takes back the previous difference, so that every 0 has a single cause.
    b.m_dWidth = 0.0;
    b.m_dSize4 = 2.1;
    EXPECT_EQ(0, a.IsIdentical(&b));
    b.m_dSize4 = 2;
    b.m_nFlags = 1;
    EXPECT_EQ(0, a.IsIdentical(&b));
    CGeomAccCollar c;
    EXPECT_EQ(0, a.IsIdentical(&c));
    EXPECT_EQ(0, a.IsIdentical(nullptr));
}

TEST(GeomAccDamper, FullMeshLeavesTheFrameOut)
{
    CGeomAccDamper d = builderDamper(4.0, 1.0, 2.0);
    d.createBox(CGeomPoint3d(-2, -2, -0.1), CGeomPoint3d(2, 2, 0.1));
    // The frame is far larger than everything else: had it been merged into the full mesh, the
    // bounds would jump to 50 on each side.
    d.m_pFrame->createBox(CGeomPoint3d(-50, -50, -50), CGeomPoint3d(50, 50, 50));
    d.m_pRod->m_nStyle = 2;
    d.m_pRod->CreateShell(&d);
    d.m_pRodAdds[1].m_nStyle = 1;
    d.m_pRodAdds[1].CreateShell(&d, 1);
    CGeomShell full;
    ASSERT_EQ(1, d.CreateFullShell(full));
    CGeomPoint3d lo, hi;
    full.MinMaxBox(lo, hi);
    EXPECT_NEAR(-2.0, lo.x, 1e-6);
    // The extension on side 1 runs from half the width, 2, on for its length of 2, which gives the
    // upper bound.
    EXPECT_NEAR(4.0, hi.x, 1e-6);
    EXPECT_NEAR(-2.0, lo.y, 1e-6);

    // Moving moves every part, the frame included.
    CGeomMatrix3d m;
    m.setToTranslation(CGeomVector3d(0, 0, 10));
    // Each part holds a mesh and a frame of its own, so the move has to reach them one by one. The
    // frame's lowest point goes from -50 to -40, and the shaft's origin from z = 0 to 10.
    d.transformBy(m);
    expectPt(CGeomPoint3d(0, 0, 10), d.m_ptOrigin);
    d.m_pFrame->MinMaxBox(lo, hi);
    EXPECT_NEAR(-40.0, lo.z, 1e-6);
    expectPt(CGeomPoint3d(-2, 0, 10), d.m_pRod->m_ptOrigin);
}

TEST(GeomAccDamper, TextHandlesGiveLabelsInHandleOrder)
{
    CGeomEntDuct duct;
    CGeomAccDamper d = namedDamper(L"FD", CGeomPoint3d(), CGeomVector3d(1, 0, 0), CGeomVector3d(0, 1, 0));
    d.m_dWidth = 4.0;
    for (int i = 0; i < 2; ++i) {
        d.m_pHandles[i].setType(kDamperHandleText);
        d.m_pHandles[i].m_vars.AddVariable(CGeomVariable(L"Contents", i ? L"two" : L"one"));
        d.m_pHandles[i].CreateShell(&d, i);
    }
    // The offset is set after CreateShell and still shows in the label, so it is applied when the
    // texts are made and is not part of the handle's frame.
    d.m_pHandles[1].m_vecOffset = CGeomVector3d(0, 0, 7);
    duct.m_aDamper.append(d);
    AcObjArray<CGeomText> texts;
    // Without a duct there is no label to place. The count of 2 checked further down also shows
    // that this call added nothing.
    EXPECT_EQ(0, d.CreateFullText(texts, nullptr));
    ASSERT_EQ(1, duct.m_aDamper[0].CreateFullText(texts, &duct));
    ASSERT_EQ(2, texts.length());
    EXPECT_EQ(CString(L"one"), texts[0].m_strText);
    EXPECT_EQ(CString(L"two"), texts[1].m_strText);
    // Along the damper Z (the plan's Y), flat in the plan; the offset moves the second one.
    EXPECT_NEAR(1.0, texts[0].m_vXDir.y, 1e-9);
    EXPECT_NEAR(1.0, texts[0].m_vZDir.z, 1e-9);
    EXPECT_NEAR(texts[0].m_ptOrigin.z + 7.0, texts[1].m_ptOrigin.z, 1e-9);
    // The handles' rules are left as they were.
    EXPECT_EQ(CGeomVector3d(1, 0, 0), duct.m_aDamper[0].m_pHandles[0].getTextInfo()->m_vXDir);

    // No label can be placed: 0, nothing added.
    duct.m_aDamper[0].m_vZDir = CGeomVector3d(0, 0, 1);
    AcObjArray<CGeomText> none;
    // Only the damper's Z has changed, to stand upright on the plan, and the handles were not
    // rebuilt. Placement therefore depends on the damper's current axes, and both labels fail.
    EXPECT_EQ(0, duct.m_aDamper[0].CreateFullText(none, &duct));
    EXPECT_EQ(0, none.length());
}

// Dampers and collars, as the lists of a fitting hold them: their parts (a text handle's label
// rule among them) go with them, and neither side is ever left without parts.
TEST(GeomAccDamper, MovesTakeMeshesAndPartsWithoutCopying)
{
    // Each index gives a damper with its own width, text and mesh height, and the text handle
    // changes sides between even and odd ones, so a mixed-up or partly moved item can be told from
    // its neighbours.
    auto damper = [](int i) {
        CGeomAccDamper d = builderDamper(10 + i, 1, 2);
        d.m_strText = CString(std::to_wstring(i).c_str());
        d.createBox(CGeomPoint3d(0, 0, i), CGeomVector3d(10 + i, 0, 0), CGeomVector3d(0, 4, 0), 1.0);
        d.m_pHandles[i % 2].setType(kDamperHandleText);
        d.m_pHandles[i % 2].m_vars.setName(L"handle");
        d.m_pFrame->createBox(CGeomPoint3d(0, 0, i), CGeomVector3d(1, 0, 0), CGeomVector3d(0, 1, 0), i + 1.0);
        d.m_pRod->m_nStyle = i % 3;
        return d;
    };
    expectMovesKeepEverything<CGeomAccDamper>(damper);
    CGeomAccDamper moved(damper(5));
    // The addresses are noted before the move. Finding the same ones in the target proves that the
    // parts were handed over and not copied.
    const CGeomAccDamperHandle* pHandles = moved.m_pHandles;
    const CGeomAccDamperFrame* pFrame = moved.m_pFrame;
    const CGeomAccDamperRod* pRod = moved.m_pRod;
    const CGeomAccDamperRodAdd* pRodAdds = moved.m_pRodAdds;
    CGeomAccDamper from = std::move(moved);
    EXPECT_EQ(pHandles, from.m_pHandles);
    EXPECT_EQ(pFrame, from.m_pFrame);
    EXPECT_EQ(pRod, from.m_pRod);
    EXPECT_EQ(pRodAdds, from.m_pRodAdds);
    // The source must hold fresh parts after the move, as other code reaches through these
    // pointers without checking them. They are new ones: the handle that was text has type none.
    ASSERT_NE(nullptr, moved.m_pHandles);
    ASSERT_NE(nullptr, moved.m_pFrame);
    ASSERT_NE(nullptr, moved.m_pRod);
    ASSERT_NE(nullptr, moved.m_pRodAdds);
    // Index 5 is odd, so the text handle is the one on side 1.
    EXPECT_EQ(kDamperHandleText, from.m_pHandles[1].getType());
    EXPECT_NE(nullptr, from.m_pHandles[1].getTextInfo());
    EXPECT_EQ(kDamperHandleNone, moved.m_pHandles[1].getType());

    expectMovesKeepEverything<CGeomAccCollar>([&damper](int i) {
        CGeomAccCollar c;
        c.createBox(CGeomPoint3d(0, 0, i), CGeomVector3d(3, 0, 0), CGeomVector3d(0, 3, 0), 2.0 + i);
        // The kind and the damper below also vary with the index, so a collar that lost or
        // exchanged its own damper in a move would show.
        c.m_strKind = CString(std::to_wstring(i).c_str());
        *c.m_pDamper = damper(i);
        return c;
    });
}

TEST(GeomAccCollar, DefaultsExitNeckAndSnapPoint)
{
    MeasureGuard units;
    CGeomAccCollar c;
    EXPECT_EQ(CString(L"Shop"), c.m_strInstall);
    EXPECT_EQ(12.0, c.m_dSize4);
    EXPECT_TRUE(c.m_idLink.m_bHost);
    EXPECT_EQ(0, c.m_idLink.get());
    ASSERT_NE(nullptr, c.m_pDamper);
    EXPECT_EQ(kObjectCollar, c.getType());

    c.createRoundShape(CGeomPoint3d(1, 2, 3), CGeomVector3d(0, 0, 2), 5.0, 3.141592653589793 / 4.0, 1);
    c.m_dExitLength = 6;
    c.m_dExitDiameter = 10;
    const CGeomConnNeck neck = c.GetExitNeck();
    // The exit lies the exit length of 6 beyond the base point at z = 3. The axis vector's length
    // of 2 sets only the direction here.
    expectPt(CGeomPoint3d(1, 2, 9), neck.m_ptOrigin);
    EXPECT_EQ(2, neck.m_nShape);
    EXPECT_EQ(10.0, neck.m_fDimensionX);
    EXPECT_EQ(10.0, neck.m_fDimensionY);
    EXPECT_EQ(c.m_aPoints.length(), neck.m_aPoints.length());
    CGeomMeasure::PushLength(VrexDb::kLengthFeet);
    // The snap point scales the exit length by the unit in force at the time of the call, while
    // the base point is taken as it is.
    expectPt(CGeomPoint3d(1, 2, 3 + 6 * CGeomMeasure::ScaleLength()), c.getSnapPoint());
}

TEST(GeomAccCollar, IdentityAndRecords)
{
    CGeomAccCollar a;
    a.m_strKind = L"Predefined";
    a.m_dExitDiameter = 8;
    a.m_pDamper->m_dWidth = 3;
    CGeomAccCollar b(a);
    // Differences in the damper inside the collar and in size 1 do not count for identity.
    b.m_pDamper->m_dWidth = 4;
    b.m_dSize1 = 99;
    EXPECT_EQ(1, a.IsIdentical(&b));
    // Kinds are compared with case, so this spelling makes another collar.
    b.m_strKind = L"predefined";
    EXPECT_EQ(0, a.IsIdentical(&b));
    b.m_strKind = a.m_strKind;
    b.m_strInstall = L"Field";
    EXPECT_EQ(0, a.IsIdentical(&b));
    b.m_strInstall = a.m_strInstall;
    b.m_dExitDiameter = 8.1;
    EXPECT_EQ(0, a.IsIdentical(&b));

    a.m_nFlags = 3;
    a.m_dSize3 = 3;
    a.m_dSize5 = 5;
    a.m_idLink = __int64(77);
    CMemoryFiler f;
    ASSERT_EQ(1, a.Save(&f));
    f.rewind();
    CGeomAccCollar back;
    ASSERT_EQ(1, back.Open(&f));
    EXPECT_TRUE(f.atEnd());
    EXPECT_EQ(77, back.m_idLink.get());
    EXPECT_EQ(5.0, back.m_dSize5);
    EXPECT_EQ(3.0, back.m_pDamper->m_dWidth);
    expectEveryFilerCallFailure(a);

    // Version 12 holds the link in the old form: by the flag the collar's id has before reading.
    for (bool bHost : {true, false}) {
        CMemoryFiler old;
        old.put(FilerTok::Char(12));
        putAccBase(old, a);
        old.put(FilerTok::Char(3));
        for (int i = 0; i < 4; ++i) old.put(FilerTok::Double(i));
        old.put(FilerTok::String(L"K")).put(FilerTok::String(L"Field"));
        for (int i = 0; i < 3; ++i) old.put(FilerTok::Double(i));
        old.put(bHost ? FilerTok::HostRef(55) : FilerTok::Int64(56));
        // The damper's record carries its own version, so a version 12 collar can hold a damper
        // filed as version 9.
        putSaved(old, *a.m_pDamper);
        CGeomAccCollar r;
        // The record does not say which form its link has. The flag must be set before Open, or
        // the reader would ask for a host reference where a plain number stands, or the reverse.
        r.m_idLink.m_bHost = bHost;
        ASSERT_EQ(1, r.Open(&old)) << bHost;
        // The link lies between the sizes and the damper, so reading it in the wrong form would
        // also upset everything after it.
        EXPECT_TRUE(old.atEnd());
        EXPECT_EQ(bHost ? 55 : 56, r.m_idLink.get());
        EXPECT_EQ(CString(L"Field"), r.m_strInstall);
    }
}
