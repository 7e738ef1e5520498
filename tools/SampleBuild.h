#pragma once
// The sample drawing's contents, built through the system's own classes as the
// product's outside application builds them: a repeating run of a straight
// piece, an elbow with a damper and a collar and a tee with a tap, each fitting
// with its label. ZoltEntity must be started first.

class AcDbDatabase;

// Appends nFittings fittings (and as many labels) to the model space: the run
// repeats every three fittings, ten runs to a row.
void BuildSampleRun(AcDbDatabase* pDb, int nFittings);
// Appends a duct line that continues the first run from the tee's outlet: two straight ducts, an
// elbow turning to +Y with a duct after it, and a branch tap off the first duct, with its label.
void BuildSampleDuctline(AcDbDatabase* pDb);
