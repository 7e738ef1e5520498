#pragma once

// Identities and plain records of the drawing database stand-in: the host's
// enumerations, object ids, handles and the result buffer.

#include "host/array.h"
#include "host/status.h"
#include "host/types.h"

class AcDbDatabase;
class AcDbObject;

namespace AcDb {
enum OpenMode
{
    kForRead = 0,
    kForWrite = 1,
    kForNotify = 2
};

enum FilerType
{
    kFileFiler = 0,
    kCopyFiler = 1,
    kUndoFiler = 2,
    kBagFiler = 3,
    kIdXlateFiler = 4,
    kPageFiler = 5,
    kDeepCloneFiler = 6,
    kIdFiler = 7,
    kPurgeFiler = 8,
    kWblockCloneFiler = 9,
};

// DXF group codes the stand-in knows; any other code keeps the type of the
// range it falls in. The underlying type is fixed so that any code a file holds
// converts to the enumeration.
enum DxfCode : int
{
    kDxfInvalid = -9999,
    kDxfStart = 0,
    kDxfText = 1,
    kDxfXTextString = 3,
    kDxfHandle = 5,
    kDxfLinetypeName = 6,
    kDxfLayerName = 8,
    kDxfXCoord = 10,
    kDxfYCoord = 20,
    kDxfZCoord = 30,
    kDxfReal = 40,
    kDxfColor = 62,
    kDxfInt16 = 70,
    kDxfInt32 = 90,
    kDxfSubclass = 100,
    kDxfControlString = 102,
    kDxfInt64 = 160,
    kDxfNormalX = 210,
    kDxfNormalY = 220,
    kDxfNormalZ = 230,
    kDxfInt8 = 280,
    kDxfBool = 290,
    kDxfBinaryChunk = 310,
    kDxfArbHandle = 320,
    kDxfSoftPointerId = 330,
    kDxfHardPointerId = 340,
    kDxfSoftOwnershipId = 350,
    kDxfHardOwnershipId = 360,
    kDxfLineWeight = 370,
    kDxfComment = 999,
    kDxfXdAsciiString = 1000,
};

enum OsnapMode
{
    kOsModeEnd = 1,
    kOsModeMid = 2,
    kOsModeCen = 3,
    kOsModeNode = 4,
    kOsModeQuad = 5,
    kOsModeIns = 7,
    kOsModePerp = 8,
    kOsModeTan = 9,
    kOsModeNear = 10,
    kOsModeStart = 13,
};

enum Intersect
{
    kOnBothOperands = 0,
    kExtendThis = 1,
    kExtendArg = 2,
    kExtendBoth = 3
};

enum LineWeight
{
    kLnWt000 = 0,
    kLnWt005 = 5,
    kLnWt009 = 9,
    kLnWt013 = 13,
    kLnWt015 = 15,
    kLnWt018 = 18,
    kLnWt020 = 20,
    kLnWt025 = 25,
    kLnWt030 = 30,
    kLnWt035 = 35,
    kLnWt040 = 40,
    kLnWt050 = 50,
    kLnWt053 = 53,
    kLnWt060 = 60,
    kLnWt070 = 70,
    kLnWt080 = 80,
    kLnWt090 = 90,
    kLnWt100 = 100,
    kLnWt106 = 106,
    kLnWt120 = 120,
    kLnWt140 = 140,
    kLnWt158 = 158,
    kLnWt200 = 200,
    kLnWt211 = 211,
    kLnWtByLayer = -1,
    kLnWtByBlock = -2,
    kLnWtByLwDefault = -3,
};

// Drawing units. The host knows more kinds than are named here (codes 0 to 24, up to parsecs
// and survey feet) and a file may hold any of them: every int is a value.
enum UnitsValue : int
{
    kUnitsUndefined = 0,
    kUnitsInches = 1,
    kUnitsFeet = 2,
    kUnitsMiles = 3,
    kUnitsMillimeters = 4,
    kUnitsCentimeters = 5,
    kUnitsMeters = 6,
    kUnitsKilometers = 7,
};

// Which member of a result buffer's value carries the value of a group code.
enum DwgDataType
{
    kDwgNull = 0,
    kDwgReal = 1,             // rreal
    kDwgInt32 = 2,            // rlong (mnLongLong whole)
    kDwgInt16 = 3,            // rint
    kDwgInt8 = 4,             // rint
    kDwgText = 5,             // rstring
    kDwgBChunk = 6,           // rbinary
    kDwgHandle = 7,           // rlname[0]
    kDwgHardOwnershipId = 8,  // rlname[0]
    kDwgSoftOwnershipId = 9,  // rlname[0]
    kDwgHardPointerId = 10,   // rlname[0]
    kDwgSoftPointerId = 11,   // rlname[0]
    kDwg3Real = 12,           // rpoint
    kDwgInt64 = 13,           // mnLongLong
    kDwgNotRecognized = 19,
};

const int kDfltPrec = -1;  // DXF real precision: as many digits as keep the value exact
}  // namespace AcDb

// A database handle. In the stand-in a handle is the object's id number.
class PLATFORM_API AcDbHandle
{
public:
    AcDbHandle() : mValue(0) {}
    explicit AcDbHandle(Adesk::UInt64 v) : mValue(v) {}
    bool isNull() const { return mValue == 0; }
    Adesk::UInt64 value() const { return mValue; }
    bool operator==(const AcDbHandle& o) const { return mValue == o.mValue; }
    bool operator!=(const AcDbHandle& o) const { return mValue != o.mValue; }
    // Upper-case hexadecimal without leading zeros ("0" for the null handle);
    // the one-argument form needs room for 17 characters.
    bool getIntoAsciiBuffer(ACHAR* pBuf, size_t nBufLen) const;
    void getIntoAsciiBuffer(ACHAR* pBuf) const;

private:
    Adesk::UInt64 mValue;
};

// An object id. The stand-in gives every object it adds to a database a
// process-wide id number (1, 2, 3, ... never reused); 0 is the null id. The
// number is what the system keeps as the 64-bit value of an id: asOldId()
// answers it and setFromOldId() makes the id of a number again.
class PLATFORM_API AcDbObjectId
{
public:
    AcDbObjectId() : mId(0) {}
    static const AcDbObjectId kNull;

    bool isNull() const { return mId == 0; }
    void setNull() { mId = 0; }
    Adesk::Int64 asOldId() const { return mId; }
    AcDbObjectId& setFromOldId(Adesk::Int64 oldId)
    {
        mId = oldId;
        return *this;
    }
    // True for an id of an object that exists (erased or not).
    bool isValid() const;
    bool isErased() const;
    AcDbDatabase* database() const;
    AcDbHandle handle() const;

    bool operator==(const AcDbObjectId& o) const { return mId == o.mId; }
    bool operator!=(const AcDbObjectId& o) const { return mId != o.mId; }
    bool operator<(const AcDbObjectId& o) const { return mId < o.mId; }
    bool operator>(const AcDbObjectId& o) const { return mId > o.mId; }
    bool operator<=(const AcDbObjectId& o) const { return mId <= o.mId; }
    bool operator>=(const AcDbObjectId& o) const { return mId >= o.mId; }

private:
    Adesk::Int64 mId;
};

typedef AcArray<AcDbObjectId, AcArrayMemCopyReallocator<AcDbObjectId>> AcDbObjectIdArray;

// --- result buffers -------------------------------------------------------

typedef double ads_real;
typedef ads_real ads_point[3];
typedef Adesk::LongPtr ads_name[2];

struct ads_binary
{
    short clen;
    char* buf;
};

union ads_u_val
{
    ads_real rreal;
    ads_real rpoint[3];
    short rint;
    ACHAR* rstring;
    Adesk::Int32 rlong;
    ads_name rlname;
    ads_binary rbinary;
    Adesk::Int64 mnLongLong;
};

// One item of a DXF record: restype is the group code. Group 90 items keep
// their value whole in mnLongLong; rlong reads its low 32 bits on this platform.
// Group 330 to 369 items hold the id number in rlname[0].
struct resbuf
{
    struct resbuf* rbnext;
    short restype;
    union ads_u_val resval;
};

// The value class of a group code, by the ranges of the DXF format.
PLATFORM_API AcDb::DwgDataType acdbGroupCodeToType(AcDb::DxfCode code);

// Result codes of the host's programming interface.
#define RTNORM 5100
#define RTERROR (-5001)

// The id of an entity name and back.
PLATFORM_API Acad::ErrorStatus acdbGetObjectId(AcDbObjectId& id, const ads_name name);
PLATFORM_API Acad::ErrorStatus acdbGetAdsName(ads_name name, AcDbObjectId id);

// Ids of the four reference kinds a filer tells apart.
class AcDbSoftPointerId : public AcDbObjectId
{
public:
    AcDbSoftPointerId() = default;
    AcDbSoftPointerId(const AcDbObjectId& id) : AcDbObjectId(id) {}
};
class AcDbHardPointerId : public AcDbObjectId
{
public:
    AcDbHardPointerId() = default;
    AcDbHardPointerId(const AcDbObjectId& id) : AcDbObjectId(id) {}
};
class AcDbSoftOwnershipId : public AcDbObjectId
{
public:
    AcDbSoftOwnershipId() = default;
    AcDbSoftOwnershipId(const AcDbObjectId& id) : AcDbObjectId(id) {}
};
class AcDbHardOwnershipId : public AcDbObjectId
{
public:
    AcDbHardOwnershipId() = default;
    AcDbHardOwnershipId(const AcDbObjectId& id) : AcDbObjectId(id) {}
};
