#include "GeomFiler.h"

// Out of line so that the interface's table and type information live once, in ZoltGeom.
IGeomFiler::~IGeomFiler() {}
