#pragma once

// The sample objects of the host classes, built through the system's own classes as the
// product's outside application builds them, shared by the sample-drawing tool, the tests and
// the fuzz seeds. Each class has one builder (Sample<Class>.cpp) that puts its sample objects on
// a CSampleSite, and one line in SampleClasses.cpp. ZoltEntity must be started first.

#include <memory>
#include <vector>

#include "SampleSite.h"

class AcDbDatabase;
class AcDbEntity;
class AcDbObject;

typedef void (*PFNSAMPLEBUILDER)(CSampleSite& site);

// One host class's builder, registered by its line in SampleClasses.cpp.
struct CSampleClass
{
    CSampleClass(const wchar_t* szClass, PFNSAMPLEBUILDER pfnBuild);
    const wchar_t* szClass;
    PFNSAMPLEBUILDER pfnBuild;
    // Every class registered so far, in the order of registration.
    static std::vector<const CSampleClass*>& all();
};

// A class's line in SampleClasses.cpp: declares its builder and registers it, and defines
// Populated<Class>(), the class's first sample object, which the fuzz seeds ask every built class
// of the class list for (VrexClassList.h).
#define ZOLT_SAMPLE_CLASS(cls, builder)                          \
    void builder(CSampleSite& site);                             \
    static const CSampleClass s_sample##cls(L## #cls, &builder); \
    std::unique_ptr<AcDbObject> Populated##cls()                 \
    {                                                            \
        return SampleFirstObjectOf(L## #cls);                    \
    }

// The registered classes, in the order of their lines.
const std::vector<const CSampleClass*>& SampleClasses();

// The ground one sample system covers, in millimetres from its site's origin: every object and
// label of BuildSampleSystem lies in x from 0 to kSampleSystemLength and y from 0 to
// kSampleSystemWidth, so that systems built at origins that far apart keep clear of each other.
const double kSampleSystemLength = 8600;
const double kSampleSystemWidth = 6800;

// One small ductwork system with every class's objects in it, from the site's origin: an air
// handling unit feeding a run of fittings in a plant room (SampleRun in SampleVrexFitting.h and
// SampleBuilding.h tell where things stand), each object that does not name itself with its label.
void BuildSampleSystem(CSampleSite& site);
// The sample drawing: the sample system in the length unit of the database's insertion units,
// then the drawing-level records (work, elevations, a display table, a group, old variables).
void BuildSampleDrawing(AcDbDatabase* pDb);
// A drawing of nFittings duct fittings (and their labels): the system's fittings alone, repeated
// ten times to a row of runs.
void BuildSampleRun(AcDbDatabase* pDb, int nFittings);
// Where one sample system ends and the next begins, in millimetres: each copy of the system
// stands on its own ground, clear of its neighbours with their labels.
const double kSampleSystemStepX = kSampleSystemLength, kSampleSystemStepY = kSampleSystemWidth;
// A drawing of nObjects objects of every class (and their labels, which are not counted): the
// sample system built again at the next place of a square grid until nObjects objects stand, the
// last copy cut short where the count ends. The drawing-level records are the sample drawing's,
// made for the first copy, so that its group and variables refer only to its own objects.
void BuildSampleSystems(AcDbDatabase* pDb, int nObjects);
// A class's sample objects, in no drawing, built in the current length unit (the fuzz seeds and
// the tests take them from here); none for a class without a builder.
std::vector<std::unique_ptr<AcDbEntity>> SampleObjectsOf(const wchar_t* szClass);
// The first of them; null for a class without a builder.
std::unique_ptr<AcDbObject> SampleFirstObjectOf(const wchar_t* szClass);
