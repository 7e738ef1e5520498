// The module's host classes, each named once, in registration order: the module's class table,
// the palette's type table and the fuzz seeds read this list. One line a class:
//
//   VREX_BUILT(CLASS, REMOVE, TYPE)     a class ZoltEntity builds: registered, listed, seeded
//
// REMOVE is the class's place in the removal order (1 first); TYPE is the object type its GetType
// answers and the palette lists it under (GeomObjectType.h), or VREX_NO_TYPE (the records, the
// preview entity, and the dimensions, whose type the palette gives the host's dimension class).
//
// A reader defines VREX_BUILT and includes this file where the rows go, even inside a table; the
// file undefines it again, so it has no guard.
// A class's line is what makes it part of the module: the class table registers it, the fuzz seeds
// ask for its populated object, and the class list test checks it.

#ifndef VREX_NO_TYPE
#define VREX_NO_TYPE _OBJECTTYPE(-1)
#endif

#ifndef VREX_BUILT
#define VREX_BUILT(CLASS, REMOVE, TYPE)
#endif

// clang-format off
VREX_BUILT(CVrexGroup, 32, VREX_NO_TYPE)
VREX_BUILT(CVrexWork, 25, VREX_NO_TYPE)
VREX_BUILT(CVrexLayerTable, 26, VREX_NO_TYPE)
VREX_BUILT(CVrexElev, 27, VREX_NO_TYPE)
VREX_BUILT(CVrexStub, 28, VREX_NO_TYPE)
VREX_BUILT(CVrexVarRecord, 23, VREX_NO_TYPE)
VREX_BUILT(CVrexVarListRecord, 24, VREX_NO_TYPE)
VREX_BUILT(CVrexEntity, 21, kObjectBase)
VREX_BUILT(CVrexJigEntity, 22, VREX_NO_TYPE)
VREX_BUILT(CVrexCeil, 1, kObjectCeiling)
VREX_BUILT(CVrexColumn, 2, kObjectColumn)
VREX_BUILT(CVrexCrossSec, 3, kObjectCrossSection)
VREX_BUILT(CVrexFitting, 4, kObjectDuct)
VREX_BUILT(CVrexFlex, 5, kObjectFlexDuct)
VREX_BUILT(CVrexHanger, 6, kObjectHanger)
VREX_BUILT(CVrexGrill, 7, kObjectGrill)
VREX_BUILT(CVrexEquip, 8, kObjectEquipment)
VREX_BUILT(CVrexLayout, 9, kObjectLayout)
VREX_BUILT(CVrexLight, 10, kObjectLight)
VREX_BUILT(CVrexMark, 11, kObjectMark)
VREX_BUILT(CVrexPipe, 12, kObjectPipe)
VREX_BUILT(CVrexRDev, 13, kObjectAirDevice)
VREX_BUILT(CVrexReport, 14, kObjectReport)
VREX_BUILT(CVrexSpool, 15, kObjectSpool)
VREX_BUILT(CVrexSlab, 16, kObjectSlab)
VREX_BUILT(CVrexBar, 17, kObjectBarJoist)
VREX_BUILT(CVrexSteel, 18, kObjectSteel)
VREX_BUILT(CVrexTag, 19, kObjectTag)
VREX_BUILT(CVrexWall, 20, kObjectWall)
VREX_BUILT(CVrexBlockRef, 29, kObjectBlockRef)
VREX_BUILT(CVrexAlignedDim, 30, VREX_NO_TYPE)
VREX_BUILT(CVrexRotatedDim, 31, VREX_NO_TYPE)
VREX_BUILT(CVrexDuctline, 33, kObjectDuctLine)
// clang-format on

#undef VREX_BUILT
