#pragma once

// Polyface meshes: vertices and face records kept by the mesh. A face record
// holds four vertex numbers counted from 1; a negative number hides the edge
// that starts at that corner, 0 ends a triangle.

#include "host/entities.h"

class PLATFORM_API AcDbPolyFaceMeshVertex : public AcDbEntity
{
    ZHOST_RX_DECLARE_MEMBERS(AcDbPolyFaceMeshVertex)
    ZHOST_DECLARE_FILING
public:
    AcDbPolyFaceMeshVertex();
    explicit AcDbPolyFaceMeshVertex(const AcGePoint3d& position);
    ~AcDbPolyFaceMeshVertex() override;
    AcGePoint3d position() const { return mPosition; }
    Acad::ErrorStatus setPosition(const AcGePoint3d& position);

protected:
    Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& xform) override;

private:
    AcGePoint3d mPosition;
};

class PLATFORM_API AcDbFaceRecord : public AcDbEntity
{
    ZHOST_RX_DECLARE_MEMBERS(AcDbFaceRecord)
    ZHOST_DECLARE_FILING
public:
    AcDbFaceRecord();
    AcDbFaceRecord(Adesk::Int16 vtx0, Adesk::Int16 vtx1, Adesk::Int16 vtx2, Adesk::Int16 vtx3 = 0);
    ~AcDbFaceRecord() override;
    Acad::ErrorStatus getVertexAt(Adesk::UInt16 faceIdx,
                                  Adesk::Int16& vtxIdx) const;  // eInvalidIndex above 3
    Acad::ErrorStatus setVertexAt(Adesk::UInt16 faceIdx, Adesk::Int16 vtxIdx);

private:
    Adesk::Int16 mVtx[4];
};

// Walks the objects an entity keeps. Entities are lent: they stay the owner's.
class PLATFORM_API AcDbObjectIterator
{
public:
    virtual ~AcDbObjectIterator();
    bool done() const;
    void step(bool backwards = false, bool skipErasedObjects = true);
    void start(bool atEnd = false);
    AcDbEntity* entity();
    AcDbObjectId objectId();

private:
    friend class AcDbPolyFaceMesh;
    explicit AcDbObjectIterator(std::vector<AcDbEntity*> items);
    std::vector<AcDbEntity*> mItems;
    int mPos;
};

class PLATFORM_API AcDbPolyFaceMesh : public AcDbEntity
{
    ZHOST_RX_DECLARE_MEMBERS(AcDbPolyFaceMesh)
    ZHOST_DECLARE_FILING
public:
    AcDbPolyFaceMesh();
    ~AcDbPolyFaceMesh() override;
    // The mesh takes the vertex or face record and deletes it with itself.
    Acad::ErrorStatus appendVertex(AcDbPolyFaceMeshVertex* pVertex);
    Acad::ErrorStatus appendFaceRecord(AcDbFaceRecord* pFace);
    Adesk::Int16 numVertices() const { return Adesk::Int16(mVertices.size()); }
    Adesk::Int16 numFaces() const { return Adesk::Int16(mFaces.size()); }
    // The vertices, then the face records; the caller deletes the iterator.
    AcDbObjectIterator* vertexIterator() const;

protected:
    void subViewportDraw(AcGiViewportDraw* pVd) override;  // what the world pass draws
    // The visible edges of each face.
    Adesk::Boolean subWorldDraw(AcGiWorldDraw* pWd) override;
    Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& xform) override;
    Acad::ErrorStatus subGetGeomExtents(AcDbExtents& extents) const override;

private:
    AcDbPolyFaceMesh(const AcDbPolyFaceMesh&) = delete;
    AcDbPolyFaceMesh& operator=(const AcDbPolyFaceMesh&) = delete;
    void clear();
    std::vector<AcDbPolyFaceMeshVertex*> mVertices;
    std::vector<AcDbFaceRecord*> mFaces;
};
