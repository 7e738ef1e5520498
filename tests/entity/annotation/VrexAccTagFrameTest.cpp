// The tag's frame renderer: passes by the current record and their display records, the fill
// type, explode, and the frame records of older tag records.

#include "EntityFixture.h"
#include "GeomAccTagFrame.h"
#include "GeomLayerInfo.h"
#include "GeomMatrix3d.h"
#include "GeomPoint2d.h"
#include "GeomVarSelect.h"
#include "VrexAccTagFrame.h"
#include "VrexFiler.h"
#include "host/entities.h"
#include "host/filer.h"
#include "host/gi.h"

namespace {

const tagDOUBLE2 kSize = {4.0, 2.0};

class VrexAccTagFrameTest : public CEntityFixture
{
protected:
    VrexAccTagFrameTest()
    {
        // The traits of an entity on a layer, in its own colour.
        m_draw.subEntityTraits().setLayer(m_pDb->clayer());
        m_draw.subEntityTraits().setColor(7);
    }

    // A frame whose only record draws a rectangle with the passes' display records as given.
    static CGeomAccTagFrame Framed(int bInner, int bOuter, const wchar_t* szShape = L"Rectangular")
    {
        CGeomAccTagFrame frame;
        CGeomAccTagFrameRec rec;
        rec.m_strShape = szShape;
        rec.m_pLayerInner->m_bVisible = bInner;
        rec.m_pLayerInner->m_nColor = 3;
        rec.m_pLayerOuter->m_bVisible = bOuter;
        rec.m_pLayerOuter->m_nColor = 1;
        frame.m_aRecords.append(rec);
        frame.m_nCurrent = 0;
        return frame;
    }

    int draw(const CGeomAccTagFrame& frame, const wchar_t* szName = L"Rectangular")
    {
        return CVrexAccTagFrame(&frame).commonDraw(&m_draw, szName, kSize, CGeomMatrix3d::kIdentity);
    }
    const HostGiRecording::List& drawn() const { return m_draw.recording().primitives(); }

    // The smallest and largest x of what was drawn from the primitive on.
    static void Span(const HostGiRecording::List& list, size_t from, size_t to, double& xMin, double& xMax)
    {
        xMin = 1e9;
        xMax = -1e9;
        for (size_t i = from; i < to; ++i)
            for (const AcGePoint3d& p : list[i].points) {
                xMin = std::min(xMin, p.x);
                xMax = std::max(xMax, p.x);
            }
    }

    HostWorldDraw m_draw;
};

struct CEntities
{
    ~CEntities()
    {
        for (int i = 0; i < a.length(); ++i) delete a[i];
    }
    AcMemArray<AcDbEntity*> a;
};

}  // namespace

TEST_F(VrexAccTagFrameTest, WithoutCurrentRecordOneUnfilledOutlineInTheEntitysTraits)
{
    CGeomAccTagFrame frame;  // index 255, read as none
    CGeomAccTagFrameRec rec;
    rec.m_strShape = L"Circle";
    frame.m_aRecords.append(rec);
    m_draw.subEntityTraits().setFillType(kAcGiFillAlways);
    EXPECT_EQ(1, draw(frame));
    ASSERT_EQ(4u, drawn().size());
    for (const HostGiPrimitive& p : drawn()) {
        EXPECT_EQ(HostGiPrimitive::kPolyline, p.kind);
        EXPECT_EQ(7, p.traits.color);
        EXPECT_EQ(kAcGiFillNever, p.traits.fillType);
    }
    EXPECT_EQ(kAcGiFillAlways, m_draw.subEntityTraits().fillType());
    // An index past the records is no current record either; a name the frame does not know
    // draws nothing and answers so.
    frame.m_nCurrent = 1;
    EXPECT_EQ(0, draw(frame, L"Cloud"));
    EXPECT_EQ(4u, drawn().size());
    EXPECT_EQ(kAcGiFillAlways, m_draw.subEntityTraits().fillType());
}

TEST_F(VrexAccTagFrameTest, PassesByTheirDisplayRecords)
{
    // A default record: only the inner outline, in the inner record's colour.
    EXPECT_EQ(1, draw(Framed(1, 0)));
    ASSERT_EQ(4u, drawn().size());
    for (const HostGiPrimitive& p : drawn()) EXPECT_EQ(3, p.traits.color);
    EXPECT_EQ(7, m_draw.subEntityTraits().color());

    // Both: the inner outline first, then the outer, a tenth larger on every side.
    m_draw.recording().clear();
    EXPECT_EQ(1, draw(Framed(1, 1)));
    ASSERT_EQ(8u, drawn().size());
    double xMin = 0, xMax = 0;
    Span(drawn(), 0, 4, xMin, xMax);
    EXPECT_DOUBLE_EQ(0.0, xMin);
    EXPECT_DOUBLE_EQ(4.0, xMax);
    Span(drawn(), 4, 8, xMin, xMax);
    EXPECT_NEAR(-0.4, xMin, 1e-9);
    EXPECT_NEAR(4.4, xMax, 1e-9);
    EXPECT_EQ(1, drawn()[4].traits.color);

    // Neither, or a shape the frame does not know: nothing, still answering 1.
    m_draw.recording().clear();
    EXPECT_EQ(1, draw(Framed(0, 0)));
    EXPECT_EQ(1, draw(Framed(1, 1, L"Cloud")));
    EXPECT_TRUE(drawn().empty());
}

TEST_F(VrexAccTagFrameTest, ExplodeGivesEachShownPassOnce)
{
    const struct
    {
        int bInner, bOuter;
        int nLines;
    } aCases[] = {{1, 1, 8}, {1, 0, 4}, {0, 1, 4}, {0, 0, 0}};
    for (const auto& c : aCases) {
        CEntities out;
        CVrexAccTagFrame(nullptr).explode(out.a, L"Rectangular", kSize, CGeomMatrix3d::kIdentity);
        const CGeomAccTagFrame frame = Framed(c.bInner, c.bOuter);
        CVrexAccTagFrame(&frame).explode(out.a, L"Rectangular", kSize, CGeomMatrix3d::kIdentity);
        EXPECT_EQ(c.nLines, out.a.length());
        for (int i = 0; i < out.a.length(); ++i) EXPECT_NE(nullptr, AcDbLine::cast(out.a[i]));
    }
    CEntities plain;
    const CGeomAccTagFrame none;
    CVrexAccTagFrame(&none).explode(plain.a, L"Rectangular", kSize, CGeomMatrix3d::kIdentity);
    EXPECT_EQ(4, plain.a.length());
}

// ------------------------------------------------------------------ old frame records

namespace {

// An old frame record written by hand through the filer, then read by the renderer's reader.
class COldFrame
{
public:
    COldFrame() : m_out(&m_host) {}
    CVrexFiler& out() { return m_out; }
    template <class Target>
    int read(Target& target)
    {
        m_host.rewind();
        CVrexFiler in(&m_host);
        return CVrexAccTagFrame::Open(target, &in);
    }
    // A frame record of version 0 with two inline display records of the versions given.
    void record0(int nInner0, int nInner1)
    {
        m_out.set(char(0));
        m_out.set(CString(L"Old"));
        m_out.set(CString(L"Hexagon"));
        m_out.set(7.0);  // dropped
        CGeomVarSelect().Save(&m_out);
        for (int nVersion : {nInner0, nInner1}) {
            m_out.set(char(nVersion));
            m_out.set(short(9));
            m_out.set(char(1));
            m_out.set(int(4));
            if (nVersion == 1) {
                m_out.set(int(35));
                m_out.set(AcDbObjectId());
            }
        }
    }

private:
    HostDwgFiler m_host;
    CVrexFiler m_out;
};

}  // namespace

TEST_F(VrexAccTagFrameTest, OldFrameVersionOneTakesItsSizeFromAPoint)
{
    COldFrame old;
    old.out().set(char(1));
    old.out().set(char(0));
    old.out().set(short(1));
    old.record0(1, 0);
    old.out().set(CGeomPoint2d(3, 2));
    CGeomAccTagFrame frame;
    frame.m_aRecords.append(CGeomAccTagFrameRec());
    frame.m_aRecords.append(CGeomAccTagFrameRec());
    ASSERT_EQ(1, old.read(frame));
    EXPECT_EQ(3.0, frame.m_fWidth);
    EXPECT_EQ(2.0, frame.m_fHeight);
    EXPECT_EQ(0, frame.m_nCurrent);
    ASSERT_EQ(1, frame.m_aRecords.length());
    EXPECT_EQ(CString(L"Hexagon"), frame.m_aRecords[0].m_strShape);
}

TEST_F(VrexAccTagFrameTest, InlineDisplayRecordsCarryOverOneScratchRecord)
{
    COldFrame old;
    old.record0(1, 0);
    CGeomAccTagFrameRec rec;
    rec.m_fWidth = 5;
    ASSERT_EQ(1, old.read(rec));
    EXPECT_EQ(CString(L"Old"), rec.m_strName);
    EXPECT_EQ(5.0, rec.m_fWidth);  // version 0 keeps the size
    for (const CGeomLayerInfo* pLayer : {rec.m_pLayerOuter, rec.m_pLayerInner}) {
        EXPECT_EQ(1, pLayer->m_bVisible);
        EXPECT_EQ(4, pLayer->m_nColor);
        // The second record, of version 0, keeps the first one's lineweight.
        EXPECT_EQ(35, int(pLayer->m_nLineWeight));
        EXPECT_EQ(1.0, pLayer->m_fLineTypeScale);
    }
}

TEST_F(VrexAccTagFrameTest, OldRecordsOfUnknownVersionsOrCutShortFail)
{
    for (int nVersion : {3, -1}) {
        COldFrame old;
        old.out().set(char(nVersion));
        CGeomAccTagFrame frame;
        frame.m_aRecords.append(CGeomAccTagFrameRec());
        EXPECT_EQ(0, old.read(frame));
        EXPECT_EQ(0, frame.m_aRecords.length());
        CGeomAccTagFrameRec rec;
        EXPECT_EQ(0, old.read(rec));
    }
    // An inline record of version 6 fails the record; a count past what follows keeps what was read.
    COldFrame old;
    old.out().set(char(2));
    old.out().set(char(-1));
    old.out().set(short(3));
    old.record0(0, 6);
    CGeomAccTagFrame frame;
    EXPECT_EQ(0, old.read(frame));
    EXPECT_EQ(1, frame.m_aRecords.length());
}
