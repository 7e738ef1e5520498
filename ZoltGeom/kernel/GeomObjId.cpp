#include "GeomObjId.h"

// Constant-initialised: usable from any library's load-time code.
const CGeomObjId CGeomObjId::kNull;
