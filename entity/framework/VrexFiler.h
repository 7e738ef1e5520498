#pragma once

// CVrexFiler: the IGeomFiler over one host DWG or DXF filer. Every record of ZoltGeom and
// ZoltEntity reaches a drawing through it, so its mapping of value types onto host filer calls
// and DXF group codes is the encoding of every stored record:
//
//   value              DWG                         DXF group
//   char               Int8                        280
//   short              Int16                       70
//   int                Int32                       90
//   __int64            Int64                       90
//   double             Double                      40
//   CString            String                      1
//   point 2d/3d        Point2d/Point3d             10
//   vector 2d/3d       Vector2d/Vector3d           210
//   matrix             16 doubles, row by row      16 x 40
//   GUID               int, 2 shorts, 8 chars      90, 70, 70, 8 x 280
//   AcDbObjectId       soft pointer id             330
//   CGeomObjId         char flag, then __int64 (flag 0) or soft pointer id (flag not 0)
//   byte block         UInt32 count, Bytes         90 count, then chunks of 256 bytes (310)
//
// Records are read strictly in the order they were written. A DXF read takes the next item only
// when its group code carries the value class the read expects (a number never takes the bits of
// a text or a byte chunk, an id is read only from an id item); any other item, and a failed read,
// is pushed back for the next reader. The wrapper lives on the caller's stack for one filing call
// and borrows the host filer.

#include <initializer_list>

#include "GeomFiler.h"
#include "ZoltEntityExport.h"
#include "host/filer.h"

class AcGeMatrix3d;

class ZOLTENTITY_API CVrexFiler : public IGeomFiler
{
public:
    explicit CVrexFiler(AcDbDwgFiler* pFiler);
    explicit CVrexFiler(AcDbDxfFiler* pFiler);
    CVrexFiler(const CVrexFiler& other);
    CVrexFiler& operator=(const CVrexFiler& other);
    ~CVrexFiler() override;

    int set(unsigned char* const pData, int n) override;
    int set(const CGeomObjId& id) override;
    int set(const CGeomVector2d& v) override;
    int set(const CGeomPoint2d& p) override;
    int set(const CGeomMatrix3d& m) override;
    int set(const CGeomVector3d& v) override;
    int set(const CGeomPoint3d& p) override;
    int set(const _GUID& g) override;
    int set(const CString& s) override;
    int set(const double& d) override;
    int set(const __int64& n) override;
    int set(const int& n) override;
    int set(const short& n) override;
    int set(const char& c) override;

    int get(unsigned char*& pData, int& n) override;
    int get(CGeomObjId* pId) override;
    int get(CGeomVector2d* pV) override;
    int get(CGeomPoint2d* pP) override;
    int get(CGeomMatrix3d* pM) override;
    int get(CGeomVector3d* pV) override;
    int get(CGeomPoint3d* pP) override;
    int get(_GUID* pG) override;
    int get(CString* pS) override;
    int get(double* pD) override;
    int get(__int64* pN) override;
    int get(int* pN) override;
    int get(short* pN) override;
    int get(char* pC) override;

    int getAdesk(CGeomObjId* pId) override;
    // Runs of shorts, chars and points: each value read as get reads it, without a call through
    // the interface per value.
    int getShorts(short* pValues, int n) override;
    int getChars(char* pValues, int n) override;
    int getPoints(CGeomPoint3d* pPoints, int n) override;
    // Runs of mesh faces and edges: from a DWG filer each value is one host read, with no call
    // through the interface per value or per item.
    int getFaces(CGeomFace* pFaces, int n) override;
    int getEdges(CGeomEdge* pEdges, int n) override;

    // Host-type extras, with the encodings of the kernel types above.
    int set(const AcGePoint3d& p);
    int set(const AcGeVector3d& v);
    int set(const AcGePoint2d& p);
    int set(const AcGeVector2d& v);
    int set(const AcGeMatrix3d& m);
    int set(const AcDbObjectId& id);
    int get(AcGePoint3d* pP);
    int get(AcGeVector3d* pV);
    int get(AcGePoint2d* pP);
    int get(AcGeVector2d* pV);
    int get(AcGeMatrix3d* pM);
    int get(AcDbObjectId* pId);

    // The subclass marker before a class's record: group 100 with the class name in DXF,
    // nothing in DWG (1).
    int setClass(const wchar_t* szClass);
    // DXF: 1 exactly when the next item is the marker of that class (and it is consumed);
    // DWG: 1 without reading.
    int getClass(const wchar_t* szClass);
    // The head of a class's record: its marker, then its version byte. Reading answers 0 when the
    // marker is not there or no version follows it.
    int setHead(const wchar_t* szClass, char cVersion);
    int getHead(const wchar_t* szClass, char& cVersion);

    // The wrapped filer's status; eNullObjectPointer without a filer.
    Acad::ErrorStatus Status() const;

    AcDbDxfFiler* m_pDxfFiler;
    AcDbDwgFiler* m_pDwgFiler;
    resbuf m_rb;  // the DXF item last read

private:
    // Reads the next DXF item into m_rb when its group code is of one of the value classes
    // given; any other item, and a failed read, is pushed back and answers 0.
    int ReadItem(std::initializer_list<AcDb::DwgDataType> classes);
    // The same for one value class; nCode, the group this wrapper writes the class under, is
    // known to be of it without asking the host.
    int ReadItemOf(AcDb::DwgDataType nClass, short nCode);
    int getShortDxf(short* pN);
    int getCharDxf(char* pC);
    int setDoubles(const double* pValues, int n);
    int getDoubles(double* pValues, int n);
    int getBlockDwg(unsigned char*& pData, int& n);
    int getBlockDxf(unsigned char*& pData, int& n);
};
