#include "GeomFiler.h"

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
