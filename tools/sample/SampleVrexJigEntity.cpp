// The preview's sample: the tee of the fittings' run being dragged to a place in front of the
// building, shown as its mesh edges where it would land, and an arrow from the tee towards it.

#include <memory>

#include "GeomMatrix3d.h"
#include "GeomWire.h"
#include "SampleBuild.h"
#include "SampleVrexFitting.h"
#include "VrexFitting.h"
#include "VrexJigEntity.h"

void SampleVrexJigEntity(CSampleSite& at)
{
    // Where the dragged copy lands, in millimetres from the tee.
    const double kDragX = 0, kDragY = -2300;
    const std::unique_ptr<CVrexFitting> pTee(SampleTee(at));
    CVrexJigEntity* p = new CVrexJigEntity();
    // A marker empties the preview: the arrow is built first and kept aside. It ends short of the
    // landed copy's branch.
    p->CreateArrow(at.Pt(SampleRun::kTeeBranchX, -250), at.Pt(kDragX, kDragY + 850) - at.Pt(0, 0),
                   CSampleSite::Length(120));
    const CGeomWire arrow = p->GetWire();
    p->Clear();
    p->AddEntity(pTee.get());
    CGeomWire dragged = p->GetWire();
    dragged.transformBy(CGeomMatrix3d::translation(at.Pt(kDragX, kDragY) - at.Pt(0, 0)));
    p->SetWire(dragged);
    p->AddGeomWire(arrow);
    at.Add(p, at.Pt(SampleRun::kTeeStart - 250, kDragY - 500), L"Preview: tee being placed");
}
