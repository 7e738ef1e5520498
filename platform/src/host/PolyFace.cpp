// Polyface meshes with their vertices and face records.
#include <cstdlib>

#include "EntityGeom.h"
#include "Fields.h"
#include "HostInternal.h"
#include "host/polyface.h"

// Stores a polyface mesh as a list of vertices and a list of face records, each record holding
// four signed vertex numbers counted from 1. The mesh owns both lists: appending hands a pointer
// over, and clear() deletes it, either from the destructor or before a read refills the mesh.
// Drawing turns the numbers back into positions edge by edge, while transforms and extents use the
// vertices alone. The iterator walks its own copy of the pointers and owns none of the entities.
ZHOST_RX_DEFINE_MEMBERS(AcDbPolyFaceMeshVertex)
ZHOST_DEFINE_FILING(AcDbPolyFaceMeshVertex, AcDbEntity)
AcDbPolyFaceMeshVertex::AcDbPolyFaceMeshVertex() = default;
AcDbPolyFaceMeshVertex::AcDbPolyFaceMeshVertex(const AcGePoint3d& p) : mPosition(p) {}
AcDbPolyFaceMeshVertex::~AcDbPolyFaceMeshVertex() = default;
bool AcDbPolyFaceMeshVertex::fileFields(ZHostFields& f)
{
    return f.finitePoint(10, mPosition);
}
Acad::ErrorStatus AcDbPolyFaceMeshVertex::setPosition(const AcGePoint3d& p)
{
    return zhost::assign(this, mPosition, p, zhost::finite(p));
}
Acad::ErrorStatus AcDbPolyFaceMeshVertex::subTransformBy(const AcGeMatrix3d& m)
{
    assertWriteEnabled();
    mPosition.transformBy(m);
    return Acad::eOk;
}

ZHOST_RX_DEFINE_MEMBERS(AcDbFaceRecord)
ZHOST_DEFINE_FILING(AcDbFaceRecord, AcDbEntity)
AcDbFaceRecord::AcDbFaceRecord() : mVtx{0, 0, 0, 0} {}
AcDbFaceRecord::AcDbFaceRecord(Adesk::Int16 a, Adesk::Int16 b, Adesk::Int16 c, Adesk::Int16 d)
    : mVtx{a, b, c, d}
{}
AcDbFaceRecord::~AcDbFaceRecord() = default;
bool AcDbFaceRecord::fileFields(ZHostFields& f)
{
    return f.int16(71, mVtx[0]) && f.int16(72, mVtx[1]) && f.int16(73, mVtx[2]) && f.int16(74, mVtx[3]);
}
Acad::ErrorStatus AcDbFaceRecord::getVertexAt(Adesk::UInt16 i, Adesk::Int16& v) const
{
    if (i > 3) return Acad::eInvalidIndex;
    v = mVtx[i];
    return Acad::eOk;
}
Acad::ErrorStatus AcDbFaceRecord::setVertexAt(Adesk::UInt16 i, Adesk::Int16 v)
{
    if (i > 3) return Acad::eInvalidIndex;
    return zhost::assign(this, mVtx[i], v, true);
}

AcDbObjectIterator::AcDbObjectIterator(std::vector<AcDbEntity*> items) : mItems(std::move(items)), mPos(0) {}
AcDbObjectIterator::~AcDbObjectIterator() = default;
bool AcDbObjectIterator::done() const
{
    // mPos is signed because stepping back from the first item leaves it at -1. With three items,
    // 0 to 2 are valid, and both -1 and 3 count as done.
    return mPos < 0 || mPos >= int(mItems.size());
}
void AcDbObjectIterator::step(bool backwards, bool)
{
    // Once done, a step in either direction has no effect; only start() can move the position
    // again.
    if (!done()) mPos += backwards ? -1 : 1;
}
void AcDbObjectIterator::start(bool atEnd)
{
    mPos = atEnd ? int(mItems.size()) - 1 : 0;
}
AcDbEntity* AcDbObjectIterator::entity()
{
    return done() ? nullptr : mItems[size_t(mPos)];
}
AcDbObjectId AcDbObjectIterator::objectId()
{
    return done() ? AcDbObjectId::kNull : mItems[size_t(mPos)]->objectId();
}

ZHOST_RX_DEFINE_MEMBERS(AcDbPolyFaceMesh)
ZHOST_VIEWPORT_AS_WORLD(AcDbPolyFaceMesh)
ZHOST_DEFINE_FILING(AcDbPolyFaceMesh, AcDbEntity)
AcDbPolyFaceMesh::AcDbPolyFaceMesh() = default;
AcDbPolyFaceMesh::~AcDbPolyFaceMesh()
{
    clear();
}
void AcDbPolyFaceMesh::clear()
{
    for (AcDbPolyFaceMeshVertex* p : mVertices) delete p;
    for (AcDbFaceRecord* p : mFaces) delete p;
    mVertices.clear();
    mFaces.clear();
}
bool AcDbPolyFaceMesh::fileFields(ZHostFields& f)
{
    if (f.reading()) clear();
    bool ok = f.list(90, int(mVertices.size()), [&](int i) {
        AcGePoint3d p = f.reading() ? AcGePoint3d() : mVertices[size_t(i)]->position();
        if (!f.finitePoint(10, p)) return false;
        if (f.reading()) mVertices.push_back(new AcDbPolyFaceMeshVertex(p));
        // Face records refer to vertices by Int16, so 32767 is the highest number they can hold;
        // one vertex more fails the read.
        return mVertices.size() <= 32767;
    });
    return ok && f.list(91, int(mFaces.size()), [&](int i) {
        Adesk::Int16 v[4] = {0, 0, 0, 0};
        // Only writing has a record to ask at index i; when reading, the record is made further
        // down from the four filed numbers.
        for (Adesk::UInt16 k = 0; k < 4 && !f.reading(); ++k) mFaces[size_t(i)]->getVertexAt(k, v[k]);
        for (int k = 0; k < 4; ++k)
            if (!f.int16(71 + k, v[k])) return false;
        if (f.reading()) mFaces.push_back(new AcDbFaceRecord(v[0], v[1], v[2], v[3]));
        return mFaces.size() <= 32767;
    });
}
Acad::ErrorStatus AcDbPolyFaceMesh::appendVertex(AcDbPolyFaceMeshVertex* p)
{
    // On refusal the caller still owns the pointer; after eOk the mesh deletes it.
    if (!p || mVertices.size() >= 32767) return Acad::eInvalidInput;
    assertWriteEnabled();
    mVertices.push_back(p);
    return Acad::eOk;
}
Acad::ErrorStatus AcDbPolyFaceMesh::appendFaceRecord(AcDbFaceRecord* p)
{
    if (!p || mFaces.size() >= 32767) return Acad::eInvalidInput;
    assertWriteEnabled();
    mFaces.push_back(p);
    return Acad::eOk;
}
AcDbObjectIterator* AcDbPolyFaceMesh::vertexIterator() const
{
    // Vertices come first, then faces, each in list order. Later appends do not show up in an
    // iterator already made.
    std::vector<AcDbEntity*> items(mVertices.begin(), mVertices.end());
    items.insert(items.end(), mFaces.begin(), mFaces.end());
    return new AcDbObjectIterator(items);
}
Adesk::Boolean AcDbPolyFaceMesh::subWorldDraw(AcGiWorldDraw* pWd)
{
    if (!pWd) return Adesk::kTrue;
    const int n = int(mVertices.size());
    for (const AcDbFaceRecord* pFace : mFaces) {
        Adesk::Int16 v[4];
        for (Adesk::UInt16 k = 0; k < 4; ++k) pFace->getVertexAt(k, v[k]);
        // A fourth number of 0 marks a triangle.
        const int corners = v[3] == 0 ? 3 : 4;
        for (int k = 0; k < corners; ++k) {
            // The modulo closes the outline, and a negative number hides the edge that starts
            // there. For 1, -2, 3, 0 there are three corners: 1-2 is drawn, 2-3 is skipped and 3-1
            // is drawn. Widening to int first lets abs() handle -32768.
            const int a = std::abs(int(v[k])), b = std::abs(int(v[(k + 1) % corners]));
            if (v[k] < 0 || a < 1 || a > n || b < 1 || b > n) continue;  // hidden, or out of range
            AcGePoint3d pts[2] = {mVertices[size_t(a - 1)]->position(), mVertices[size_t(b - 1)]->position()};
            pWd->geometry().polyline(2, pts);
        }
    }
    return Adesk::kTrue;
}
Acad::ErrorStatus AcDbPolyFaceMesh::subTransformBy(const AcGeMatrix3d& m)
{
    assertWriteEnabled();
    for (AcDbPolyFaceMeshVertex* p : mVertices) p->transformBy(m);
    return Acad::eOk;
}
Acad::ErrorStatus AcDbPolyFaceMesh::subGetGeomExtents(AcDbExtents& extents) const
{
    // Without vertices the caller's extents stay untouched. Otherwise every vertex counts, even
    // one that no face uses.
    if (mVertices.empty()) return Acad::eNotApplicable;
    AcDbExtents e;
    for (const AcDbPolyFaceMeshVertex* p : mVertices) e.addPoint(p->position());
    extents = e;
    return Acad::eOk;
}
