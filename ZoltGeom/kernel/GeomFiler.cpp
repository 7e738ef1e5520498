/*
 * Default run reads that loop over the single-item reads, for filers that do not override them.
 */
#include "GeomFiler.h"

#include "GeomEdge.h"
#include "GeomFace.h"
#include "GeomPoint3d.h"

// Out of line so that the interface's table and type information live once, in ZoltGeom.
IGeomFiler::~IGeomFiler() {}

int IGeomFiler::getShorts(short* pValues, int n)
{
    // A failed get does not advance i: with n = 5 and the third value failing, the answer is 2.
    int i = 0;
    while (i < n && get(&pValues[i])) ++i;
    return i;
}

int IGeomFiler::getChars(char* pValues, int n)
{
    int i = 0;
    while (i < n && get(&pValues[i])) ++i;
    return i;
}

int IGeomFiler::getPoints(CGeomPoint3d* pPoints, int n)
{
    int i = 0;
    while (i < n && get(&pPoints[i])) ++i;
    return i;
}

int IGeomFiler::getFaces(CGeomFace* pFaces, int n)
{
    // The qualified call runs CGeomFace::Open itself, without virtual dispatch.
    int i = 0;
    while (i < n && pFaces[i].CGeomFace::Open(this)) ++i;
    return i;
}

int IGeomFiler::getEdges(CGeomEdge* pEdges, int n)
{
    int i = 0;
    while (i < n && pEdges[i].CGeomEdge::Open(this)) ++i;
    return i;
}
