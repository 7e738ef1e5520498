// The spool sheet's sample object: a sheet beside the report south of the plant room, on a grid of
// 100 mm cells: a bill of the spool at the top left, the spool's straight piece seen from above at
// half its size on the right, and a framed picture of its flange under the bill.

#include <vector>

#include "GeomAccSpoolFaceImage.h"
#include "GeomAccSpoolFacePicture.h"
#include "GeomAccSpoolFaceReport.h"
#include "GeomEntDuct.h"
#include "GeomEntSpool.h"
#include "SampleBuild.h"
#include "SampleBuilding.h"
#include "SampleVrexFitting.h"
#include "SampleVrexReport.h"
#include "VrexFitting.h"
#include "VrexSpool.h"

using namespace SampleBuilding;

namespace {

const double kX = 1500, kY = -2200;  // the sheet's top-left corner, on the floor
const double kCell = 100;
const double kViewScale = 0.5;
const double kLabelHeight = 90;
const unsigned short kPixelsAcross = 32, kPixelsDown = 20;
const DWORD kBlue = 0x00C06020, kGrey = 0x00404040, kClear = 0x00FFFFFF;

CGeomAccSpoolFaceReport* Bill()
{
    using namespace SampleReport;
    CGeomAccSpoolFaceReport* pFace = new CGeomAccSpoolFaceReport();
    pFace->m_rcCell = RECT{0, 0, 8, 3};
    pFace->m_bBorder = 1;
    pFace->m_head = Head({4, 12});
    for (int i = 0; i < 3; ++i) pFace->m_page.m_aRowHeight.append(2);
    pFace->m_page.m_aCell.append(Cell(0, 0, 1, 0, L"Spool S-1", kCentre));
    pFace->m_page.m_aCell.append(Cell(0, 1, 0, 1, L"1", kCentre));
    pFace->m_page.m_aCell.append(Cell(1, 1, 1, 1, L"Straight"));
    pFace->m_page.m_aCell.append(Cell(0, 2, 0, 2, L"2", kCentre));
    pFace->m_page.m_aCell.append(Cell(1, 2, 1, 2, L"Flange 30"));
    return pFace;
}

// The straight piece cut whole, its pieces and ends moved to the view's terms: seen from above,
// centred on the piece's middle.
CGeomAccSpoolFaceImage* View(CSampleSite& site)
{
    CGeomAccSpoolFaceImage* pFace = new CGeomAccSpoolFaceImage();
    pFace->m_rcCell = RECT{8, 0, 16, 8};
    pFace->m_bBorder = 1;
    pFace->m_fScale = kViewScale;
    pFace->m_vView = CGeomVector3d(0, 0, 1);
    pFace->m_vUp = CGeomVector3d(0, 1, 0);

    CVrexFitting straight;
    SampleStraight(
        straight, site.Pt(0, 0), CSampleSite::Length(SampleRun::kStraightLength),
        {CSampleSite::Size(400), CSampleSite::Size(300), CSampleSite::Size(20), CSampleSite::Size(30)});
    const CGeomPoint3d ptMiddle = site.Pt(SampleRun::kStraightLength / 2, 0);
    // A box open on every side but its floor, under the piece: the piece whole.
    const CGeomAxis under(ptMiddle - CGeomVector3d(0, 0, CSampleSite::Length(1000)), CGeomVector3d(1, 0, 0),
                          CGeomVector3d(0, 0, 1));
    CGeomAccSpoolObj item;
    item.Construct(straight.getGeom(), nullptr, under, 0.0, 0.0, 0.0);
    item.m_axis = under;
    CGeomAccCrossText label;
    label.m_strText = L"S-1";
    label.m_font.m_strFace = L"Arial";
    label.m_font.m_fHeight = CSampleSite::Length(kLabelHeight);
    label.m_ptOrigin = ptMiddle + CGeomVector3d(-CSampleSite::Length(100), -CSampleSite::Length(450), 0);
    label.m_nType = kObjectDuct;
    label.m_nColor = 1;
    item.m_aText.append(label);
    item.transformBy(CGeomMatrix3d::translation(CGeomPoint3d::kOrigin - ptMiddle));
    pFace->m_aObj.append(item);
    return pFace;
}

// A flange seen on its face: a grey ring round a blue opening, the corners clear.
CGeomAccSpoolFacePicture* Picture()
{
    CGeomAccSpoolFacePicture* pFace = new CGeomAccSpoolFacePicture();
    pFace->m_rcCell = RECT{0, 3, 8, 8};
    pFace->m_bBorder = 1;
    pFace->m_nOrient = 0;
    pFace->m_bReverse = 0;
    std::vector<unsigned long> aPixels(size_t(kPixelsAcross) * kPixelsDown, kClear);
    for (int y = 0; y < kPixelsDown; ++y) {
        for (int x = 0; x < kPixelsAcross; ++x) {
            const bool bRing = x >= 3 && x < kPixelsAcross - 3 && y >= 3 && y < kPixelsDown - 3;
            const bool bOpening = x >= 7 && x < kPixelsAcross - 7 && y >= 6 && y < kPixelsDown - 6;
            if (bRing) aPixels[size_t(y) * kPixelsAcross + x] = bOpening ? kBlue : kGrey;
        }
    }
    // Stored as rows: the row count first, then the pixels of a row.
    pFace->m_pImage->setImage(kPixelsDown, kPixelsAcross, aPixels.data());
    return pFace;
}

}  // namespace

void SampleVrexSpool(CSampleSite& site)
{
    CVrexSpool* p = new CVrexSpool();
    CGeomEntSpool* pSheet = p->setGeom();
    pSheet->m_pShell->m_ptOrigin = site.Pt(kX, kY, kFloor);
    pSheet->m_pShell->m_vXDir = CGeomVector3d(1, 0, 0);
    pSheet->m_pShell->m_vZDir = CGeomVector3d(0, 0, 1);
    pSheet->m_fCell = CSampleSite::Length(kCell);
    pSheet->m_aFace.append(Bill());
    pSheet->m_aFace.append(View(site));
    pSheet->m_aFace.append(Picture());
    p->AddPropString(L"Name", L"Spool S-1");
    site.Add(p, site.Pt(kX, kY - 8 * kCell - 60, kFloor), L"Spool sheet S-1");
}
