// Every host class with sample objects, one line each: its builder lives in Sample<Class>.cpp.
// The sample system builds the classes in the order of these lines: a builder may refer to the
// objects of the lines above its own.

#include "SampleBuild.h"
#include "host/db.h"

ZOLT_SAMPLE_CLASS(CVrexFitting, SampleVrexFitting)
ZOLT_SAMPLE_CLASS(CVrexDuctline, SampleVrexDuctline)
ZOLT_SAMPLE_CLASS(CVrexEquip, SampleVrexEquip)
ZOLT_SAMPLE_CLASS(CVrexGrill, SampleVrexGrill)
ZOLT_SAMPLE_CLASS(CVrexFlex, SampleVrexFlex)
ZOLT_SAMPLE_CLASS(CVrexRDev, SampleVrexRDev)
ZOLT_SAMPLE_CLASS(CVrexBlockRef, SampleVrexBlockRef)
ZOLT_SAMPLE_CLASS(CVrexAlignedDim, SampleVrexAlignedDim)
ZOLT_SAMPLE_CLASS(CVrexSlab, SampleVrexSlab)
ZOLT_SAMPLE_CLASS(CVrexWall, SampleVrexWall)
ZOLT_SAMPLE_CLASS(CVrexRotatedDim, SampleVrexRotatedDim)
ZOLT_SAMPLE_CLASS(CVrexColumn, SampleVrexColumn)
ZOLT_SAMPLE_CLASS(CVrexSteel, SampleVrexSteel)
ZOLT_SAMPLE_CLASS(CVrexBar, SampleVrexBar)
ZOLT_SAMPLE_CLASS(CVrexHanger, SampleVrexHanger)
ZOLT_SAMPLE_CLASS(CVrexLayout, SampleVrexLayout)
ZOLT_SAMPLE_CLASS(CVrexLight, SampleVrexLight)
ZOLT_SAMPLE_CLASS(CVrexPipe, SampleVrexPipe)
ZOLT_SAMPLE_CLASS(CVrexTag, SampleVrexTag)
ZOLT_SAMPLE_CLASS(CVrexCeil, SampleVrexCeil)
ZOLT_SAMPLE_CLASS(CVrexMark, SampleVrexMark)
ZOLT_SAMPLE_CLASS(CVrexCrossSec, SampleVrexCrossSec)
ZOLT_SAMPLE_CLASS(CVrexJigEntity, SampleVrexJigEntity)
ZOLT_SAMPLE_CLASS(CVrexReport, SampleVrexReport)
ZOLT_SAMPLE_CLASS(CVrexSpool, SampleVrexSpool)

// Defined here so that the lines above are linked wherever the classes are asked for.
const std::vector<const CSampleClass*>& SampleClasses()
{
    return CSampleClass::all();
}
