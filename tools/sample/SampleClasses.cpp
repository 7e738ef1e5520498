// Every host class with sample objects, one line each: its builder lives in Sample<Class>.cpp.
// The sample drawing lays the classes out in the order of these lines.

#include "SampleBuild.h"
#include "host/db.h"

ZOLT_SAMPLE_CLASS(CVrexFitting, SampleVrexFitting)
ZOLT_SAMPLE_CLASS(CVrexDuctline, SampleVrexDuctline)
ZOLT_SAMPLE_CLASS_ON_RUN(CVrexEquip, SampleVrexEquip)
ZOLT_SAMPLE_CLASS_ON_RUN(CVrexHanger, SampleVrexHanger)
ZOLT_SAMPLE_CLASS_ON_RUN(CVrexGrill, SampleVrexGrill)
ZOLT_SAMPLE_CLASS_ON_RUN(CVrexFlex, SampleVrexFlex)
ZOLT_SAMPLE_CLASS_ON_RUN(CVrexRDev, SampleVrexRDev)
ZOLT_SAMPLE_CLASS_ON_RUN(CVrexBlockRef, SampleVrexBlockRef)
ZOLT_SAMPLE_CLASS_ON_RUN(CVrexAlignedDim, SampleVrexAlignedDim)
ZOLT_SAMPLE_CLASS(CVrexSlab, SampleVrexSlab)
ZOLT_SAMPLE_CLASS(CVrexWall, SampleVrexWall)
ZOLT_SAMPLE_CLASS(CVrexColumn, SampleVrexColumn)
ZOLT_SAMPLE_CLASS(CVrexSteel, SampleVrexSteel)
ZOLT_SAMPLE_CLASS(CVrexBar, SampleVrexBar)
ZOLT_SAMPLE_CLASS(CVrexLayout, SampleVrexLayout)
ZOLT_SAMPLE_CLASS(CVrexLight, SampleVrexLight)
ZOLT_SAMPLE_CLASS(CVrexPipe, SampleVrexPipe)
ZOLT_SAMPLE_CLASS(CVrexTag, SampleVrexTag)
ZOLT_SAMPLE_CLASS(CVrexCeil, SampleVrexCeil)
ZOLT_SAMPLE_CLASS(CVrexMark, SampleVrexMark)
ZOLT_SAMPLE_CLASS(CVrexCrossSec, SampleVrexCrossSec)
ZOLT_SAMPLE_CLASS_ON_RUN(CVrexJigEntity, SampleVrexJigEntity)
ZOLT_SAMPLE_CLASS(CVrexReport, SampleVrexReport)
ZOLT_SAMPLE_CLASS(CVrexSpool, SampleVrexSpool)

// Defined here so that the lines above are linked wherever the classes are asked for.
const std::vector<const CSampleClass*>& SampleClasses()
{
    return CSampleClass::all();
}
