// The preview's sample: a copy of the run's tee being dragged to a place on the floor south of the plant
// room, shown as its mesh edges where it would land, and an arrow towards it.

#include <memory>

#include "GeomMatrix3d.h"
#include "GeomWire.h"
#include "SampleBuild.h"
#include "SampleBuilding.h"
#include "SampleVrexFitting.h"
#include "VrexFitting.h"
#include "VrexJigEntity.h"

void SampleVrexJigEntity(CSampleSite& at)
{
    // Where the dragged copy lands, in millimetres from the tee.
    const double kDragX = 3600, kDragY = -2400, kDragZ = SampleBuilding::kFloor;
    const std::unique_ptr<CVrexFitting> pTee(SampleTee(at));
    CVrexJigEntity* p = new CVrexJigEntity();
    // A marker empties the preview: the arrow is built first and kept aside. It ends short of the
    // landed copy's branch.
    const double xArrow = SampleRun::kTeeStart + kDragX - 600;
    p->CreateArrow(at.Pt(xArrow, kDragY, kDragZ),
                   at.Pt(SampleRun::kTeeStart + kDragX - 80, kDragY) - at.Pt(xArrow, kDragY),
                   CSampleSite::Length(120));
    const CGeomWire arrow = p->GetWire();
    p->Clear();
    p->AddEntity(pTee.get());
    CGeomWire dragged = p->GetWire();
    dragged.transformBy(CGeomMatrix3d::translation(at.Pt(kDragX, kDragY, kDragZ) - at.Pt(0, 0)));
    p->SetWire(dragged);
    p->AddGeomWire(arrow);
    at.Add(p, at.Pt(SampleRun::kTeeStart + kDragX, kDragY + 380, kDragZ), L"Tee being placed");
}
