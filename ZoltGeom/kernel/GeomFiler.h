#pragma once

// The filing interface of every Open and Save in ZoltGeom. ZoltGeom only declares it; ZoltEntity
// implements it over the host's DWG and DXF filers. A record never creates, keeps or deletes a
// filer: Open and Save borrow one for the call and hand it on to the records nested in theirs.
//
// A value written by a set is read back by the get of the same type at the same position, in the
// order written. Every operation answers nonzero on success and 0 on failure; after a failure the
// caller stops and answers 0 itself.
//
// The order of the operations is the interface's table layout; do not reorder.

#include "ZoltGeomExport.h"
#include "wintypes.h"

class CGeomObjId;
class CGeomVector2d;
class CGeomPoint2d;
class CGeomMatrix3d;
class CGeomVector3d;
class CGeomPoint3d;
class CGeomFace;
class CGeomEdge;
class CString;

class ZOLTGEOM_API IGeomFiler
{
public:
    // A byte block: the count n, then the n bytes. A null block of length 0 is written as count 0.
    virtual int set(unsigned char* const pData, int n) = 0;
    // The flag as one byte, then the value: a 64-bit integer for flag 0, a host object
    // reference for flag 1. Fails at the first failed write.
    virtual int set(const CGeomObjId& id) = 0;
    virtual int set(const CGeomVector2d& v) = 0;
    virtual int set(const CGeomPoint2d& p) = 0;
    virtual int set(const CGeomMatrix3d& m) = 0;
    virtual int set(const CGeomVector3d& v) = 0;
    virtual int set(const CGeomPoint3d& p) = 0;
    // Its int, its two shorts and its eight bytes, through the operations of those types.
    virtual int set(const _GUID& g) = 0;
    virtual int set(const CString& s) = 0;
    virtual int set(const double& d) = 0;
    virtual int set(const __int64& n) = 0;
    virtual int set(const int& n) = 0;
    virtual int set(const short& n) = 0;
    virtual int set(const char& c) = 0;

    // Sets pData to null and n to 0, reads the count, allocates the block with new[] (none for
    // count 0), reads the bytes and sets n. The caller owns the block and frees it with
    // delete[], also when the call fails after allocating: pData is then already set.
    virtual int get(unsigned char*& pData, int& n) = 0;
    // The flag byte into the id's flag, then the value in the form the flag gives.
    virtual int get(CGeomObjId* pId) = 0;
    // Geometric values are assigned whole, and only on success.
    virtual int get(CGeomVector2d* pV) = 0;
    virtual int get(CGeomPoint2d* pP) = 0;
    virtual int get(CGeomMatrix3d* pM) = 0;
    virtual int get(CGeomVector3d* pV) = 0;
    virtual int get(CGeomPoint3d* pP) = 0;
    // Fails at the first failed read.
    virtual int get(_GUID* pG) = 0;
    // Replaces the content of the string.
    virtual int get(CString* pS) = 0;
    virtual int get(double* pD) = 0;
    virtual int get(__int64* pN) = 0;
    virtual int get(int* pN) = 0;
    // Stores exactly two bytes: records read into the low half of a cleared int.
    virtual int get(short* pN) = 0;
    // Stores exactly one byte: records read into the lowest byte of a cleared (or 255-filled) int.
    virtual int get(char* pC) = 0;

    // A host object reference stored without a flag byte, as old records hold it: sets the
    // id's value and leaves its flag as it was.
    virtual int getAdesk(CGeomObjId* pId) = 0;

    virtual ~IGeomFiler();

    // Runs of values, read in turn as get reads each: the first failed read stops the run, the
    // values before it stored. Answers how many were read, n when all were (0 for n <= 0). A
    // filer may read a run without the call per value; by default each goes through get.
    virtual int getShorts(short* pValues, int n);
    virtual int getChars(char* pValues, int n);
    virtual int getPoints(CGeomPoint3d* pPoints, int n);

    // Runs of mesh faces and edges, each read exactly as its Open reads it (a mesh reads hundreds
    // of them). Answers how many were read whole; when that is fewer than n, the item after them
    // is the one whose read failed, left as its Open leaves it, and those after it are untouched.
    // By default each item's Open reads through this interface.
    virtual int getFaces(CGeomFace* pFaces, int n);
    virtual int getEdges(CGeomEdge* pEdges, int n);
};
