/*
 * Files, compares, moves and meshes a set of rods with its 24 parameters. Open, Save and
 * IsIdentical each pass their own visitor to visitParams, so the three agree on which parameters
 * count and in what order. The rods stay outside that walk and come after it, both in the record
 * and in the comparison.
 */
#include "GeomAccStifInt.h"

#include "GeomAccSetUtil.h"
#include "GeomListFiling.h"

namespace {
const char kVersion = 2;
}  // namespace

CGeomAccStifInt::CGeomAccStifInt()
    : m_fValue1(1.0),
      m_fValue2(0.0),
      m_fValue3(2.0),
      m_fValue4(1.0),
      m_bOption1(1),
      m_fValue5(2.0),
      m_fValue6(0.0),
      m_bOption2(0),
      m_bOption3(0),
      m_fValue7(4.0),
      m_fValue8(2.0),
      m_fValue9(0.0),
      m_bOption4(0),
      m_bOption5(0),
      m_fValue10(4.0),
      m_fValue11(0.0),
      m_fValue12(0.0),
      m_fValue13(0.0),
      m_bOption6(0),
      m_bOption7(1),
      m_fValue14(4.0),
      m_bOption8(0),
      m_bOption9(0),
      m_fValue15(4.0)
{}

// Set is deduced as const for Save and IsIdentical and as non-const for Open, so one list serves
// both directions. Moving a line changes the record layout, and records already saved would then
// load into the wrong fields.
template <class Set, class Visitor>
void CGeomAccStifInt::visitParams(Set& set, Visitor& v)
{
    v(set.m_fValue1);
    v(set.m_fValue2);
    v(set.m_fValue3);
    v(set.m_fValue4);
    v(set.m_bOption1);
    v(set.m_fValue5);
    v(set.m_fValue6);
    v(set.m_bOption2);
    v(set.m_bOption3);
    v(set.m_fValue7);
    v(set.m_fValue8);
    v(set.m_fValue9);
    v(set.m_bOption4);
    v(set.m_bOption5);
    v(set.m_fValue10);
    v(set.m_fValue11);
    v(set.m_fValue12);
    v(set.m_fValue13);
    v(set.m_bOption6);
    v(set.m_bOption7);
    v(set.m_fValue14);
    v(set.m_bOption8);
    v(set.m_bOption9);
    v(set.m_fValue15);
}

void CGeomAccStifInt::transformBy(const CGeomMatrix3d& m)
{
    GeomAccMoveElements(m_aRod, m);
    CGeomShell::transformBy(m);
}

int CGeomAccStifInt::CreateFullShell(CGeomShell& out) const
{
    out.CombineShells(*this);
    GeomAccCombineElements(m_aRod, out);
    return 1;
}

int CGeomAccStifInt::IsIdentical(const CGeomAccFitBase* pOther) const
{
    // Must come before the cast, which holds only once the base has found both objects to be of
    // the same type.
    if (!CGeomAccFitBase::IsIdentical(pOther)) return 0;
    const CGeomAccStifInt* p = static_cast<const CGeomAccStifInt*>(pOther);
    GeomAccParamValues mine;
    GeomAccParamValues theirs;
    visitParams(*this, mine);
    visitParams(*p, theirs);
    return mine.same(theirs, isSameValue) && GeomAccSameElements(m_aRod, p->m_aRod) ? 1 : 0;
}

int CGeomAccStifInt::Open(IGeomFiler* pFiler)
{
    // The version is not looked at again after this: whatever OpenSetHead lets through is read
    // with the one layout below.
    if (!OpenSetHead(pFiler)) return 0;
    GeomAccParamReader reader(pFiler);
    visitParams(*this, reader);
    // visitParams makes all its calls without stopping, so a failed read shows only in ok(), which
    // is asked before the rods are read.
    return reader.ok() &&
                   GeomOpenRecords<int>(pFiler, m_aRod, GeomListStart::kClearFirst, GeomListFailed::kDropped)
               ? 1
               : 0;
}

int CGeomAccStifInt::Save(IGeomFiler* pFiler) const
{
    if (!pFiler || !pFiler->set(kVersion) || !CGeomAccFitBase::Save(pFiler)) return 0;
    GeomAccParamWriter writer(pFiler);
    visitParams(*this, writer);
    return writer.ok() && GeomSaveRecords<int>(pFiler, m_aRod) ? 1 : 0;
}
