/*
 * Manages what a tag owns and places its box and grid in the world. The tag id, leader and frame
 * are created once and then assigned in place, while the content is replaced as a whole through
 * replaceInfo, which keeps the kind and the pointer in agreement. GetGridMatrix builds on
 * GetTagMatrix and GetTagSize, so a change to the frame or the layout size moves the grid without
 * any stored position to update.
 */
#include "GeomEntTag.h"

#include <cmath>

#include "GeomAccTagArea.h"
#include "GeomAccTagArrow.h"
#include "GeomAccTagElev.h"
#include "GeomAccTagFrame.h"
#include "GeomAccTagGen.h"
#include "GeomAccTagLead.h"
#include "GeomAccTagProp.h"
#include "GeomAccTagSize.h"
#include "GeomConst.h"
#include "GeomMatrix3d.h"
#include "GeomShell.h"
#include "GeomTagId.h"

namespace {

const double kTiny = GeomConst::kFixedEps;

// The checked cast also gives null for a content whose class does not match its kind, so a
// mismatch is never copied.
template <class T>
CGeomAccTagInfo* copyAs(const CGeomAccTagInfo* pInfo)
{
    const T* pOfKind = dynamic_cast<const T*>(pInfo);
    return pOfKind ? new T(*pOfKind) : nullptr;
}

}  // namespace

CGeomEntTag::CGeomEntTag()
    : m_pTagId(new CGeomTagId()),
      m_pLeader(new CGeomAccTagLead()),
      m_pFrame(new CGeomAccTagFrame()),
      m_sizeLayout{0.0, 0.0},
      m_sizeReal{0.0, 0.0},
      m_nOption(0),
      m_pTagInfo(nullptr),
      m_nTagType(kTagNone)
{}

// The default constructor creates the id, leader and frame that the assignment writes through.
CGeomEntTag::CGeomEntTag(const CGeomEntTag& other) : CGeomEntTag()
{
    *this = other;
}

CGeomEntTag& CGeomEntTag::operator=(const CGeomEntTag& other)
{
    // The content is copied before the present one is freed: the source may be this tag.
    CGeomAccTagInfo* pInfo = copyInfo(other.m_nTagType, other.m_pTagInfo);
    // Without a copied content the kind falls back to none, whatever the source says.
    const int nType = pInfo ? other.m_nTagType : kTagNone;
    CGeomEntity::operator=(other);
    *m_pTagId = *other.m_pTagId;
    *m_pLeader = *other.m_pLeader;
    *m_pFrame = *other.m_pFrame;
    m_strFrameType = other.m_strFrameType;
    m_font = other.m_font;
    m_nOption = other.m_nOption;
    m_sizeLayout = other.m_sizeLayout;
    m_sizeReal = other.m_sizeReal;
    m_aFields = other.m_aFields;
    m_aColumns = other.m_aColumns;
    m_aRows = other.m_aRows;
    replaceInfo(pInfo, nType);
    return *this;
}

CGeomEntTag::~CGeomEntTag()
{
    delete m_pTagInfo;
    delete m_pTagId;
    delete m_pFrame;
    delete m_pLeader;
}

// The leader holds its own vertices and must be moved separately; the box and grid are worked out
// from the shell's axis when asked for.
void CGeomEntTag::transformBy(const CGeomMatrix3d& m)
{
    CGeomEntity::transformBy(m);
    m_pLeader->transformBy(m);
}

void CGeomEntTag::clear()
{
    CGeomEntity::clear();
    replaceInfo(nullptr, kTagNone);
}

// The copy is complete before replaceInfo deletes the old content, which is why the tag's own
// content may be passed; the other overloads rely on the same order.
void CGeomEntTag::SetTagInfo(const CGeomAccTagGen& info)
{
    replaceInfo(new CGeomAccTagGen(info), kTagGen);
}

void CGeomEntTag::SetTagInfo(const CGeomAccTagSize& info)
{
    replaceInfo(new CGeomAccTagSize(info), kTagSize);
}

void CGeomEntTag::SetTagInfo(const CGeomAccTagElev& info)
{
    replaceInfo(new CGeomAccTagElev(info), kTagElev);
}

void CGeomEntTag::SetTagInfo(const CGeomAccTagProp& info)
{
    replaceInfo(new CGeomAccTagProp(info), kTagProp);
}

void CGeomEntTag::SetTagInfo(const CGeomAccTagArrow& info)
{
    replaceInfo(new CGeomAccTagArrow(info), kTagArrow);
}

void CGeomEntTag::SetTagInfo(const CGeomAccTagArea& info)
{
    replaceInfo(new CGeomAccTagArea(info), kTagArea);
}

// Takes ownership of pInfo, which must not be the present content, as that is deleted first.
void CGeomEntTag::replaceInfo(CGeomAccTagInfo* pInfo, int nType)
{
    delete m_pTagInfo;
    m_pTagInfo = pInfo;
    m_nTagType = static_cast<signed char>(pInfo ? nType : kTagNone);
}

CGeomAccTagInfo* CGeomEntTag::copyInfo(int nType, const CGeomAccTagInfo* pInfo)
{
    switch (nType) {
        case kTagGen:
            return copyAs<CGeomAccTagGen>(pInfo);
        case kTagSize:
            return copyAs<CGeomAccTagSize>(pInfo);
        case kTagElev:
            return copyAs<CGeomAccTagElev>(pInfo);
        case kTagProp:
            return copyAs<CGeomAccTagProp>(pInfo);
        case kTagArrow:
            return copyAs<CGeomAccTagArrow>(pInfo);
        case kTagArea:
            return copyAs<CGeomAccTagArea>(pInfo);
        default:
            return nullptr;
    }
}

// The kinds and classes must match those in copyInfo, or a content created here could not be
// copied.
CGeomAccTagInfo* CGeomEntTag::newInfo(int nType)
{
    switch (nType) {
        case kTagGen:
            return new CGeomAccTagGen();
        case kTagSize:
            return new CGeomAccTagSize();
        case kTagElev:
            return new CGeomAccTagElev();
        case kTagProp:
            return new CGeomAccTagProp();
        case kTagArrow:
            return new CGeomAccTagArrow();
        case kTagArea:
            return new CGeomAccTagArea();
        default:
            return nullptr;
    }
}

// Each side of the current record replaces the frame's side only when it is set. A frame of 40 x
// 20 with a record of 60 x 0 gives 60 x 20. If either side is still near 0 afterwards, both come
// from the layout, not just the missing one.
tagDOUBLE2 CGeomEntTag::GetTagSize() const
{
    tagDOUBLE2 size = {m_pFrame->m_fWidth, m_pFrame->m_fHeight};
    const int nCurrent = m_pFrame->m_nCurrent;
    if (nCurrent >= 0 && nCurrent < m_pFrame->m_aRecords.length()) {
        const CGeomAccTagFrameRec& rec = m_pFrame->m_aRecords[nCurrent];
        if (std::fabs(rec.m_fWidth) >= kTiny) size.cx = rec.m_fWidth;
        if (std::fabs(rec.m_fHeight) >= kTiny) size.cy = rec.m_fHeight;
    }
    if (std::fabs(size.cx) < kTiny || std::fabs(size.cy) < kTiny) return m_sizeLayout;
    return size;
}

CGeomMatrix3d CGeomEntTag::GetTagMatrix() const
{
    return m_pShell->getWorldMatrix();
}

CGeomMatrix3d CGeomEntTag::GetGridMatrix() const
{
    const tagDOUBLE2 size = GetTagSize();
    // Half the difference on each side centres the grid; y is reversed because the box runs down.
    // A 40 x 10 grid in a 60 x 20 box shifts by (10, -5) and so covers y from -5 to -15.
    const CGeomVector3d shift((size.cx - m_sizeLayout.cx) / 2.0, (m_sizeLayout.cy - size.cy) / 2.0, 0.0);
    return GetTagMatrix() * CGeomMatrix3d::translation(shift);
}
