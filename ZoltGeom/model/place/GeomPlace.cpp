/*
 * Files a label placement rule, resolves its reference direction and picks the position that
 * applies. InitPlaceByVector must run first for the current view and object, because FindPosition
 * tests the vector it leaves in m_vecRef against the sector of each position. The position
 * returned then resolves its own text, normal and offset vectors. Apart from this, the constant
 * tables list the kinds on offer for each object type.
 */
#include "GeomPlace.h"

#include "GeomConst.h"
#include "GeomFiler.h"
#include "GeomPlaceUtil.h"

namespace {

using GeomPlaceUtil::getByte;

const char kVersion = 0;
const double kTol = GeomConst::kFixedEps;
// The number of further positions is filed in one byte, which sets this limit.
const int kMaxPositions = 255;

// The kinds each object type offers, ranges written out in ascending order.
const int kPointsFitting[] = {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
const int kTextsFitting[] = {12, 10, 11, 18, 24, 30, 34, 37, 40, 43, 44, 45, 46, 47, 48};
// Shared by every row of the table. Kind 0 makes CGeomPlacePos::InitNormVector keep the view's
// frame; 7 to 9 are the object's X, Y and Z.
const int kNorms[] = {0, 7, 8, 9};
// Holds the kinds of kOffsetsPipe and 43 to 48 besides.
const int kOffsetsFitting[] = {10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28,
                               29, 30, 31, 32, 33, 34, 57, 35, 36, 37, 58, 38, 39, 40, 59, 41, 42, 60, 61,
                               62, 63, 64, 65, 66, 67, 68, 69, 70, 71, 43, 44, 45, 46, 47, 48, 4,  5,  6};
const int kPointsDamper[] = {17, 3, 4, 5, 6, 7};
const int kTextsDamper[] = {53, 12, 18, 24, 30, 34, 37, 40};
// Holds the kinds of kOffsetsPipe and 51 to 56 besides.
const int kOffsetsDamper[] = {51, 52, 53, 54, 55, 56, 4,  5,  6,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19,
                              20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 57, 35, 36, 37,
                              58, 38, 39, 40, 59, 41, 42, 60, 61, 62, 63, 64, 65, 66, 67, 68, 69, 70, 71};
const int kPointsMember[] = {4, 18, 19};
const int kTextsMember[] = {7, 8, 9, 34};
const int kOffsetsColumn[] = {7, 8, 9, 4, 5, 6, 34, 57, 35, 36};
const int kPointsFlex[] = {3, 5, 4, 8};
const int kTextsFlex[] = {12, 18, 34};
const int kOffsetsFlex[] = {10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21,
                            34, 57, 35, 36, 60, 61, 62, 63, 4,  5,  6};
// The same ten kinds as kOffsetsColumn in another order, so merging the two would change the order
// a reader of the table sees.
const int kOffsetsMember[] = {34, 57, 35, 36, 7, 8, 9, 4, 5, 6};
const int kPointsPipe[] = {3, 4, 5, 6, 7, 8, 9, 10};
const int kTextsPipe[] = {12, 18, 24, 30, 34, 37, 40};
const int kOffsetsPipe[] = {10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26,
                            27, 28, 29, 30, 31, 32, 33, 34, 57, 35, 36, 37, 58, 38, 39, 40, 59,
                            41, 42, 60, 61, 62, 63, 64, 65, 66, 67, 68, 69, 70, 71, 4,  5,  6};
const int kPointsBlockRef[] = {17, 4};
const int kTextsPlain[] = {7, 8, 9};
const int kOffsetsPlain[] = {7, 8, 9, 4, 5, 6};
const int kPointsPlain[] = {4};
const int kPointsHanger[] = {4, 20, 21, 22};

// Expands to two initialisers, the pointer and its length, which fill two neighbouring fields of
// tagAVAILABLEPLACE. It needs a real array: for a pointer, sizeof would give the size of the
// pointer and a wrong length.
#define ZOLT_LIST(a) a, static_cast<int>(sizeof(a) / sizeof(a[0]))

}  // namespace

// Each row gives the object type and then four lists in the field order of the struct: points,
// texts, normals, offsets. The rows only point at the arrays above, so a change to a shared list
// reaches every type that uses it; kPointsMember, for example, serves column, steel and bar joist.
const tagAVAILABLEPLACE CGeomPlace::g_pAvail[] = {
    {kObjectDuct, ZOLT_LIST(kPointsFitting), ZOLT_LIST(kTextsFitting), ZOLT_LIST(kNorms),
     ZOLT_LIST(kOffsetsFitting)},
    {kObjectDamper, ZOLT_LIST(kPointsDamper), ZOLT_LIST(kTextsDamper), ZOLT_LIST(kNorms),
     ZOLT_LIST(kOffsetsDamper)},
    {kObjectColumn, ZOLT_LIST(kPointsMember), ZOLT_LIST(kTextsMember), ZOLT_LIST(kNorms),
     ZOLT_LIST(kOffsetsColumn)},
    {kObjectFlexDuct, ZOLT_LIST(kPointsFlex), ZOLT_LIST(kTextsFlex), ZOLT_LIST(kNorms),
     ZOLT_LIST(kOffsetsFlex)},
    {kObjectSteel, ZOLT_LIST(kPointsMember), ZOLT_LIST(kTextsMember), ZOLT_LIST(kNorms),
     ZOLT_LIST(kOffsetsMember)},
    {kObjectBarJoist, ZOLT_LIST(kPointsMember), ZOLT_LIST(kTextsMember), ZOLT_LIST(kNorms),
     ZOLT_LIST(kOffsetsMember)},
    {kObjectPipe, ZOLT_LIST(kPointsPipe), ZOLT_LIST(kTextsPipe), ZOLT_LIST(kNorms), ZOLT_LIST(kOffsetsPipe)},
    {kObjectBlockRef, ZOLT_LIST(kPointsBlockRef), ZOLT_LIST(kTextsPlain), ZOLT_LIST(kNorms),
     ZOLT_LIST(kOffsetsPlain)},
    {kObjectSlab, ZOLT_LIST(kPointsPlain), ZOLT_LIST(kTextsPlain), ZOLT_LIST(kNorms),
     ZOLT_LIST(kOffsetsPlain)},
    {kObjectWall, ZOLT_LIST(kPointsPlain), ZOLT_LIST(kTextsPlain), ZOLT_LIST(kNorms),
     ZOLT_LIST(kOffsetsPlain)},
    {kObjectAirDevice, ZOLT_LIST(kPointsPlain), ZOLT_LIST(kTextsPlain), ZOLT_LIST(kNorms),
     ZOLT_LIST(kOffsetsPlain)},
    {kObjectGrill, ZOLT_LIST(kPointsPlain), ZOLT_LIST(kTextsPlain), ZOLT_LIST(kNorms),
     ZOLT_LIST(kOffsetsPlain)},
    {kObjectLight, ZOLT_LIST(kPointsPlain), ZOLT_LIST(kTextsPlain), ZOLT_LIST(kNorms),
     ZOLT_LIST(kOffsetsPlain)},
    {kObjectHanger, ZOLT_LIST(kPointsHanger), ZOLT_LIST(kTextsPlain), ZOLT_LIST(kNorms),
     ZOLT_LIST(kOffsetsPlain)},
    {kObjectCeiling, ZOLT_LIST(kPointsPlain), ZOLT_LIST(kTextsPlain), ZOLT_LIST(kNorms),
     ZOLT_LIST(kOffsetsPlain)},
    {kObjectMark, ZOLT_LIST(kPointsPlain), ZOLT_LIST(kTextsPlain), ZOLT_LIST(kNorms),
     ZOLT_LIST(kOffsetsPlain)},
};

#undef ZOLT_LIST

// Must stay below the table: the header declares the array without a bound, so its size is known
// only after the definition.
const int CGeomPlace::g_nAvail =
    static_cast<int>(sizeof(CGeomPlace::g_pAvail) / sizeof(CGeomPlace::g_pAvail[0]));

CGeomPlace::CGeomPlace() : m_nView(0), m_bKeep(0) {}

CGeomPlace::~CGeomPlace() {}

int CGeomPlace::Open(IGeomFiler* pFiler)
{
    if (!pFiler) return 0;
    char cVersion = 0;
    if (!pFiler->get(&cVersion) || cVersion != kVersion) return 0;
    int nCount = 0;
    // The count stands before the main position but does not include it; it covers only the
    // further positions that follow.
    if (!CGeomAxis::Open(pFiler) || !getByte(pFiler, m_nView) || !getByte(pFiler, m_bKeep) ||
        !m_vecRef.Open(pFiler) || !getByte(pFiler, nCount) || !m_posMain.Open(pFiler))
        return 0;
    // The old positions go only once the fixed part has been read. If a later position fails,
    // those read before it stay in the list.
    m_arrPos.setLogicalLength(0);
    for (int i = 0; i < nCount; ++i) {
        CGeomPlacePos pos;
        if (!pos.Open(pFiler)) return 0;
        m_arrPos.append(pos);
    }
    return 1;
}

int CGeomPlace::Save(IGeomFiler* pFiler) const
{
    if (!pFiler) return 0;
    const int nCount = m_arrPos.length();
    // Tested before the first write, so a list that is too long leaves nothing in the filer.
    // Without the test 256 positions would be filed as count 0.
    if (nCount > kMaxPositions) return 0;
    if (!pFiler->set(kVersion) || !CGeomAxis::Save(pFiler) || !pFiler->set(static_cast<char>(m_nView)) ||
        !pFiler->set(static_cast<char>(m_bKeep)) || !m_vecRef.Save(pFiler) ||
        !pFiler->set(static_cast<char>(nCount)) || !m_posMain.Save(pFiler))
        return 0;
    for (int i = 0; i < nCount; ++i) {
        if (!m_arrPos[i].Save(pFiler)) return 0;
    }
    return 1;
}

// Turns the kind in m_vecRef into a direction for this view and object and stores the result back
// in m_vecRef. On a 0 return the vector there is of zero length, so FindPosition has no direction
// to test.
int CGeomPlace::InitPlaceByVector(const CGeomAxis& view, const CGeomEntity* pObject, _OBJECTTYPE nType,
                                  const wchar_t* szName)
{
    CGeomVector3d v = CGeomPlaceVector::GetVector(view, static_cast<_PLACEVECTOR>(m_vecRef.m_nKind), pObject,
                                                  nType, szName);
    // A negative length reverses the reference direction. It has to be read here, before the
    // assignment below replaces the vector.
    if (m_vecRef.m_dLength < 0.0) v.negate();
    m_vecRef = v;
    if (v.isZeroLength(kTol)) return 0;
    // Drops the part along the view's Z. With Z (0, 0, 1), (3, 4, 5) becomes (3, 4, 0), while (0,
    // 0, 5) vanishes and gives 0.
    m_vecRef = v.orthoProject(view.m_vZDir.normal(kTol));
    return m_vecRef.isZeroLength(kTol) ? 0 : 1;
}

// Where sectors overlap the order decides: the main position wins, then the lowest index. The
// pointer leads into this rule, so it must not be used after m_arrPos is changed or the rule is
// gone.
CGeomPlacePos* CGeomPlace::FindPosition(const CGeomAxis& view)
{
    const CGeomVector3d r = m_vecRef.GetVector();
    if (m_posMain.IsBelongTo(r, view)) return &m_posMain;
    for (int i = 0; i < m_arrPos.length(); ++i) {
        if (m_arrPos[i].IsBelongTo(r, view)) return &m_arrPos[i];
    }
    return nullptr;
}
