// The process-wide compatibility tables of duct and pipe ends. They are defined together so that
// they are built, empty, in a fixed order when the library loads; the outside application fills
// them.

#include "GeomConnDuct.h"
#include "GeomConnPipe.h"

CGeomComplementMatrix CGeomConnDuct::g_matComplementRect;
CGeomFitConnMatrix CGeomConnDuct::g_matConnectOval;
CGeomFitConnMatrix CGeomConnDuct::g_matConnectRect;
CGeomFitConnMatrix CGeomConnDuct::g_matConnectRound;
CGeomPipeJointMatrix CGeomConnPipe::g_matConnect;
