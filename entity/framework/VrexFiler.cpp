#include "VrexFiler.h"

#include <climits>
#include <cstring>
#include <algorithm>
#include <type_traits>
#include <vector>

#include "GeomMatrix3d.h"
#include "GeomMeshRead.h"
#include "GeomObjId.h"
#include "GeomPoint2d.h"
#include "GeomPoint3d.h"
#include "GeomVector2d.h"
#include "GeomVector3d.h"
#include "afx.h"
#include "host/services.h"

namespace {

// DXF binary chunks carry at most this many bytes each.
const int kChunkSize = 256;

bool Ok(Acad::ErrorStatus es)
{
    return es == Acad::eOk;
}

// One value from a DWG filer through its read call; 0 without a filer. The target is written
// only on success: the host's reads write their target only when they answer eOk, so a target of
// the read's own type (or another one-byte integer) is handed to it as it is; any other is read
// into a value of the read's type first. Inlined where it is used: with the read call known, it
// becomes one call through the filer's table.
template <class V, class T>
[[gnu::always_inline]] inline int ReadDwg(AcDbDwgFiler* pFiler,
                                          Acad::ErrorStatus (AcDbDwgFiler::*pfnRead)(V*), T* pOut)
{
    if (pFiler == nullptr) return 0;
    if constexpr (std::is_same_v<V, T>) {
        return Ok((pFiler->*pfnRead)(pOut));
    } else if constexpr (sizeof(V) == 1 && sizeof(T) == 1 && std::is_integral_v<V> && std::is_integral_v<T>) {
        // A one-byte integer is read through any character type.
        return Ok((pFiler->*pfnRead)(reinterpret_cast<V*>(pOut)));
    } else {
        V value{};
        if (!Ok((pFiler->*pfnRead)(&value))) return 0;
        *pOut = T(value);
        return 1;
    }
}

// The plain values of a DWG record read straight from the host filer, as CVrexFiler's get reads
// each: a mesh's runs of items read through it with one host read a value.
class DwgValues
{
public:
    explicit DwgValues(AcDbDwgFiler* pFiler) : m_pFiler(pFiler) {}

    int get(char* pC) { return ReadDwg(m_pFiler, &AcDbDwgFiler::readInt8, pC); }
    int get(short* pN) { return ReadDwg(m_pFiler, &AcDbDwgFiler::readInt16, pN); }
    int get(int* pN) { return ReadDwg(m_pFiler, &AcDbDwgFiler::readInt32, pN); }
    int get(CGeomVector3d* pV)
    {
        AcGeVector3d v;
        if (!ReadDwg(m_pFiler, &AcDbDwgFiler::readVector3d, &v)) return 0;
        pV->set(v.x, v.y, v.z);
        return 1;
    }
    int getShorts(short* pValues, int n)
    {
        int i = 0;
        while (i < n && get(&pValues[i])) ++i;
        return i;
    }
    int getChars(char* pValues, int n)
    {
        int i = 0;
        while (i < n && get(&pValues[i])) ++i;
        return i;
    }

private:
    AcDbDwgFiler* m_pFiler;
};

// The value class of a group code read from a file. The code is any 16-bit value there; only the
// codes of the DXF format are converted to the host's enumeration (another value has no
// enumerator and converting it is undefined).
AcDb::DwgDataType ValueClass(short nCode)
{
    const int kLastGroupCode = 1071;
    if (nCode < AcDb::kDxfStart || nCode > kLastGroupCode) return AcDb::kDwgNotRecognized;
    return acdbGroupCodeToType(AcDb::DxfCode(nCode));
}

// Reads the next DXF item of the filer into its m_rb when its group code is nCode or of the value
// class nClass; any other item, and a failed read, is pushed back and answers 0.
inline int ReadDxfItemOf(CVrexFiler& filer, AcDb::DwgDataType nClass, short nCode)
{
    if (!Ok(filer.m_pDxfFiler->readResBuf(&filer.m_rb))) {
        filer.m_pDxfFiler->pushBackItem();
        return 0;
    }
    if (filer.m_rb.restype == nCode || ValueClass(filer.m_rb.restype) == nClass) return 1;
    filer.m_pDxfFiler->pushBackItem();
    return 0;
}

// The values of a DXF record as CVrexFiler's own get reads them, called without going through the
// filer's table again for every value of a mesh's runs. The one- and two-byte integers that make
// most of a mesh are read here, inline, as get reads them.
class DxfValues
{
public:
    explicit DxfValues(CVrexFiler& filer) : m_filer(filer) {}

    int get(char* pC)
    {
        if (!ReadDxfItemOf(m_filer, AcDb::kDwgInt8, AcDb::kDxfInt8)) return 0;
        *pC = char(m_filer.m_rb.resval.rint);
        return 1;
    }
    int get(short* pN)
    {
        if (!ReadDxfItemOf(m_filer, AcDb::kDwgInt16, AcDb::kDxfInt16)) return 0;
        *pN = m_filer.m_rb.resval.rint;
        return 1;
    }
    int get(int* pN) { return m_filer.CVrexFiler::get(pN); }
    // Points and vectors: the three coordinates of one item, under group 10 or 210.
    int get(AcGePoint3d* pP) { return getCoords(pP, AcDb::kDxfXCoord); }
    int get(CGeomPoint3d* pP) { return getCoords(pP, AcDb::kDxfXCoord); }
    int get(AcGeVector3d* pV) { return getCoords(pV, AcDb::kDxfNormalX); }
    int get(CGeomVector3d* pV) { return getCoords(pV, AcDb::kDxfNormalX); }
    int getShorts(short* pValues, int n)
    {
        int i = 0;
        while (i < n && get(&pValues[i])) ++i;
        return i;
    }

private:
    template <class P>
    int getCoords(P* p, short nCode)
    {
        if (!ReadDxfItemOf(m_filer, AcDb::kDwg3Real, nCode)) return 0;
        const double* pCoords = m_filer.m_rb.resval.rpoint;
        p->set(pCoords[0], pCoords[1], pCoords[2]);
        return 1;
    }

    CVrexFiler& m_filer;
};

// A run of mesh items read through the reader, each as pfnOpen reads it: answers how many were
// read whole.
template <class R, class T, int (*pfnOpen)(R*, T&)>
int OpenRun(R reader, T* pItems, int n)
{
    int i = 0;
    while (i < n && pfnOpen(&reader, pItems[i])) ++i;
    return i;
}

}  // namespace

CVrexFiler::CVrexFiler(AcDbDwgFiler* pFiler) : m_pDxfFiler(nullptr), m_pDwgFiler(pFiler)
{
    std::memset(&m_rb, 0, sizeof(m_rb));
}

CVrexFiler::CVrexFiler(AcDbDxfFiler* pFiler) : m_pDxfFiler(pFiler), m_pDwgFiler(nullptr)
{
    std::memset(&m_rb, 0, sizeof(m_rb));
}

CVrexFiler::CVrexFiler(const CVrexFiler& other) = default;
CVrexFiler& CVrexFiler::operator=(const CVrexFiler& other) = default;
CVrexFiler::~CVrexFiler() = default;

Acad::ErrorStatus CVrexFiler::Status() const
{
    if (m_pDxfFiler != nullptr) return m_pDxfFiler->filerStatus();
    if (m_pDwgFiler != nullptr) return m_pDwgFiler->filerStatus();
    return Acad::eNullObjectPointer;
}

// ------------------------------------------------------------------ DXF items

int CVrexFiler::ReadItem(std::initializer_list<AcDb::DwgDataType> classes)
{
    if (!Ok(m_pDxfFiler->readResBuf(&m_rb))) {
        m_pDxfFiler->pushBackItem();
        return 0;
    }
    const AcDb::DwgDataType nClass = ValueClass(m_rb.restype);
    if (std::find(classes.begin(), classes.end(), nClass) == classes.end()) {
        // A record read out of step, or a damaged one: the item is left for the next reader.
        m_pDxfFiler->pushBackItem();
        return 0;
    }
    return 1;
}

inline int CVrexFiler::ReadItemOf(AcDb::DwgDataType nClass, short nCode)
{
    return ReadDxfItemOf(*this, nClass, nCode);
}

// Out of line: get(char*) and get(short*), called for most values of a DWG record, then take
// their DWG path with no stack frame of their own.
[[gnu::noinline]] int CVrexFiler::getShortDxf(short* pN)
{
    return DxfValues(*this).get(pN);
}

[[gnu::noinline]] int CVrexFiler::getCharDxf(char* pC)
{
    return DxfValues(*this).get(pC);
}

// ------------------------------------------------------------ elementary values
// Each value goes to the DXF filer when there is one, else to the DWG filer, else nowhere (0).

int CVrexFiler::set(const char& c)
{
    if (m_pDxfFiler != nullptr) return Ok(m_pDxfFiler->writeInt8(AcDb::kDxfInt8, Adesk::Int8(c)));
    return m_pDwgFiler != nullptr && Ok(m_pDwgFiler->writeInt8(Adesk::Int8(c)));
}

int CVrexFiler::get(char* pC)
{
    if (m_pDxfFiler == nullptr) return ReadDwg(m_pDwgFiler, &AcDbDwgFiler::readInt8, pC);
    return getCharDxf(pC);
}

int CVrexFiler::set(const short& n)
{
    if (m_pDxfFiler != nullptr) return Ok(m_pDxfFiler->writeInt16(AcDb::kDxfInt16, n));
    return m_pDwgFiler != nullptr && Ok(m_pDwgFiler->writeInt16(n));
}

int CVrexFiler::get(short* pN)
{
    if (m_pDxfFiler == nullptr) return ReadDwg(m_pDwgFiler, &AcDbDwgFiler::readInt16, pN);
    return getShortDxf(pN);
}

int CVrexFiler::set(const int& n)
{
    if (m_pDxfFiler != nullptr) return Ok(m_pDxfFiler->writeInt32(AcDb::kDxfInt32, n));
    return m_pDwgFiler != nullptr && Ok(m_pDwgFiler->writeInt32(n));
}

int CVrexFiler::get(int* pN)
{
    if (m_pDxfFiler == nullptr) return ReadDwg(m_pDwgFiler, &AcDbDwgFiler::readInt32, pN);
    if (!ReadItemOf(AcDb::kDwgInt32, AcDb::kDxfInt32)) return 0;
    // Group 90 holds 64-bit values too: one beyond an int is no int's, and fails the record.
    const __int64 n = m_rb.resval.mnLongLong;
    if (n < INT_MIN || n > INT_MAX) {
        m_pDxfFiler->pushBackItem();
        m_pDxfFiler->setFilerStatus(Acad::eWrongDataType);
        return 0;
    }
    *pN = int(n);
    return 1;
}

int CVrexFiler::set(const __int64& n)
{
    if (m_pDxfFiler != nullptr) return Ok(m_pDxfFiler->writeInt64(AcDb::kDxfInt32, n));
    return m_pDwgFiler != nullptr && Ok(m_pDwgFiler->writeInt64(n));
}

int CVrexFiler::get(__int64* pN)
{
    if (m_pDxfFiler == nullptr) return ReadDwg(m_pDwgFiler, &AcDbDwgFiler::readInt64, pN);
    // Written under group 90; a 64-bit group (160) holds the same value.
    if (!ReadItem({AcDb::kDwgInt32, AcDb::kDwgInt64})) return 0;
    *pN = m_rb.resval.mnLongLong;
    return 1;
}

int CVrexFiler::set(const double& d)
{
    if (m_pDxfFiler != nullptr) return Ok(m_pDxfFiler->writeDouble(AcDb::kDxfReal, d, AcDb::kDfltPrec));
    return m_pDwgFiler != nullptr && Ok(m_pDwgFiler->writeDouble(d));
}

int CVrexFiler::get(double* pD)
{
    if (m_pDxfFiler == nullptr) return ReadDwg(m_pDwgFiler, &AcDbDwgFiler::readDouble, pD);
    if (!ReadItemOf(AcDb::kDwgReal, AcDb::kDxfReal)) return 0;
    *pD = m_rb.resval.rreal;
    return 1;
}

int CVrexFiler::set(const CString& s)
{
    if (m_pDxfFiler != nullptr) return Ok(m_pDxfFiler->writeString(AcDb::kDxfText, s.GetString()));
    return m_pDwgFiler != nullptr && Ok(m_pDwgFiler->writeString(s.GetString()));
}

int CVrexFiler::get(CString* pS)
{
    if (m_pDxfFiler != nullptr) {
        if (!ReadItemOf(AcDb::kDwgText, AcDb::kDxfText)) return 0;
        *pS = m_rb.resval.rstring != nullptr ? m_rb.resval.rstring : L"";
        return 1;
    }
    if (m_pDwgFiler == nullptr) return 0;
    ACHAR* pText = nullptr;
    const bool bOk = Ok(m_pDwgFiler->readString(&pText));
    if (bOk) *pS = pText != nullptr ? pText : L"";
    if (pText != nullptr) acutDelBuffer(pText);
    return bOk;
}

// ----------------------------------------------------------- points and vectors

int CVrexFiler::set(const AcGePoint3d& p)
{
    if (m_pDxfFiler != nullptr) return Ok(m_pDxfFiler->writePoint3d(AcDb::kDxfXCoord, p, AcDb::kDfltPrec));
    return m_pDwgFiler != nullptr && Ok(m_pDwgFiler->writePoint3d(p));
}

int CVrexFiler::get(AcGePoint3d* pP)
{
    if (m_pDxfFiler == nullptr) return ReadDwg(m_pDwgFiler, &AcDbDwgFiler::readPoint3d, pP);
    return DxfValues(*this).get(pP);
}

int CVrexFiler::set(const AcGeVector3d& v)
{
    if (m_pDxfFiler != nullptr) return Ok(m_pDxfFiler->writeVector3d(AcDb::kDxfNormalX, v, AcDb::kDfltPrec));
    return m_pDwgFiler != nullptr && Ok(m_pDwgFiler->writeVector3d(v));
}

int CVrexFiler::get(AcGeVector3d* pV)
{
    if (m_pDxfFiler == nullptr) return ReadDwg(m_pDwgFiler, &AcDbDwgFiler::readVector3d, pV);
    return DxfValues(*this).get(pV);
}

int CVrexFiler::set(const AcGePoint2d& p)
{
    if (m_pDxfFiler != nullptr) return Ok(m_pDxfFiler->writePoint2d(AcDb::kDxfXCoord, p, AcDb::kDfltPrec));
    return m_pDwgFiler != nullptr && Ok(m_pDwgFiler->writePoint2d(p));
}

int CVrexFiler::get(AcGePoint2d* pP)
{
    if (m_pDxfFiler == nullptr) return ReadDwg(m_pDwgFiler, &AcDbDwgFiler::readPoint2d, pP);
    if (!ReadItemOf(AcDb::kDwg3Real, AcDb::kDxfXCoord)) return 0;
    pP->set(m_rb.resval.rpoint[0], m_rb.resval.rpoint[1]);
    return 1;
}

int CVrexFiler::set(const AcGeVector2d& v)
{
    if (m_pDxfFiler != nullptr) return Ok(m_pDxfFiler->writeVector2d(AcDb::kDxfNormalX, v, AcDb::kDfltPrec));
    return m_pDwgFiler != nullptr && Ok(m_pDwgFiler->writeVector2d(v));
}

int CVrexFiler::get(AcGeVector2d* pV)
{
    if (m_pDxfFiler == nullptr) return ReadDwg(m_pDwgFiler, &AcDbDwgFiler::readVector2d, pV);
    if (!ReadItemOf(AcDb::kDwg3Real, AcDb::kDxfNormalX)) return 0;
    pV->set(m_rb.resval.rpoint[0], m_rb.resval.rpoint[1]);
    return 1;
}

int CVrexFiler::set(const CGeomPoint3d& p)
{
    return set(AcGePoint3d(p.x, p.y, p.z));
}

int CVrexFiler::get(CGeomPoint3d* pP)
{
    // Both reads go to the host filer here, not through the host-type get: meshes and frames
    // read many points and vectors.
    if (m_pDxfFiler != nullptr) return DxfValues(*this).get(pP);
    AcGePoint3d v;
    if (!ReadDwg(m_pDwgFiler, &AcDbDwgFiler::readPoint3d, &v)) return 0;
    pP->set(v.x, v.y, v.z);
    return 1;
}

int CVrexFiler::set(const CGeomVector3d& v)
{
    return set(AcGeVector3d(v.x, v.y, v.z));
}

int CVrexFiler::get(CGeomVector3d* pV)
{
    if (m_pDxfFiler != nullptr) return DxfValues(*this).get(pV);
    AcGeVector3d v;
    if (!ReadDwg(m_pDwgFiler, &AcDbDwgFiler::readVector3d, &v)) return 0;
    pV->set(v.x, v.y, v.z);
    return 1;
}

int CVrexFiler::set(const CGeomPoint2d& p)
{
    return set(AcGePoint2d(p.x, p.y));
}

int CVrexFiler::get(CGeomPoint2d* pP)
{
    AcGePoint2d v;
    if (!get(&v)) return 0;
    pP->set(v.x, v.y);
    return 1;
}

int CVrexFiler::set(const CGeomVector2d& v)
{
    return set(AcGeVector2d(v.x, v.y));
}

int CVrexFiler::get(CGeomVector2d* pV)
{
    AcGeVector2d v;
    if (!get(&v)) return 0;
    pV->set(v.x, v.y);
    return 1;
}

// ------------------------------------------------------------------ runs of values

int CVrexFiler::getShorts(short* pValues, int n)
{
    if (m_pDxfFiler == nullptr) return DwgValues(m_pDwgFiler).getShorts(pValues, n);
    int i = 0;
    while (i < n && getShortDxf(&pValues[i])) ++i;
    return i;
}

int CVrexFiler::getChars(char* pValues, int n)
{
    if (m_pDxfFiler == nullptr) return DwgValues(m_pDwgFiler).getChars(pValues, n);
    int i = 0;
    while (i < n && getCharDxf(&pValues[i])) ++i;
    return i;
}

int CVrexFiler::getPoints(CGeomPoint3d* pPoints, int n)
{
    int i = 0;
    if (m_pDxfFiler != nullptr) {
        DxfValues values(*this);
        while (i < n && values.get(&pPoints[i])) ++i;
    } else {
        AcGePoint3d v;
        while (i < n && ReadDwg(m_pDwgFiler, &AcDbDwgFiler::readPoint3d, &v)) {
            pPoints[i].set(v.x, v.y, v.z);
            ++i;
        }
    }
    return i;
}

int CVrexFiler::getFaces(CGeomFace* pFaces, int n)
{
    if (m_pDxfFiler != nullptr)
        return OpenRun<DxfValues, CGeomFace, GeomMeshRead::openFace<DxfValues>>(DxfValues(*this), pFaces, n);
    if (m_pDwgFiler == nullptr) return IGeomFiler::getFaces(pFaces, n);
    return OpenRun<DwgValues, CGeomFace, GeomMeshRead::openFace<DwgValues>>(DwgValues(m_pDwgFiler), pFaces,
                                                                            n);
}

int CVrexFiler::getEdges(CGeomEdge* pEdges, int n)
{
    if (m_pDxfFiler != nullptr)
        return OpenRun<DxfValues, CGeomEdge, GeomMeshRead::openEdge<DxfValues>>(DxfValues(*this), pEdges, n);
    if (m_pDwgFiler == nullptr) return IGeomFiler::getEdges(pEdges, n);
    return OpenRun<DwgValues, CGeomEdge, GeomMeshRead::openEdge<DwgValues>>(DwgValues(m_pDwgFiler), pEdges,
                                                                            n);
}

// ------------------------------------------------------------------- matrices

int CVrexFiler::setDoubles(const double* pValues, int n)
{
    for (int i = 0; i < n; ++i) {
        if (!set(pValues[i])) return 0;
    }
    return 1;
}

int CVrexFiler::getDoubles(double* pValues, int n)
{
    for (int i = 0; i < n; ++i) {
        if (!get(&pValues[i])) return 0;
    }
    return 1;
}

int CVrexFiler::set(const CGeomMatrix3d& m)
{
    double values[16];
    for (unsigned i = 0; i < 4; ++i)
        for (unsigned j = 0; j < 4; ++j) values[i * 4 + j] = m(i, j);
    return setDoubles(values, 16);
}

int CVrexFiler::get(CGeomMatrix3d* pM)
{
    double values[16];
    if (!getDoubles(values, 16)) return 0;
    for (unsigned i = 0; i < 4; ++i)
        for (unsigned j = 0; j < 4; ++j) (*pM)(i, j) = values[i * 4 + j];
    return 1;
}

int CVrexFiler::set(const AcGeMatrix3d& m)
{
    return setDoubles(&m.entry[0][0], 16);
}

int CVrexFiler::get(AcGeMatrix3d* pM)
{
    double values[16];
    if (!getDoubles(values, 16)) return 0;
    std::memcpy(&pM->entry[0][0], values, sizeof(values));
    return 1;
}

// ------------------------------------------------------------------------ GUID

int CVrexFiler::set(const _GUID& g)
{
    if (!set(int(g.Data1)) || !set(short(g.Data2)) || !set(short(g.Data3))) return 0;
    for (int i = 0; i < 8; ++i) {
        if (!set(char(g.Data4[i]))) return 0;
    }
    return 1;
}

int CVrexFiler::get(_GUID* pG)
{
    int nData1 = 0;
    short nData2 = 0;
    short nData3 = 0;
    if (!get(&nData1) || !get(&nData2) || !get(&nData3)) return 0;
    _GUID g;
    g.Data1 = uint32_t(nData1);
    g.Data2 = uint16_t(nData2);
    g.Data3 = uint16_t(nData3);
    for (int i = 0; i < 8; ++i) {
        char c = 0;
        if (!get(&c)) return 0;
        g.Data4[i] = uint8_t(c);
    }
    *pG = g;
    return 1;
}

// ------------------------------------------------------------------ object ids

int CVrexFiler::set(const AcDbObjectId& id)
{
    if (m_pDxfFiler != nullptr) return Ok(m_pDxfFiler->writeObjectId(AcDb::kDxfSoftPointerId, id));
    return m_pDwgFiler != nullptr && Ok(m_pDwgFiler->writeSoftPointerId(AcDbSoftPointerId(id)));
}

int CVrexFiler::get(AcDbObjectId* pId)
{
    if (m_pDxfFiler == nullptr) return ReadDwg(m_pDwgFiler, &AcDbDwgFiler::readSoftPointerId, pId);
    AcDbObjectId id;
    if (!ReadItem({AcDb::kDwgSoftPointerId, AcDb::kDwgHardPointerId, AcDb::kDwgSoftOwnershipId,
                   AcDb::kDwgHardOwnershipId}) ||
        !Ok(acdbGetObjectId(id, m_rb.resval.rlname)))
        return 0;
    *pId = id;
    return 1;
}

int CVrexFiler::set(const CGeomObjId& id)
{
    const char cFlag = id.m_bHost ? 1 : 0;
    if (!set(cFlag)) return 0;
    if (cFlag == 0) return set(id.m_nValue);
    AcDbObjectId hostId;
    hostId.setFromOldId(id.m_nValue);
    return set(hostId);
}

int CVrexFiler::get(CGeomObjId* pId)
{
    // The id changes only when the whole of it is read.
    char cFlag = 0;
    if (!get(&cFlag)) return 0;
    __int64 nValue = 0;
    if (cFlag == 0) {
        if (!get(&nValue)) return 0;
    } else {
        AcDbObjectId hostId;
        if (!get(&hostId)) return 0;
        nValue = hostId.asOldId();
    }
    pId->m_bHost = cFlag != 0;
    pId->m_nValue = nValue;
    return 1;
}

int CVrexFiler::getAdesk(CGeomObjId* pId)
{
    AcDbObjectId hostId;
    if (!get(&hostId)) return 0;
    pId->m_nValue = hostId.asOldId();
    return 1;
}

// ------------------------------------------------------------------ byte blocks

int CVrexFiler::set(unsigned char* const pData, int n)
{
    if (n < 0 || (n > 0 && pData == nullptr)) return 0;
    if (m_pDxfFiler != nullptr) {
        if (!Ok(m_pDxfFiler->writeInt32(AcDb::kDxfInt32, n))) return 0;
        for (int nDone = 0; nDone < n; nDone += kChunkSize) {
            ads_binary chunk;
            chunk.clen = short(n - nDone < kChunkSize ? n - nDone : kChunkSize);
            chunk.buf = reinterpret_cast<char*>(pData + nDone);
            if (!Ok(m_pDxfFiler->writeBChunk(AcDb::kDxfBinaryChunk, chunk))) return 0;
        }
        return 1;
    }
    if (m_pDwgFiler != nullptr) {
        // A lost count would leave the bytes unreadable: it fails the block too.
        if (!Ok(m_pDwgFiler->writeUInt32(Adesk::UInt32(n)))) return 0;
        return Ok(m_pDwgFiler->writeBytes(pData, Adesk::UIntPtr(n)));
    }
    return 0;
}

int CVrexFiler::get(unsigned char*& pData, int& n)
{
    pData = nullptr;
    n = 0;
    if (m_pDxfFiler != nullptr) return getBlockDxf(pData, n);
    if (m_pDwgFiler != nullptr) return getBlockDwg(pData, n);
    return 0;
}

int CVrexFiler::getBlockDwg(unsigned char*& pData, int& n)
{
    Adesk::UInt32 nLength = 0;
    if (!Ok(m_pDwgFiler->readUInt32(&nLength))) return 0;
    // The count comes from the file: one that no block can have fails, and the bytes are
    // read in pieces as they arrive, so a count larger than the data that follows fails
    // without allocating for it.
    if (nLength > Adesk::UInt32(INT_MAX)) return 0;
    const size_t kPiece = 65536;
    std::vector<unsigned char> bytes;
    size_t nDone = 0;
    do {
        const size_t nPiece = std::min(kPiece, size_t(nLength) - nDone);
        bytes.resize(nDone + nPiece);
        if (!Ok(m_pDwgFiler->readBytes(bytes.data() + nDone, nPiece))) return 0;
        nDone += nPiece;
    } while (nDone < nLength);
    if (nLength > 0) {
        pData = new unsigned char[nLength];
        std::memcpy(pData, bytes.data(), nLength);
    }
    n = int(nLength);
    return 1;
}

int CVrexFiler::getBlockDxf(unsigned char*& pData, int& n)
{
    int nLength = 0;
    if (!get(&nLength)) return 0;
    if (nLength < 0) return 0;
    // The bytes are gathered as the chunks arrive, so a count larger than the data that
    // follows fails without allocating for it.
    std::vector<unsigned char> bytes;
    while (int(bytes.size()) < nLength) {
        if (!ReadItemOf(AcDb::kDwgBChunk, AcDb::kDxfBinaryChunk)) return 0;
        const ads_binary& chunk = m_rb.resval.rbinary;
        const int nLeft = nLength - int(bytes.size());
        if (chunk.clen <= 0 || chunk.buf == nullptr || chunk.clen > nLeft) return 0;
        const unsigned char* pChunk = reinterpret_cast<const unsigned char*>(chunk.buf);
        bytes.insert(bytes.end(), pChunk, pChunk + chunk.clen);
    }
    if (nLength > 0) {
        pData = new unsigned char[size_t(nLength)];
        std::memcpy(pData, bytes.data(), size_t(nLength));
    }
    n = nLength;
    return 1;
}

// -------------------------------------------------------------- subclass markers

int CVrexFiler::setClass(const wchar_t* szClass)
{
    if (m_pDxfFiler != nullptr) return Ok(m_pDxfFiler->writeString(AcDb::kDxfSubclass, szClass));
    return m_pDwgFiler != nullptr ? 1 : 0;
}

int CVrexFiler::getClass(const wchar_t* szClass)
{
    if (m_pDxfFiler != nullptr) return m_pDxfFiler->atSubclassData(szClass) ? 1 : 0;
    return m_pDwgFiler != nullptr ? 1 : 0;
}

int CVrexFiler::setHead(const wchar_t* szClass, char cVersion)
{
    return setClass(szClass) && set(cVersion) ? 1 : 0;
}

int CVrexFiler::getHead(const wchar_t* szClass, char& cVersion)
{
    return getClass(szClass) && get(&cVersion) ? 1 : 0;
}
