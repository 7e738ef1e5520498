#pragma once

// The indexed polygon mesh: the body of every fitting, connector and accessory, and the hiding
// object of hidden-line views. It lies on a local frame that records where and how the body was
// built; the vertices are not expressed in that frame. Faces and edges name vertices, and edges
// name faces, by 16-bit indices: a shell is built with at most 32,768 vertices and filed with at
// most 32,767 vertices, faces and edges.
//
// Derived classes reach the three arrays directly. addPoint and addEdge keep a search index over
// them that follows appends by itself and is rebuilt by every operation of this class that
// rewrites the arrays; code that rewrites stored vertices or edges in place calls
// invalidateIndex() before it adds more.
//
// The virtual operations continue the table of CGeomAxis; do not reorder.

#include "ZoltGeomExport.h"
#include "GeomArray.h"
#include "GeomAxis.h"
#include "GeomEdge.h"
#include "GeomFace.h"
#include "GeomPoint3d.h"

class IGeomFiler;
class CGeomWorld;
class CGeomPlane;
class CGeomLine3d;
class CGeomLine;
class CGeomCut;
class CGeomCombine;
class CGeomCover;
class CGeomSegm;
struct CGeomShellIndex;

class ZOLTGEOM_API CGeomShell : public CGeomAxis
{
public:
    CGeomShell();
    CGeomShell(const CGeomShell& other);
    CGeomShell& operator=(const CGeomShell& other);
    // The frame, and the mesh taken by exchanging arrays (no vertex, face or edge copied): the
    // other is left holding this shell's former mesh (none, for a new shell). Arrays of shells and
    // of the classes built on them move their items so as they grow.
    CGeomShell(CGeomShell&& other) noexcept;
    CGeomShell& operator=(CGeomShell&& other) noexcept;
    // The frame only; the mesh stays as it is.
    CGeomShell& operator=(const CGeomAxis& axis);

    ~CGeomShell() override;
    // The frame, every vertex as a point and every face normal as a direction (not renormalised).
    void transformBy(const CGeomMatrix3d& m) override;
    // The default frame and no mesh.
    void reset() override;
    int Open(IGeomFiler* pFiler) override;
    int Save(IGeomFiler* pFiler) const override;

    // Empties and frees vertices, faces and edges; the frame stays.
    virtual void clear();
    // The mesh as one shell primitive; false, with nothing drawn, without vertices.
    virtual bool worldDraw(CGeomWorld* pWorld) const;
    // The edges seen in the context's view, as two-point polylines; faces are not drawn.
    virtual void viewportDraw(CGeomWorld* pWorld) const;

    bool isEmpty() const { return m_aPoints.isEmpty(); }
    // Only a shell with edges can be drawn in a view.
    int CanDrawViewPort() const { return m_aEdges.isEmpty() ? 0 : 1; }
    // Component-wise minimum and maximum of the vertices; 0, with both at the frame origin, for none.
    int MinMaxBox(CGeomPoint3d& ptMin, CGeomPoint3d& ptMax) const;
    CGeomPoint3d Center() const;

    // The flat face list: per face its vertex count and indices, per hole the negated count and
    // indices. Appended to the array.
    void Faces2Array(AcMemArray<int>& aList) const;
    // Replaces every face by the faces of a flat face list.
    void Array2Faces(const AcMemArray<int>& aList);

    // Building. addPoint answers the highest index of an equal stored vertex, else appends the
    // point (scaled about the frame origin by the length scale when bScale is nonzero); 0 for an
    // index beyond what a short holds.
    short addPoint(const CGeomPoint3d& pt, int bScale);
    short addFace(const CGeomFace& face);
    // The edge of the pair p1-p2: completes an edge named once before (disabling it between two
    // coplanar faces of the same kind) or appends a new one.
    short addEdge(char cKind, short nFace, short nPoint1, short nPoint2);
    // Merges a face into a coplanar face that shares an edge with it; its index, or -1.
    short attachFace(const CGeomFace& face);
    void CombineShells(const CGeomShell& other);
    // Appends a combined side-panel piece as one face with holes; its bounds give the edges, each
    // with the bound's kind. Always 1.
    int AppendToShell(CGeomCombine& combine, int bScale);
    // Forgets the search index of addPoint and addEdge; see the class comment.
    void invalidateIndex();

    // Queries. Indices outside the vertex array are skipped.
    bool getFaceOutline(const CGeomFace* pFace, AcMemArray<CGeomPoint3d>& aPoints) const;
    bool intersectWith(const CGeomPlane& plane, AcMemArray<CGeomPoint3d>& aPoints) const;
    bool intersectWith(const CGeomLine3d& line, AcMemArray<CGeomPoint3d>& aPoints) const;
    bool intersectWith(const CGeomLine3d& line, CGeomPoint3d& pt) const;
    bool intersectWith(const CGeomLine& item, AcMemArray<CGeomPoint3d>& aPoints) const;
    bool intersectWith(const CGeomCut& cut, AcMemArray<CGeomPoint3d>& aPoints) const;
    bool intersectWith(const CGeomShell& other, AcMemArray<CGeomPoint3d>& aPoints) const;
    bool intersectWith(const CGeomShell& other, CGeomPoint3d& pt, double fTol) const;
    bool isVertexInside(const CGeomPoint3d& pt) const;
    bool isVertexOnEdge(const CGeomPoint3d& pt) const;

    // Primitives: each replaces the whole mesh and sets the frame. The round ones answer 0, and
    // leave the shell empty, when the step gives fewer than three segments or more vertices than
    // a shell can hold.
    int createPlane(const CGeomPoint3d& ptCentre, const CGeomVector3d& vU, const CGeomVector3d& vV);
    int createBox(const CGeomPoint3d& ptCentre, const CGeomVector3d& vU, const CGeomVector3d& vV,
                  double fDepth);
    int createBox(const CGeomPoint3d& ptCorner1, const CGeomPoint3d& ptCorner2);
    int createRectShape(const CGeomPoint3d& ptBase, const CGeomVector3d& vU, const CGeomVector3d& vV,
                        double fDepth);
    int createRoundShape(const CGeomPoint3d& ptBase, const CGeomVector3d& vAxis, double fRadius, double fStep,
                         int bCaps);
    int createCone(const CGeomPoint3d& ptApex, const CGeomVector3d& vAxis, double fRadius, double fStep);
    int createOvalShape(const CGeomPoint3d& ptBase, const CGeomVector3d& vHalf, const CGeomVector3d& vAxis,
                        double fRadius, double fStep);
    int createSphere(const CGeomPoint3d& ptCentre, const CGeomVector3d& vPole, double fStep);
    int createHemisphere(const CGeomPoint3d& ptCentre, const CGeomVector3d& vPole, double fStep);
    void createArrow(const CGeomPoint3d& ptStart, const CGeomVector3d& vTip, double fSize);

    // Cutting: vertices are never removed, faces never removed.
    bool makeCrossSection(const CGeomAxis& axis, double fWidth, double fHeight, double fDepth);
    void modifyFace(const CGeomShell* pOther, int nFace, AcMemArray<bool>& aCut);

    // View drawing in eye space (x right, y up, z toward the viewer). The vertices, one per
    // vertex; the covers, one per face, built for opaque faces facing the viewer; the segments,
    // one per edge, each flagged visible when the edge shows in the view, trimmed where faces of
    // this mesh hide part of it.
    void getViewportEyeVerts(const CGeomMatrix3d& m, AcMemArray<CGeomPoint3d>& aEyePoints) const;
    void getViewportEyeCovers(const CGeomMatrix3d& m, const AcMemArray<CGeomPoint3d>& aEyePoints,
                              AcObjArray<CGeomCover>& aCovers) const;
    void getViewportEyePolylines(const CGeomMatrix3d& m, AcMemArray<CGeomSegm>& aSegms) const;

    AcMemArray<CGeomPoint3d> m_aPoints;
    AcObjArray<CGeomFace> m_aFaces;
    AcObjArray<CGeomEdge> m_aEdges;

protected:
    // Trims the edge's eye-space segment against the covers of this mesh; 0 when the edge is
    // entirely hidden. pPlaneNormals, when given, holds normal() of each built cover, worked out
    // once for all the edges of a view.
    int edgeToEyeSystem(const CGeomEdge* pEdge, const CGeomCover* pCovers, int nCovers, CGeomSegm* pSegm,
                        const CGeomVector3d* pPlaneNormals = nullptr) const;
    // The segments of the context's view (getViewportEyePolylines) and the matrix that takes them
    // back to world coordinates.
    void getContextEyeSegms(CGeomWorld* pWorld, AcMemArray<CGeomSegm>& aSegms, CGeomMatrix3d& toWorld) const;
    // Draws an eye-space segment back in world coordinates as a two-point polyline.
    static void drawEyeSegm(CGeomWorld* pWorld, const CGeomSegm& segm, const CGeomMatrix3d& toWorld);

private:
    void clearMesh();
    int findPoint(const CGeomPoint3d& pt);
    int findEdge(short nPoint1, short nPoint2);
    void edgeChanged(int nEdge);
    bool validPoint(int n) const { return n >= 0 && n < m_aPoints.length(); }
    int createRound(const CGeomPoint3d& ptBase, const CGeomVector3d& vAxis, double fRadius, double fStep,
                    int bCaps, bool bCone);
    int createDome(const CGeomPoint3d& ptCentre, const CGeomVector3d& vPole, double fStep, bool bHalf);
    int createBoxWith(const CGeomPoint3d& ptCentre, const CGeomVector3d& vU, const CGeomVector3d& vV,
                      double fDepth, bool bPrism);
    // aHeld: what addPoint answered for each vertex already held, -1 while not asked; it stays
    // true from one plane of a cross-section to the next.
    void cutByPlane(const CGeomPlane& plane, AcMemArray<int>& aHeld);
    void mergeHoles();

    CGeomShellIndex* m_pIndex;
};
