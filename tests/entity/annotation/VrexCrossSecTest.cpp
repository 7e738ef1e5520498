// The cross section: its records of every version, grips and their moves, the clones of cut
// objects, snaps, the notation and title it draws, the reference road of the oldest objects and
// the stored view.

#include <cmath>

#include "EntityFixture.h"
#include "GeomConst.h"
#include "GeomViewPort.h"
#include "GripList.h"
#include "OldRecord.h"
#include "VrexCrossSec.h"
#include "ZoltEntityArx.h"
#include "host/entities.h"
#include "host/gi.h"

namespace {

class VrexCrossSecTest : public CEntityFixture
{};

// Points of the geometry library are compared within 1e-9, host points within the default AcGeTol.
// There is no overload for vectors, so the tests add a vector to kOrigin and compare the resulting
// points.
bool Near(const CGeomPoint3d& a, const CGeomPoint3d& b)
{
    return a.isEqualTo(b, 1e-9);
}

bool Near(const AcGePoint3d& a, const AcGePoint3d& b)
{
    return a.isEqualTo(b, AcGeTol());
}

// A mesh of one triangle.
CGeomAccCrossShell Piece(double x)
{
    CGeomAccCrossShell piece;
    piece.m_aPoints.append(CGeomPoint3d(x, 0, 0));
    piece.m_aPoints.append(CGeomPoint3d(x + 1, 0, 0));
    piece.m_aPoints.append(CGeomPoint3d(x, 1, 0));
    CGeomFace face;
    // The loop holds indices into m_aPoints, so the three corners must have been appended in this
    // order first.
    for (short n : {0, 1, 2}) face.m_aLoop.append(n);
    piece.addFace(face);
    // The remainder closes the ring: the edges run 0-1, 1-2 and, with (2 + 1) % 3 = 0, 2-0.
    for (short n : {0, 1, 2}) piece.addEdge(0, 0, n, short((n + 1) % 3));
    piece.m_nType = kObjectDuct;
    return piece;
}

// A section from (0,0,0) to (100,0,0) seen along +Y, its view at (500, 0, 0) on the world frame.
void Section(CVrexCrossSec& section, int nNotation, int nHeader, const wchar_t* szLetter)
{
    CGeomEntCross* pCross = section.setGeom();
    pCross->m_ptStart = CGeomPoint3d(0, 0, 0);
    pCross->m_ptEnd = CGeomPoint3d(100, 0, 0);
    pCross->m_vView = CGeomVector3d(0, 1, 0);
    // The view stands 400 units beyond the section's end. In the tests below, coordinates near 500
    // therefore belong to the view and its title, and those from 0 to 100 to the notation.
    pCross->m_pShell->m_ptOrigin = CGeomPoint3d(500, 0, 0);
    pCross->m_nNotation = nNotation;
    pCross->m_nHeader = nHeader;
    pCross->m_strLetter = szLetter;
    // The title's place is an offset from the view's origin: (500, 0, 0) + (0, -30, 0) gives the
    // (500, -30, 0) that the grip and title tests expect.
    pCross->m_vHeader = CGeomVector3d(0, -30, 0);
}

// The world pass outside the standard display, which the section draws in.
struct CDrawn
{
    // The two vectors point into the primitives held by this recording. They are valid only while
    // this object lives, and drawing more into the recording after sort() could leave them
    // pointing at moved items.
    HostGiRecording recording;
    std::vector<const HostGiPrimitive*> lines, texts;
    explicit CDrawn(CVrexCrossSec& section)
    {
        HostWorldDraw draw(&recording);
        // The type must be set before the call: with the default one worldDraw returns false and
        // records nothing, as the standard display test shows.
        draw.setRegenType(kAcGiHideOrShadeCommand);
        EXPECT_TRUE(section.worldDraw(&draw));
        sort();
    }
    // Drawing order is kept within each vector, which lets the tests address a stroke or barb by
    // its index. Primitives of other kinds are passed over, so a test that must exclude them
    // compares the totals itself.
    void sort()
    {
        for (const HostGiPrimitive& item : recording.primitives()) {
            if (item.kind == HostGiPrimitive::kPolyline) lines.push_back(&item);
            if (item.kind == HostGiPrimitive::kText) texts.push_back(&item);
        }
    }
};

double Length(const HostGiPrimitive& line)
{
    // This is the straight distance from the first point to the last, so it is the true length
    // only for a line of two points. The primitive must have at least one point.
    return line.points.front().distanceTo(line.points.back());
}

}  // namespace

TEST_F(VrexCrossSecTest, RecordsOfEveryVersionFillWhatTheyCarry)
{
    CVrexCrossSec source;
    // These named values are what a record falls back on for what it does not carry itself: the
    // fonts in versions 1 to 3 and the letter in versions 0 to 3.
    Source(source, {{L"FontNotationSize", 4}, {L"FontHeaderSize", 6}});
    source.AddPropString(L"FontNotation", L"Arial Narrow");
    source.AddPropString(L"FontHeader", L"Tahoma");
    source.AddPropString(L"Letter", L"C");
    CGeomAccCrossObj cut;
    cut.m_nState = CGeomAccCrossObj::kStatePieces;
    cut.m_aShell.append(Piece(0));
    CGeomFont fontHeader;
    fontHeader.m_strFace = L"Verdana";
    fontHeader.m_fHeight = 9;

    for (int nVersion = 0; nVersion <= 5; ++nVersion) {
        SCOPED_TRACE(nVersion);
        CVrexCrossSec read;
        // The flag starts at the opposite of the value expected after the read: 1 for versions 0
        // and 1, which must clear it, and 0 for the later ones, which must set it. A read that
        // left it alone would fail the check.
        read.m_bNewFormat = nVersion <= 1 ? 1 : 0;  // each old version sets it
        // The lambda writes the fields in the order the reader takes them. A field added or moved
        // for one version shifts all that follow it, so each condition here has to match the
        // reader's own.
        ASSERT_EQ(Acad::eOk, ReadOld(read, source, L"CVrexCrossSec", nVersion, [&](CVrexFiler& f) {
                      f.set(CGeomPoint3d(1, 0, 0));
                      f.set(CGeomPoint3d(2, 0, 0));
                      f.set(CGeomVector3d(0, 1, 0));
                      if (nVersion >= 3) f.set(7.5);
                      // The count must equal the number of objects the loop below writes, because
                      // the reader takes that many before it goes on to the next field.
                      f.set(2);
                      for (int i = 0; i < 2; ++i) {
                          // Versions 0 and 1 store just the id of the cut object, here 30 and 31.
                          // From version 2 on the whole object is stored with its pieces, so the
                          // check further down looks at the id in one case and at the shell count
                          // in the other.
                          if (nVersion <= 1) {
                              AcDbObjectId id;
                              id.setFromOldId(30 + i);
                              f.set(id);
                          } else {
                              cut.Save(&f);
                          }
                      }
                      // Only version 0 has its fonts at this place, the notation's before the
                      // title's. Of the three values for each, the face and the height reach the
                      // geometry: Courier 3 and Times 3.
                      if (nVersion == 0) {
                          for (const wchar_t* szFace : {L"Courier", L"Times"}) {
                              f.set(CString(L"STYLE"));
                              f.set(CString(szFace));
                              f.set(3.0);
                          }
                      }
                      for (int n : {2, 0, 1, 2}) f.set(n);
                      // The three vectors differ in y, which shows which one lands where: the
                      // last, (0, 3, 0), has to arrive as m_vHeader.
                      for (double y : {1.0, 2.0, 3.0}) f.set(CGeomVector3d(0, y, 0));
                      // From version 4 the title's font comes before the notation's, the reverse
                      // of version 0. The default font written second is why the notation is
                      // expected with an empty face and height 0, while the title gets Verdana 9.
                      if (nVersion >= 4) {
                          fontHeader.Save(&f);
                          CGeomFont().Save(&f);
                          f.set(CString(L"D"));
                      }
                      // Only version 5 of these carries the line weight; a record without it must
                      // leave the value at -1.
                      if (nVersion == 5) f.set(35);
                  }));
        const CGeomEntCross* pCross = read.getGeom();
        EXPECT_EQ(nVersion >= 2 ? 1 : 0, read.m_bNewFormat);
        EXPECT_TRUE(Near(CGeomPoint3d(2, 0, 0), pCross->m_ptEnd));
        EXPECT_DOUBLE_EQ(nVersion >= 3 ? 7.5 : 0.0, pCross->m_fDepth);
        ASSERT_EQ(2, pCross->m_aCross.length());
        if (nVersion <= 1)
            EXPECT_EQ(31, pCross->m_aCross[1].m_id.get());
        else
            EXPECT_EQ(1, pCross->m_aCross[1].m_aShell.length());
        EXPECT_EQ(2, pCross->m_nHeaderAlignH);
        EXPECT_EQ(2, pCross->m_nNotation);
        EXPECT_TRUE(Near(CGeomPoint3d(0, 3, 0), CGeomPoint3d::kOrigin + pCross->m_vHeader));
        EXPECT_EQ(nVersion == 5 ? 35 : -1, pCross->m_nLineWeight);
        // The expected source of fonts and letter changes twice. Version 0 has its own fonts and
        // the drawing's letter C, versions 1 to 3 take all of them from the drawing's variables,
        // and versions 4 and 5 take all of them from the record, with the letter D.
        const struct
        {
            const wchar_t* szNotation;
            double fNotation;
            const wchar_t* szHeader;
            double fHeader;
            const wchar_t* szLetter;
        } expected = nVersion == 0   ? decltype(expected){L"Courier", 3, L"Times", 3, L"C"}
                     : nVersion <= 3 ? decltype(expected){L"Arial Narrow", 4, L"Tahoma", 6, L"C"}
                                     : decltype(expected){L"", 0, L"Verdana", 9, L"D"};
        EXPECT_STREQ(expected.szNotation, pCross->m_fontNotation.m_strFace);
        EXPECT_DOUBLE_EQ(expected.fNotation, pCross->m_fontNotation.m_fHeight);
        EXPECT_STREQ(expected.szHeader, pCross->m_fontHeader.m_strFace);
        EXPECT_DOUBLE_EQ(expected.fHeader, pCross->m_fontHeader.m_fHeight);
        EXPECT_STREQ(expected.szLetter, pCross->m_strLetter);
    }

    // Absent variables give empty names and height 0.
    CVrexCrossSec bare;
    Source(bare, {});
    CVrexCrossSec read;
    // Version 1 is used because it takes both fonts and the letter from the variables; version 0
    // would bring its own fonts and hide the case.
    ASSERT_EQ(Acad::eOk, ReadOld(read, bare, L"CVrexCrossSec", 1, [](CVrexFiler& f) {
                  f.set(CGeomPoint3d());
                  f.set(CGeomPoint3d());
                  f.set(CGeomVector3d());
                  f.set(-3);  // a negative count is an empty list
                  // No object was written after the negative count, so these four integers must be
                  // read directly behind it. A reader that took -3 as anything but zero entries
                  // would lose its place here.
                  for (int n : {0, 0, 0, 0}) f.set(n);
                  for (int i = 0; i < 3; ++i) f.set(CGeomVector3d());
              }));
    EXPECT_EQ(0, read.getGeom()->m_aCross.length());
    EXPECT_TRUE(read.getGeom()->m_fontNotation.m_strFace.IsEmpty());
    EXPECT_DOUBLE_EQ(0, read.getGeom()->m_fontHeader.m_fHeight);
    EXPECT_TRUE(read.getGeom()->m_strLetter.IsEmpty());
}

TEST_F(VrexCrossSecTest, CurrentRecordLeavesTheFormatAndOtherVersionsFail)
{
    CVrexCrossSec section;
    Source(section, {});
    Section(section, 1, 1, L"A");
    // One default cut object puts an entry through the list part of the record.
    section.setGeom()->m_aCross.append(CGeomAccCrossObj());
    NewestRoundTripsAndNextIsRefused(section, L"CVrexCrossSec", 6);

    HostDwgFiler dwg;
    ASSERT_EQ(Acad::eOk, section.dwgOutFields(&dwg));
    // The filer reads from where writing stopped, so it has to be wound back first.
    dwg.rewind();
    CVrexCrossSec old;
    // Reading the current version must keep a flag that was already 0, unlike the reads of
    // versions 2 to 5 above, which turn it to 1.
    old.m_bNewFormat = 0;
    ASSERT_EQ(Acad::eOk, old.dwgInFields(&dwg));
    EXPECT_EQ(0, old.m_bNewFormat);

    CVrexCrossSec negative;
    EXPECT_NE(Acad::eOk, ReadOld(negative, section, L"CVrexCrossSec", -1, [](CVrexFiler&) {}));
}

TEST_F(VrexCrossSecTest, FiveGripsAndTheirMoves)
{
    CVrexCrossSec section;
    Section(section, 1, 1, L"A");
    CGeomEntCross* pCross = section.setGeom();
    // The notation offsets count from the ends of the section line. The start's grip is therefore
    // expected at (0, 0, 0) + (1, 1, 0) and the end's at (100, 0, 0) + (2, 2, 0) = (102, 2, 0).
    pCross->m_vNotationStart = CGeomVector3d(1, 1, 0);
    pCross->m_vNotationEnd = CGeomVector3d(2, 2, 0);
    const std::vector<tagGRIP> grips = Grips(section);
    // Type 1 holds the view's two grips, the second one section length from the first: 500 + 100 =
    // 600. Type 15 holds the title's grip and the two of the notation, in that order, and the
    // moves below address them by the same indices.
    const tagGRIP expected[] = {{1, 0, {500, 0, 0}},
                                {1, 1, {600, 0, 0}},
                                {15, 0, {500, -30, 0}},
                                {15, 1, {1, 1, 0}},
                                {15, 2, {102, 2, 0}}};
    ASSERT_EQ(5u, grips.size());
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(expected[i].nType, grips[i].nType);
        EXPECT_EQ(expected[i].nIndex, grips[i].nIndex);
        EXPECT_TRUE(Near(expected[i].pt, grips[i].pt));
    }

    const AcGeVector3d offset(0, 5, 0);
    // The array stores only a pointer to the grip data, so the data must stay alive until
    // moveGripPointsAt has returned; both live on the lambda's stack for exactly that call.
    auto move = [&](_GRIPDATATYPE nType, int nIndex) {
        CVrexGripData data(nType, nIndex);
        AcDbVoidPtrArray aData;
        aData.append(&data);
        return section.moveGripPointsAt(aData, offset, 0);
    };
    EXPECT_EQ(Acad::eOk, move(kGripCrossSec, 0));
    // The title's offset takes up the move, -30 + 5 = -25, while the view itself stays at its
    // origin.
    EXPECT_TRUE(Near(CGeomPoint3d(0, -25, 0), CGeomPoint3d::kOrigin + pCross->m_vHeader));
    EXPECT_EQ(Acad::eOk, move(kGripCrossSec, 1));
    EXPECT_EQ(Acad::eOk, move(kGripCrossSec, 2));
    EXPECT_TRUE(Near(CGeomPoint3d(1, 6, 0), CGeomPoint3d::kOrigin + pCross->m_vNotationStart));
    EXPECT_TRUE(Near(CGeomPoint3d(2, 7, 0), CGeomPoint3d::kOrigin + pCross->m_vNotationEnd));
    // Index 3 changes nothing.
    const CGeomEntCross before(*pCross);
    EXPECT_EQ(Acad::eOk, move(kGripCrossSec, 3));
    EXPECT_TRUE(Near(CGeomPoint3d::kOrigin + before.m_vHeader, CGeomPoint3d::kOrigin + pCross->m_vHeader));
    EXPECT_TRUE(Near(before.m_pShell->m_ptOrigin, pCross->m_pShell->m_ptOrigin));
    // The view's far grip moves the whole view; the section line stays where it was cut.
    EXPECT_EQ(Acad::eOk, move(kGripGeneral, 1));
    EXPECT_TRUE(Near(CGeomPoint3d(500, 5, 0), pCross->m_pShell->m_ptOrigin));
    EXPECT_TRUE(Near(CGeomPoint3d(0, 0, 0), pCross->m_ptStart));

    // An empty grip list and a zero offset are refused with different codes. The second call
    // passes a valid grip, so the offset alone can be the reason.
    AcDbVoidPtrArray none;
    EXPECT_EQ(Acad::eInvalidContext, section.moveGripPointsAt(none, offset, 0));
    CVrexGripData data(kGripCrossSec, 0);
    AcDbVoidPtrArray one;
    one.append(&data);
    EXPECT_EQ(Acad::eInvalidOffset, section.moveGripPointsAt(one, AcGeVector3d(), 0));
}

TEST_F(VrexCrossSecTest, CloneOfACutObjectStandsAtItsFrameAndNoneOfAnErasedSource)
{
    AcDbCircle* pCircle = new AcDbCircle(AcGePoint3d(1, 0, 0), AcGeVector3d::kZAxis, 2);
    const AcDbObjectId id = addEntity(pCircle);
    // The source must be closed before createClone is called, since the clone is made by opening
    // the object through its id.
    pCircle->close();
    CGeomAccCrossObj cut;
    cut.m_id = CVrexGeomMap::id(id);
    // The clone is moved by the frame of the cut object: centre (1, 0, 0) plus origin (0, 10, 0)
    // gives (1, 10, 0).
    cut.m_axis.m_ptOrigin = CGeomPoint3d(0, 10, 0);
    // The caller owns the clone. It belongs to no database, as its null object id shows, so
    // deleting it directly is allowed.
    std::unique_ptr<AcDbEntity> pClone(CVrexCrossSec::createClone(cut));
    const AcDbCircle* pCopy = AcDbCircle::cast(pClone.get());
    ASSERT_NE(nullptr, pCopy);
    EXPECT_TRUE(Near(AcGePoint3d(1, 10, 0), pCopy->center()));
    EXPECT_TRUE(pCopy->objectId().isNull());

    AcDbEntity* pSource = nullptr;
    ASSERT_EQ(Acad::eOk, acdbOpenAcDbEntity(pSource, id, AcDb::kForWrite));
    pSource->erase();
    pSource->close();
    EXPECT_EQ(nullptr, CVrexCrossSec::createClone(cut));
    // A cut object without an id gives null too, the same answer as for an erased source, so
    // callers have one case to test for.
    EXPECT_EQ(nullptr, CVrexCrossSec::createClone(CGeomAccCrossObj()));
}

TEST_F(VrexCrossSecTest, StandardDisplayLeavesTheDrawingToTheViewport)
{
    CVrexCrossSec section;
    Section(section, 1, 2, L"A");
    CGeomAccCrossObj cut;
    cut.m_nState = CGeomAccCrossObj::kStatePieces;
    cut.m_aShell.append(Piece(0));
    section.setGeom()->m_aCross.append(cut);
    HostGiRecording world;
    HostWorldDraw wd(&world);
    // The false return is what makes the host go on to call viewportDraw; returning true here
    // would leave the section undrawn in the standard display.
    EXPECT_FALSE(section.worldDraw(&wd));
    EXPECT_TRUE(world.primitives().empty());

    HostGiRecording recording;
    HostViewportDraw vd(&recording);
    section.viewportDraw(&vd);
    // Notation (two ends of five strokes and a letter), the title, and the piece's edges.
    EXPECT_EQ(3, recording.count(HostGiPrimitive::kText));
    // The notation alone gives 8 polylines and title style 2 adds none, so a count above 8 shows
    // that the edges of the piece were drawn as well.
    EXPECT_GT(recording.count(HostGiPrimitive::kPolyline), 8);
}

TEST_F(VrexCrossSecTest, NotationInTheDefaultFontStrokesArrowsAndLetters)
{
    CVrexCrossSec section;
    // Title style 0 draws nothing, so every line and text recorded here belongs to the notation:
    // four lines and one letter at each end.
    Section(section, 1, 0, L"B");
    section.setGeom()->m_nLineWeight = 50;
    CDrawn drawn(section);
    ASSERT_EQ(8u, drawn.lines.size());
    ASSERT_EQ(2u, drawn.texts.size());
    // The section's notation font was left without a face and with height 0, which draws as Arial
    // of height 5. That makes h = 5 below: stroke and shaft are 10 long and the barbs 5.
    EXPECT_EQ(L"Arial", drawn.texts[0]->typeface);
    EXPECT_DOUBLE_EQ(5, drawn.texts[0]->height);
    // At the start: the stroke 2h inward, the shaft 2h long ending on the line, barbs h long.
    const HostGiPrimitive& stroke = *drawn.lines[0];
    EXPECT_TRUE(Near(AcGePoint3d(0, 0, 0), stroke.points.front()));
    EXPECT_TRUE(Near(AcGePoint3d(10, 0, 0), stroke.points.back()));
    EXPECT_TRUE(Near(AcGePoint3d(0, -10, 0), drawn.lines[1]->points.front()));
    EXPECT_TRUE(Near(AcGePoint3d(0, 0, 0), drawn.lines[1]->points.back()));
    for (int i : {2, 3}) {
        EXPECT_DOUBLE_EQ(5, Length(*drawn.lines[i]));
        const AcGeVector3d barb = drawn.lines[i]->points.back() - drawn.lines[i]->points.front();
        // angleTo gives an unsigned angle in radians, so a barb leaning 10 degrees to either side
        // of the view direction passes the same check.
        EXPECT_NEAR(10.0, barb.angleTo(AcGeVector3d(0, 1, 0)) * 180 / GeomConst::kPi, 1e-9);
    }
    // The end mirrors the start.
    EXPECT_TRUE(Near(AcGePoint3d(90, 0, 0), drawn.lines[4]->points.back()));
    for (const HostGiPrimitive* pLine : drawn.lines)
        EXPECT_EQ(AcDb::LineWeight(50), pLine->traits.lineWeight);

    // The second form stands the arrow off the line from the stroke's middle.
    section.setGeom()->m_nNotation = 2;
    CDrawn off(section);
    ASSERT_EQ(8u, off.lines.size());
    EXPECT_TRUE(Near(AcGePoint3d(5, 0, 0), off.lines[1]->points.front()));
    EXPECT_TRUE(Near(AcGePoint3d(5, 10, 0), off.lines[1]->points.back()));
    // A zero view draws degenerate arrows and keeps the strokes.
    section.setGeom()->m_vView = CGeomVector3d();
    CDrawn flat(section);
    ASSERT_EQ(8u, flat.lines.size());
    EXPECT_DOUBLE_EQ(10, Length(*flat.lines[0]));
    EXPECT_DOUBLE_EQ(0, Length(*flat.lines[2]));
}

TEST_F(VrexCrossSecTest, TitleStylesAndAnEmptyLetter)
{
    // Style 1 is the title with a line under it, style 2 the title alone, and style 3 neither. An
    // empty letter does not suppress the title: its separator is still drawn.
    const struct
    {
        int nHeader;
        const wchar_t* szLetter;
        size_t nLines, nTexts;
        const wchar_t* szTitle;
    } cases[] = {{1, L"B", 1, 1, L"B - B"},
                 {2, L"B", 0, 1, L"B - B"},
                 {3, L"B", 0, 0, nullptr},
                 {2, L"", 0, 1, L" - "}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nHeader);
        CVrexCrossSec section;
        // Notation 0 draws nothing, so the counts in the table are those of the title alone.
        Section(section, 0, c.nHeader, c.szLetter);
        CDrawn drawn(section);
        ASSERT_EQ(c.nLines, drawn.lines.size());
        ASSERT_EQ(c.nTexts, drawn.texts.size());
        // A null title marks the style without text, for which texts[0] does not exist and must
        // not be touched.
        if (c.szTitle != nullptr) {
            EXPECT_EQ(c.szTitle, drawn.texts[0]->text);
            ASSERT_EQ(1u, drawn.texts[0]->points.size());
            EXPECT_TRUE(Near(AcGePoint3d(500, -30, 0), drawn.texts[0]->points[0]));
        }
        if (c.nLines == 1) {
            // Under the title, across its measured width.
            EXPECT_LT(drawn.lines[0]->points.front().y, -30);
            EXPECT_DOUBLE_EQ(500, drawn.lines[0]->points.front().x);
            EXPECT_GT(Length(*drawn.lines[0]), 0);
        }
    }
    // An empty letter leaves the strokes and arrows without letters.
    CVrexCrossSec bare;
    Section(bare, 1, 0, L"");
    CDrawn drawn(bare);
    EXPECT_EQ(8u, drawn.lines.size());
    EXPECT_EQ(0u, drawn.texts.size());
}

// The texts of one pass share what it learnt of the fonts by name: the letters and the title
// still show each in its own face and height.
TEST_F(VrexCrossSecTest, LettersAndTitleKeepTheirOwnFonts)
{
    CVrexCrossSec section;
    Section(section, 1, 2, L"B");
    section.setGeom()->m_fontNotation.m_strFace = L"Times New Roman";
    section.setGeom()->m_fontNotation.m_fHeight = 5;
    section.setGeom()->m_fontHeader.m_strFace = L"Courier New";
    section.setGeom()->m_fontHeader.m_fHeight = 7;
    CDrawn drawn(section);
    ASSERT_EQ(3u, drawn.texts.size());
    for (const HostGiPrimitive* pText : drawn.texts) {
        // The title is told from the two letters by its text, so the check does not depend on the
        // order in which they are drawn.
        const bool bTitle = pText->text == L"B - B";
        EXPECT_EQ(bTitle ? L"Courier New" : L"Times New Roman", pText->typeface) << bTitle;
        EXPECT_DOUBLE_EQ(bTitle ? 7 : 5, pText->height) << bTitle;
    }
}

TEST_F(VrexCrossSecTest, OldObjectWhoseSourcesAreGoneDrawsNotationAndTitleOnly)
{
    AcDbCircle* pCircle = new AcDbCircle(AcGePoint3d(1, 0, 0), AcGeVector3d::kZAxis, 2);
    const AcDbObjectId id = addEntity(pCircle);
    // Erasing leaves the id in place but it no longer opens, which is the state of an old section
    // whose source was deleted. The second cut object below has no id at all.
    pCircle->erase();
    pCircle->close();
    CVrexCrossSec section;
    Section(section, 1, 2, L"A");
    // With the flag at 0 the section draws its cut objects from their sources instead of from
    // stored pieces.
    section.m_bNewFormat = 0;
    CGeomAccCrossObj cut;
    cut.m_id = CVrexGeomMap::id(id);
    section.setGeom()->m_aCross.append(cut);
    section.setGeom()->m_aCross.append(CGeomAccCrossObj());
    CDrawn drawn(section);
    EXPECT_EQ(8u, drawn.lines.size());
    EXPECT_EQ(3u, drawn.texts.size());
    // CDrawn collects only polylines and texts, so equal totals prove that no primitive of another
    // kind came from the two cut objects.
    EXPECT_EQ(drawn.lines.size() + drawn.texts.size(), drawn.recording.primitives().size());
}

TEST_F(VrexCrossSecTest, PiecesSnapWhereTheViewShowsThemAndCloneObjectsGiveNothing)
{
    CVrexCrossSec section;
    Section(section, 0, 0, L"A");
    CGeomAccCrossObj cut;
    cut.m_nState = CGeomAccCrossObj::kStateClone;
    section.setGeom()->m_aCross.append(cut);
    AcGePoint3dArray snaps;
    AcDbIntArray ids;
    ASSERT_EQ(Acad::eOk, section.getOsnapPoints(AcDb::kOsModeEnd, 0, AcGePoint3d(), AcGePoint3d(),
                                                AcGeMatrix3d(), snaps, ids));
    EXPECT_EQ(0, snaps.length());

    // The state remains kStateClone; it is the added piece that now provides snap points. The
    // array was still empty, so all three points counted below come from this second call.
    section.setGeom()->m_aCross[0].m_aShell.append(Piece(0));
    // The jig's snap type is shared by all entities and must be set before the query, which then
    // also notes a point for the jig: one, although three snaps are returned.
    CZoltEntityArx::SetJigSnapType(kObjectTag);
    ASSERT_EQ(Acad::eOk, section.getOsnapPoints(AcDb::kOsModeEnd, 0, AcGePoint3d(), AcGePoint3d(),
                                                AcGeMatrix3d(), snaps, ids));
    ASSERT_EQ(3, snaps.length());  // the triangle's corners
    // The pieces are stored in the coordinates of the model. A snap has to be taken through the
    // section's matrix to fall where the view shows the corner.
    const CGeomMatrix3d toView = section.getGeom()->getCrossMatrix();
    EXPECT_TRUE(Near(toView * CGeomPoint3d(0, 0, 0), CVrexGeomMap::point(snaps[0])));
    EXPECT_EQ(1, CZoltEntityArx::JigSnapPointSize());
}

TEST_F(VrexCrossSecTest, ViewportViewWithAHiderTooFewStoresNone)
{
    CVrexCrossSec section;
    Section(section, 0, 0, L"A");
    CGeomAccCrossObj cut;
    cut.m_nState = CGeomAccCrossObj::kStatePieces;
    cut.m_aShell.append(Piece(0));
    section.setGeom()->m_aCross.append(cut);
    section.setGeom()->m_aCross.append(cut);
    // A view is put in place first, so the null found after the refused call shows that failure
    // also drops the earlier view and does not leave it standing.
    CGeomViewPort stale;
    stale.m_bActive = 1;
    section.setGeom()->setView(&stale);
    AcMemArray<CGeomViewShell*> hiders;
    hiders.append(nullptr);
    EXPECT_EQ(0, section.CreateViewportView(CGeomPoint3d(), CGeomVector3d(0, 0, 1), CGeomVector3d(0, 1, 0),
                                            hiders));
    EXPECT_EQ(nullptr, section.getGeom()->getView());
    // The list needs one entry for each of the two cut objects. A null entry is accepted, so the
    // second call succeeds on the count alone.
    hiders.append(nullptr);
    EXPECT_EQ(1, section.CreateViewportView(CGeomPoint3d(), CGeomVector3d(0, 0, 1), CGeomVector3d(0, 1, 0),
                                            hiders));
}
