#pragma once

// The application data of the host's grips: the grip type, which picks the glyph, the request of a
// hot grip and the right-click menu, and the index within the object. Also the record of the
// actual grip, the one made hot last.

#include "ZoltEntityExport.h"
#include "host/db.h"

enum _GRIPDATATYPE : int
{
    kGripNone = 0,
    kGripGeneral = 1,
    kGripLayout = 2,
    kGripFitting = 3,
    kGripPipe = 4,
    kGripFlexPoint = 5,
    kGripFlexVertex = 6,
    kGripTagLeader = 7,
    kGripTag = 8,
    kGripSquare = 9,
    kGripSteel = 10,
    kGripSlabVertex = 11,
    kGripSlabPoint = 12,
    kGripCeilVertex = 13,
    kGripCeilPoint = 14,
    kGripCrossSec = 15,
    kGripFittingMove = 16,
    kGripPipeMove = 17,
    kGripFittingPoint = 18,
    kGripFittingCommand = 19,
    kGripPipeCommand = 20,
    kGripSpool = 21,
    kGripHangerMove = 22,
    kGripDuctline = 23,
    kGripHanger = 24,
    kGripMenu = 25,
    kGripDuctlineMenu = 26,
};

class ZOLTENTITY_API CVrexGripData
{
public:
    CVrexGripData(_GRIPDATATYPE nType, int nIndex) : m_nType(nType), m_nIndex(nIndex) {}
    CVrexGripData(const CVrexGripData& other) : m_nType(other.m_nType), m_nIndex(other.m_nIndex) {}
    CVrexGripData& operator=(const CVrexGripData& other) = default;
    virtual ~CVrexGripData();

    _GRIPDATATYPE GetType() const { return m_nType; }
    int GetIndex() const { return m_nIndex; }

    _GRIPDATATYPE m_nType;
    int m_nIndex;
};

// The grip made hot last: which object, grip and point are being edited, by what offset, and
// which menu command was chosen.
struct ZOLTENTITY_API tagVREXGRIPPOINT
{
    tagVREXGRIPPOINT(_GRIPDATATYPE nType, int nIndex, const AcGePoint3d& pt, const AcDbObjectId& id)
        : m_nType(nType), m_nIndex(nIndex), m_ptGrip(pt), m_objectId(id), m_nCommand(0)
    {}
    virtual ~tagVREXGRIPPOINT();

    _GRIPDATATYPE m_nType;
    int m_nIndex;
    AcGePoint3d m_ptGrip;
    AcDbObjectId m_objectId;
    AcGeVector3d m_vOffset;  // the drag offset of a grip move
    int m_nCommand;          // the menu command chosen, 0 for none
};
