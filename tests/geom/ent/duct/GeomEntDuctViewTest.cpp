// The stored view of a duct fitting as the kernel builds it: which couplings of a joint it takes,
// by what the drawing around the fitting answers.

#include <gtest/gtest.h>

#include "GeomEntDuct.h"
#include "GeomEntDuctView.h"
#include "GeomViewPort.h"
#include "GeomViewShell.h"

namespace {

// Answers every connector the same way and never sizes a mark (the view below shows none).
class CScriptedDrawing : public IGeomDuctDrawing
{
public:
    int JoinedEnd(int, tagJOINED& joined) const override
    {
        joined = m_joined;
        return m_nHandled;
    }
    double LengthScale() const override
    {
        ADD_FAILURE() << "no end faces the viewer, so no mark is sized";
        return 1.0;
    }

    int m_nHandled = 1;
    tagJOINED m_joined = {nullptr, 1, 1};
};

// A box body with its hold end at the origin, facing -X, carrying the given couplings: one for a
// mate named "tdc", and when asked one for a mate named "Flange".
CGeomEntDuct CoupledFitting(bool bFlange)
{
    CGeomEntDuct duct;
    duct.m_pShell->createBox(CGeomPoint3d(0, -10, -5), CGeomPoint3d(40, 10, 5));
    CGeomConnDuct& end = duct.m_connHold;
    end.m_nShape = 1;
    end.m_fDimensionX = 20;
    end.m_fDimensionY = 10;
    end.m_vXDir = CGeomVector3d(0, -1, 0);
    end.m_vZDir = CGeomVector3d(-1, 0, 0);
    CGeomConnAcc link;
    link.m_strMateName = L"tdc";
    link.createBox(CGeomPoint3d(-3, -12, -7), CGeomVector3d(1, 0, 0), CGeomVector3d(0, 24, 0), 14.0);
    end.m_aLink[0].append(link);
    if (bFlange) {
        CGeomConnAcc other;
        other.m_strMateName = L"Flange";
        other.createBox(CGeomPoint3d(-8, -12, -7), CGeomVector3d(1, 0, 0), CGeomVector3d(0, 24, 0), 14.0);
        end.m_aLink[0].append(other);
    }
    return duct;
}

// The lines of the body's sets in the view from the side (along Y, so that no end faces it).
int BodyLines(const CGeomEntDuct& duct, const CScriptedDrawing& drawing, bool bInDrawing)
{
    // The fitting's own look, as its host class gives it: shown, under the body's type.
    CGeomLayerParam own;
    own.m_bVisible = 1;
    own.m_nType = char(kObjectDuct);
    CGeomEntDuctView builder(duct, drawing, nullptr, own);
    builder.m_bInDrawing = bInDrawing ? 1 : 0;
    CGeomViewPort view;
    builder.Build(CGeomPoint3d::kOrigin, CGeomVector3d::kYAxis, CGeomVector3d::kZAxis,
                  AcMemArray<CGeomViewShell*>(), view);
    int n = 0;
    for (int i = 0; i < view.m_aVisibleSets.length(); ++i) {
        if (view.m_aVisibleSets[i].m_nType == kObjectDuct) n += view.m_aVisibleSets[i].m_aLines.length();
    }
    return n;
}

TEST(GeomEntDuctViewTest, TheViewTakesTheMatchingCouplingOfAJointTheFittingDraws)
{
    CGeomConnDuct mate;
    mate.m_strName[0] = L"TDC";
    const CGeomEntDuct duct = CoupledFitting(true);

    // The joint is drawn by this fitting: the body gains the coupling named for the mate's end.
    CScriptedDrawing drawing;
    drawing.m_joined = {&mate, 1, 1};
    const int nCoupled = BodyLines(duct, drawing, true);
    // The same answer, but the joined object's id is the lower one: it draws the joint.
    CScriptedDrawing other = drawing;
    other.m_joined.bCouples = 0;
    const int nBare = BodyLines(duct, other, true);
    EXPECT_GT(nCoupled, nBare);
    // Only the coupling named for the mate: the fitting without the "Flange" one looks the same.
    EXPECT_EQ(nCoupled, BodyLines(CoupledFitting(false), drawing, true));

    // No coupling: a fitting in no drawing, an answer without the joined object or its end, or no
    // answer at all. The caps differ between these answers, so each is held against the same
    // answer's view of a fitting without couplings (its only end joined as well).
    struct Case
    {
        const char* szWhat;
        bool bInDrawing;
        int nHandled;
        IGeomDuctDrawing::tagJOINED joined;
    };
    const Case cases[] = {
        {"in no drawing", false, 1, {&mate, 1, 1}},
        {"no joined object", true, 1, {&mate, 0, 1}},
        {"no joined end", true, 1, {nullptr, 1, 1}},
        {"no answer", true, 0, {&mate, 1, 1}},
    };
    CGeomEntDuct plain = CoupledFitting(false);
    plain.m_connHold.m_aLink[0].setLogicalLength(0);
    for (const Case& c : cases) {
        CScriptedDrawing answer;
        answer.m_nHandled = c.nHandled;
        answer.m_joined = c.joined;
        EXPECT_EQ(BodyLines(plain, answer, c.bInDrawing), BodyLines(duct, answer, c.bInDrawing)) << c.szWhat;
    }
}

}  // namespace
