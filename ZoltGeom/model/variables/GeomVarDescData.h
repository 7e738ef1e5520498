#pragma once

// The description tables as the generator lays them out (GeomVarTables.cpp and
// GeomVarStrings.cpp, made at build time from model/variables/data); read only by
// CGeomVarDesc and by the registration of ZoltGeom's string tables.

#include "GeomVarDesc.h"

const int kVarTypeCount = 54;  // object types 0 to 53

struct tagVARTABLE
{
    tagVARDESCRIPTION* pRows;
    int nCount;
};

// The seven categories, in _CATEGORYTYPE order; rows point into this array.
extern tagCATEGORYDESCRIPTION g_aVarCategories[7];

extern const tagVARTABLE g_aVarStdTables[kVarTypeCount];
extern const tagVARTABLE g_varAccTable;
extern const tagVARTABLE g_varRunTable3;
extern const tagVARTABLE g_varRunTable13;
extern const tagVARTABLE g_varRunTable23;  // types 23 and 44

// ZoltGeom's strings: the variable texts, the category names and "Undefined".
struct tagVARSTRING
{
    UINT nId;
    const wchar_t* lpszEnglish;
    const wchar_t* lpszRussian;
};

extern const tagVARSTRING g_aVarStrings[];
extern const int g_nVarStrings;

// Registers the strings above for ZoltGeom's module handle, in English (1033)
// and Russian (1049); called by ZoltGeom's entry routine.
BOOL ZoltGeomRegisterStrings(HINSTANCE hInstance);
