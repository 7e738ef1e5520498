#include "GeomFunc3d.h"

// Constant-initialised, so it holds its value before any other library
// constant is built.
double CGeomFunc3d::g_fTolerance = 1e-6;

CGeomFunc3d::~CGeomFunc3d() {}
