/*
 * Keeps a set of stiffeners together with the set's own parameters and mesh. Open, Save and
 * IsIdentical all run their visitor through the one parameter list in visitParams, so they cannot
 * disagree on its order; the elements are handled after the parameters.
 */
#include "GeomAccStifExt.h"

#include "GeomAccSetUtil.h"
#include "GeomListFiling.h"

namespace {
const char kVersion = 2;
}  // namespace

CGeomAccStifExt::CGeomAccStifExt()
    : m_bOption1(1),
      m_fValue1(0.0),
      m_fValue2(2.0),
      m_fValue3(1.0),
      m_fValue4(1.0),
      m_fValue5(2.0),
      m_bOption2(0),
      m_fValue6(2.0),
      m_bOption3(0),
      m_fValue7(2.0),
      m_fValue8(0.0),
      m_bOption4(0),
      m_bOption5(3),
      m_fValue9(2.0)
{}

// Set is a template parameter so that the same list serves a const set when saving or comparing
// and a writable one when reading. Adding or moving a line changes the filed layout and therefore
// needs a new version.
template <class Set, class Visitor>
void CGeomAccStifExt::visitParams(Set& set, Visitor& v)
{
    v(set.m_bOption1);
    v(set.m_fValue1);
    v(set.m_fValue2);
    v(set.m_fValue3);
    v(set.m_fValue4);
    v(set.m_fValue5);
    v(set.m_bOption2);
    v(set.m_fValue6);
    v(set.m_bOption3);
    v(set.m_fValue7);
    v(set.m_fValue8);
    v(set.m_bOption4);
    v(set.m_bOption5);
    v(set.m_fValue9);
}

void CGeomAccStifExt::transformBy(const CGeomMatrix3d& m)
{
    // Elements have meshes of their own, so moving only the set would leave them behind.
    GeomAccMoveElements(m_aStif, m);
    CGeomShell::transformBy(m);
}

int CGeomAccStifExt::CreateFullShell(CGeomShell& out) const
{
    out.CombineShells(*this);
    GeomAccCombineElements(m_aStif, out);
    return 1;
}

int CGeomAccStifExt::IsIdentical(const CGeomAccFitBase* pOther) const
{
    if (!CGeomAccFitBase::IsIdentical(pOther)) return 0;
    const CGeomAccStifExt* p = static_cast<const CGeomAccStifExt*>(pOther);
    GeomAccParamValues mine;
    GeomAccParamValues theirs;
    visitParams(*this, mine);
    visitParams(*p, theirs);
    // Elements are compared by index, so the same stiffeners in another order make a different
    // set.
    return mine.same(theirs, isSameValue) && GeomAccSameElements(m_aStif, p->m_aStif) ? 1 : 0;
}

int CGeomAccStifExt::Open(IGeomFiler* pFiler)
{
    // A null filer is refused in here, before the reader, which does not test for one, is given
    // it.
    if (!OpenSetHead(pFiler)) return 0;
    GeomAccParamReader reader(pFiler);
    visitParams(*this, reader);
    // The visitor returns nothing, so ok() is the only sign of a failed parameter; the elements
    // are read only when it is true.
    return reader.ok() &&
                   GeomOpenRecords<int>(pFiler, m_aStif, GeomListStart::kClearFirst, GeomListFailed::kDropped)
               ? 1
               : 0;
}

int CGeomAccStifExt::Save(IGeomFiler* pFiler) const
{
    if (!pFiler || !pFiler->set(kVersion) || !CGeomAccFitBase::Save(pFiler)) return 0;
    GeomAccParamWriter writer(pFiler);
    visitParams(*this, writer);
    return writer.ok() && GeomSaveRecords<int>(pFiler, m_aStif) ? 1 : 0;
}
