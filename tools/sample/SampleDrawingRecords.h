#pragma once

class AcDbDatabase;

// The sample drawing's drawing-level records: its work, elevation marks, the duct display table, a
// group of the pipes and old variables beside the duct line. Its objects are built first.
void AddSampleDrawingRecords(AcDbDatabase* pDb);
