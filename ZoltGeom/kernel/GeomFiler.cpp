#include "GeomFiler.h"

#include "GeomPoint3d.h"

// Out of line so that the interface's table and type information live once, in ZoltGeom.
IGeomFiler::~IGeomFiler() {}

int IGeomFiler::getShorts(short* pValues, int n)
{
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
