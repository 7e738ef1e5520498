/*
 * Files the section-size content: version, base record, the shape mask as one byte, then seven
 * texts for each of the three shapes. Both directions run through kFiledOrder, so a change to that
 * table changes the file layout. The mask does not decide what is filed: a shape whose bit is 0
 * still has its texts in the record.
 */
#include "GeomAccTagSize.h"

#include "GeomFiler.h"
#include "GeomFilerField.h"

namespace {
const char kVersion = 0;

// The order in which a size record files its texts.
const int kFiledOrder[] = {
    CGeomAccTagSizeRec::kName1,     CGeomAccTagSizeRec::kName2,  CGeomAccTagSizeRec::kText1,
    CGeomAccTagSizeRec::kText2,     CGeomAccTagSizeRec::kPrefix, CGeomAccTagSizeRec::kSuffix,
    CGeomAccTagSizeRec::kSeparator,
};
}  // namespace

CGeomAccTagSize::~CGeomAccTagSize() {}

int CGeomAccTagSize::Open(IGeomFiler* pFiler)
{
    if (!pFiler) return 0;
    char cVersion = 0;
    if (!pFiler->get(&cVersion) || cVersion != kVersion || !CGeomAccTagInfo::Open(pFiler)) return 0;
    m_nShape = 0;
    if (!GeomGetLowByte(pFiler, m_nShape)) return 0;
    for (CGeomAccTagSizeRec& rec : m_aRec) {
        // The filed order is not the index order: the first text read goes to m_aText[2], and the
        // prefix, in fifth place, to m_aText[0].
        for (int i : kFiledOrder) {
            if (!pFiler->get(&rec.m_aText[i])) return 0;
        }
    }
    return 1;
}

int CGeomAccTagSize::Save(IGeomFiler* pFiler) const
{
    if (!pFiler || !pFiler->set(kVersion) || !CGeomAccTagInfo::Save(pFiler) || !GeomSetByte(pFiler, m_nShape))
        return 0;
    for (const CGeomAccTagSizeRec& rec : m_aRec) {
        for (int i : kFiledOrder) {
            if (!pFiler->set(rec.m_aText[i])) return 0;
        }
    }
    return 1;
}
