#pragma once

// The drawing's styles for millimetres that the sample's annotation uses by name: a dimension style
// and a multileader style whose text and arrowheads are as large as the labels', so that figures
// and arrows read at the drawing's scale. Each is added once; the name is answered either way.

class AcDbDatabase;

const wchar_t* SampleDimStyle(AcDbDatabase* pDb);
const wchar_t* SampleMLeaderStyle(AcDbDatabase* pDb);
