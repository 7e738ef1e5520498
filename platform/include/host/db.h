#pragma once

// The drawing database of the CAD host stand-in: objects, entities, the
// database with its named-object dictionary and symbol tables, and opening
// objects by id.
//
// Life of an object: a new object is not in a database and is open for write
// to its creator. Adding it to a database (setAt, add, appendAcDbEntity,
// addAcDbObject) gives it an id and leaves it open for write; close() ends
// that. acdbOpenObject opens it again: any number of readers, or one writer;
// kForNotify opens always succeed. The database owns and deletes its objects.

#include <memory>
#include <string>

#include "host/filer.h"
#include "host/ge.h"
#include "host/idtypes.h"
#include "host/rx.h"
#include "wintypes.h"

class AcGiWorldDraw;
class AcGiViewportDraw;
class AcDbGripData;
class AcDbDictionary;
struct ZHostRecordAccess;
class AcDbBlockTable;
class AcDbLayerTable;
class AcDbLinetypeTable;
class AcDbTextStyleTable;
class AcDbDimStyleTable;

typedef AcArray<AcDbGripData*, AcArrayMemCopyReallocator<AcDbGripData*>> AcDbGripDataPtrArray;

// The host's own part of an object's record: a host class lists its fields
// once (fileFields); AcDbObject's filing calls file the fields of every host
// class of the object, base classes first. So the part is the same whichever
// host base a derived class calls (AcDbEntity::dwgOutFields of a block
// reference keeps its position, block and rotation too).
class ZHostFields;
#define ZHOST_DECLARE_FILING                       \
protected:                                         \
    bool zhostFileFields(ZHostFields& f) override; \
                                                   \
private:                                           \
    bool fileFields(ZHostFields& f);

namespace AcDb {
enum Visibility
{
    kVisible = 0,
    kInvisible = 1
};
}  // namespace AcDb

#define ACDB_MODEL_SPACE L"*Model_Space"
#define ACDB_PAPER_SPACE L"*Paper_Space"

// An entity colour value: a method with an index or a true colour.
class PLATFORM_API AcCmEntityColor
{
public:
    enum ColorMethod : Adesk::UInt8
    {
        kByLayer = 0xC0,
        kByBlock = 0xC1,
        kByColor = 0xC2,
        kByACI = 0xC3,
        kByPen = 0xC4,
        kForeground = 0xC5,
        kLayerOff = 0xC6,
        kLayerFrozen = 0xC7,
        kNone = 0xC8,
    };
    AcCmEntityColor() : mMethod(kByLayer), mIndex(256), mRGB(0) {}
    explicit AcCmEntityColor(Adesk::UInt16 index) : AcCmEntityColor() { setColorIndex(index); }
    AcCmEntityColor(Adesk::UInt8 red, Adesk::UInt8 green, Adesk::UInt8 blue) : AcCmEntityColor()
    {
        setRGB(red, green, blue);
    }
    ColorMethod colorMethod() const { return mMethod; }
    // By layer sets index 256, by block 0; other methods keep the index and colour.
    Acad::ErrorStatus setColorMethod(ColorMethod m);
    bool isByLayer() const { return mMethod == kByLayer; }
    bool isByBlock() const { return mMethod == kByBlock; }
    bool isByACI() const { return mMethod == kByACI; }
    bool isByColor() const { return mMethod == kByColor; }
    // 0 by block, 256 by layer, 1 to 255 an index; above 256 refused.
    Acad::ErrorStatus setColorIndex(Adesk::UInt16 index);
    Adesk::UInt16 colorIndex() const;  // 7 for a true colour
    Acad::ErrorStatus setRGB(Adesk::UInt8 red, Adesk::UInt8 green, Adesk::UInt8 blue);
    Adesk::UInt8 red() const { return Adesk::UInt8(mRGB >> 16); }
    Adesk::UInt8 green() const { return Adesk::UInt8(mRGB >> 8); }
    Adesk::UInt8 blue() const { return Adesk::UInt8(mRGB); }
    // The colour shown: the true colour, or the palette colour of the index.
    Adesk::UInt32 rgb() const;
    bool operator==(const AcCmEntityColor& o) const;
    bool operator!=(const AcCmEntityColor& o) const { return !(*this == o); }

    // The host's 256-entry palette as 0x00RRGGBB: 1 red, 2 yellow, 3 green,
    // 4 cyan, 5 blue, 6 magenta, 7 white, 8 and 9 greys, 10 to 249 a wheel of
    // 24 hues in 15 degree steps, each in five shades, full and half saturated,
    // and 250 to 255 greys from dark to white. 0 and 256 (by block, by layer) answer white.
    static Adesk::UInt32 lookUpRGB(Adesk::UInt16 colorIndex);

private:
    ColorMethod mMethod;
    Adesk::UInt16 mIndex;
    Adesk::UInt32 mRGB;
};

// A colour: by layer (index 256), by block (index 0), an index 1 to 255, or a
// true colour. A true colour answers index 7.
class PLATFORM_API AcCmColor
{
public:
    AcCmEntityColor::ColorMethod colorMethod() const { return mColor.colorMethod(); }
    Acad::ErrorStatus setColorMethod(AcCmEntityColor::ColorMethod m) { return mColor.setColorMethod(m); }
    bool isByLayer() const { return mColor.isByLayer(); }
    bool isByBlock() const { return mColor.isByBlock(); }
    bool isByACI() const { return mColor.isByACI(); }
    bool isByColor() const { return mColor.isByColor(); }
    Adesk::UInt16 colorIndex() const { return mColor.colorIndex(); }
    // 0 by block, 256 by layer, above 256 refused.
    Acad::ErrorStatus setColorIndex(Adesk::UInt16 index) { return mColor.setColorIndex(index); }
    Acad::ErrorStatus setRGB(Adesk::UInt8 red, Adesk::UInt8 green, Adesk::UInt8 blue)
    {
        return mColor.setRGB(red, green, blue);
    }
    Adesk::UInt8 red() const { return mColor.red(); }
    Adesk::UInt8 green() const { return mColor.green(); }
    Adesk::UInt8 blue() const { return mColor.blue(); }
    AcCmEntityColor entityColor() const { return mColor; }
    bool operator==(const AcCmColor& o) const { return mColor == o.mColor; }
    bool operator!=(const AcCmColor& o) const { return !(*this == o); }

private:
    AcCmEntityColor mColor;
};

class PLATFORM_API AcDbExtents
{
public:
    AcDbExtents();  // empty: min above max
    AcDbExtents(const AcGePoint3d& min, const AcGePoint3d& max);
    AcGePoint3d minPoint() const { return mMin; }
    AcGePoint3d maxPoint() const { return mMax; }
    Acad::ErrorStatus set(const AcGePoint3d& min, const AcGePoint3d& max);  // eInvalidInput unless min <= max
    void addPoint(const AcGePoint3d& p);
    void addExt(const AcDbExtents& e);
    void transformBy(const AcGeMatrix3d& m);
    bool isEmpty() const { return mMin.x > mMax.x; }

private:
    AcGePoint3d mMin, mMax;
};

namespace AcDb {
enum SubentType
{
    kNullSubentType = 0,
    kFaceSubentType = 1,
    kEdgeSubentType = 2,
    kVertexSubentType = 3,
};
enum GripStat
{
    kGripsDone = 0,
    kGripsToBeDeleted = 1,
    kDimDataToBeDeleted = 2,
};
}  // namespace AcDb

// A sub-entity of an entity: its kind and index.
class PLATFORM_API AcDbSubentId
{
public:
    AcDbSubentId() : mType(AcDb::kNullSubentType), mIndex(0) {}
    AcDbSubentId(AcDb::SubentType type, Adesk::GsMarker index) : mType(type), mIndex(index) {}
    AcDb::SubentType type() const { return mType; }
    Adesk::GsMarker index() const { return mIndex; }
    bool operator==(const AcDbSubentId& o) const { return mType == o.mType && mIndex == o.mIndex; }

private:
    AcDb::SubentType mType;
    Adesk::GsMarker mIndex;
};

// The path to a sub-entity: the ids from the outermost insert down to the
// entity, and the sub-entity within it.
class PLATFORM_API AcDbFullSubentPath
{
public:
    AcDbFullSubentPath() {}
    AcDbFullSubentPath(AcDbObjectId entity, const AcDbSubentId& subent) : mSubent(subent)
    {
        mIds.append(entity);
    }
    AcDbObjectIdArray& objectIds() { return mIds; }
    const AcDbObjectIdArray& objectIds() const { return mIds; }
    AcDbSubentId subentId() const { return mSubent; }
    AcDbSubentId& subentId() { return mSubent; }
    bool operator==(const AcDbFullSubentPath& o) const { return mIds == o.mIds && mSubent == o.mSubent; }

private:
    AcDbObjectIdArray mIds;
    AcDbSubentId mSubent;
};
typedef AcArray<AcDbFullSubentPath, AcArrayObjectCopyReallocator<AcDbFullSubentPath>> AcDbFullSubentPathArray;

class PLATFORM_API AcDbObject : public AcRxObject
{
    ZHOST_RX_DECLARE_MEMBERS(AcDbObject)
public:
    ~AcDbObject() override;

    AcDbObjectId objectId() const;
    AcDbObjectId ownerId() const;
    Acad::ErrorStatus setOwnerId(AcDbObjectId ownerId);
    AcDbDatabase* database() const;
    void getAcDbHandle(AcDbHandle& handle) const;
    AcDbObjectId extensionDictionary() const;
    // Creates the object's extension dictionary (eAlreadyInDb when it has one).
    Acad::ErrorStatus createExtensionDictionary();

    Acad::ErrorStatus close();  // ends the latest open; eNotInDatabase for an object outside a database
    Acad::ErrorStatus upgradeOpen();
    Acad::ErrorStatus downgradeOpen();
    Acad::ErrorStatus erase(bool erasing = true);
    bool isErased() const;
    bool isReadEnabled() const;
    bool isWriteEnabled() const;
    bool isNotifyEnabled() const;
    // Count a failure in HostHooks::assertFailures when the object is not open so.
    void assertReadEnabled() const;
    void assertWriteEnabled(bool autoUndo = true, bool recordModified = true);
    void assertNotifyEnabled() const;

    // The host's part of the record: AcDbObject has no fields of its own; the
    // host's classes add theirs (the entity part: layer, linetype, colour,
    // lineweight, linetype scale, visibility). Answers the filer's status, or
    // eDwgObjectImproperlyRead (reading) and eNotApplicable (writing) when a
    // field failed without one.
    virtual Acad::ErrorStatus dwgInFields(AcDbDwgFiler* pFiler);
    virtual Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* pFiler) const;
    virtual Acad::ErrorStatus dxfInFields(AcDbDxfFiler* pFiler);
    virtual Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* pFiler) const;

    // Copies another object of the same class through a copy filer (its dwgOutFields into this dwgInFields).
    Acad::ErrorStatus copyFrom(const AcRxObject* pSrc) override;

    struct Impl;
    // The object's database state, made on first use.
    Impl* impl() const;

protected:
    AcDbObject();
    // Files the host classes' fields, the base's first; AcDbObject's are none.
    virtual bool zhostFileFields(ZHostFields& f);
    // A copy is a new object outside any database; identity and open state are never copied.
    AcDbObject(const AcDbObject&);
    AcDbObject& operator=(const AcDbObject&);

private:
    // Null until the object joins a database or is given state of its own: an object that never
    // does (a child an entity makes to draw itself, a copy) holds none.
    mutable Impl* mpImpl;
};

class PLATFORM_API AcDbEntity : public AcDbObject
{
    ZHOST_RX_DECLARE_MEMBERS(AcDbEntity)
    ZHOST_DECLARE_FILING
public:
    ~AcDbEntity() override;

    AcDbObjectId blockId() const { return ownerId(); }
    AcCmColor color() const { return mColor; }
    Acad::ErrorStatus setColor(const AcCmColor& color, bool doSubents = true);
    Adesk::UInt16 colorIndex() const { return mColor.colorIndex(); }
    Acad::ErrorStatus setColorIndex(Adesk::UInt16 index, bool doSubents = true);
    // The names are new copies; the caller frees them with acutDelBuffer.
    ACHAR* layer() const;
    AcDbObjectId layerId() const { return mLayerId; }
    // Hidden layers are no layers of the stand-in: allowHiddenLayer changes nothing.
    Acad::ErrorStatus setLayer(const ACHAR* layerName, bool doSubents = true, bool allowHiddenLayer = false);
    Acad::ErrorStatus setLayer(AcDbObjectId layerId, bool doSubents = true, bool allowHiddenLayer = false);
    ACHAR* linetype() const;
    AcDbObjectId linetypeId() const { return mLinetypeId; }
    Acad::ErrorStatus setLinetype(const ACHAR* linetypeName, bool doSubents = true);
    Acad::ErrorStatus setLinetype(AcDbObjectId linetypeId, bool doSubents = true);
    AcDb::LineWeight lineWeight() const { return mpRare ? mpRare->lineWeight : AcDb::kLnWtByLayer; }
    Acad::ErrorStatus setLineWeight(AcDb::LineWeight weight, bool doSubents = true);
    double linetypeScale() const { return mpRare ? mpRare->linetypeScale : 1.0; }
    Acad::ErrorStatus setLinetypeScale(double scale, bool doSubents = true);
    AcDb::Visibility visibility() const { return mpRare ? mpRare->visibility : AcDb::kVisible; }
    Acad::ErrorStatus setVisibility(AcDb::Visibility v, bool doSubents = true);
    Acad::ErrorStatus setPropertiesFrom(const AcDbEntity* pEntity, bool doSubents = true);
    // The current colour, layer, linetype, lineweight and linetype scale of the
    // database (the entity's own, else the working database).
    void setDatabaseDefaults();
    void setDatabaseDefaults(AcDbDatabase* pDb);

    Adesk::Boolean worldDraw(AcGiWorldDraw* pWd);
    void viewportDraw(AcGiViewportDraw* pVd);
    Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform);
    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const;
    Acad::ErrorStatus getOsnapPoints(AcDb::OsnapMode osnapMode, Adesk::GsMarker gsSelectionMark,
                                     const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                     const AcGeMatrix3d& viewXform, AcGePoint3dArray& snapPoints,
                                     AcDbIntArray& geomIds) const;
    // The nested form: the entity sits in a block inserted with insertionMat.
    Acad::ErrorStatus getOsnapPoints(AcDb::OsnapMode osnapMode, Adesk::GsMarker gsSelectionMark,
                                     const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                     const AcGeMatrix3d& viewXform, AcGePoint3dArray& snapPoints,
                                     AcDbIntArray& geomIds, const AcGeMatrix3d& insertionMat) const;
    bool isContentSnappable() const { return subIsContentSnappable(); }
    Acad::ErrorStatus getGripPoints(AcGePoint3dArray& gripPoints, AcDbIntArray& osnapModes,
                                    AcDbIntArray& geomIds) const;
    Acad::ErrorStatus getGripPoints(AcDbGripDataPtrArray& grips, double curViewUnitSize, int gripSize,
                                    const AcGeVector3d& curViewDir, int bitflags) const;
    Acad::ErrorStatus moveGripPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset);
    Acad::ErrorStatus moveGripPointsAt(const AcDbVoidPtrArray& gripAppData, const AcGeVector3d& offset,
                                       int bitflags);
    Acad::ErrorStatus explode(AcDbVoidPtrArray& entitySet) const;
    Acad::ErrorStatus intersectWith(const AcDbEntity* pEnt, AcDb::Intersect intType, AcGePoint3dArray& points,
                                    Adesk::GsMarker thisGsMarker = 0,
                                    Adesk::GsMarker otherGsMarker = 0) const;
    Acad::ErrorStatus intersectWith(const AcDbEntity* pEnt, AcDb::Intersect intType,
                                    const AcGePlane& projPlane, AcGePoint3dArray& points,
                                    Adesk::GsMarker thisGsMarker = 0,
                                    Adesk::GsMarker otherGsMarker = 0) const;
    Acad::ErrorStatus highlight(const AcDbFullSubentPath& subId = AcDbFullSubentPath(),
                                bool highlightAll = false) const;
    Acad::ErrorStatus unhighlight(const AcDbFullSubentPath& subId = AcDbFullSubentPath(),
                                  bool highlightAll = false) const;
    Acad::ErrorStatus getClassID(CLSID* pClsid) const;

    // Sub-entities. The base has none: the queries answer eNotApplicable
    // and find nothing, the grip status calls do nothing.
    Acad::ErrorStatus getSubentClassId(const AcDbFullSubentPath& path, CLSID* clsId) const;
    Acad::ErrorStatus addSubentPaths(const AcDbFullSubentPathArray& newPaths);
    Acad::ErrorStatus deleteSubentPaths(const AcDbFullSubentPathArray& paths);
    Acad::ErrorStatus transformSubentPathsBy(const AcDbFullSubentPathArray& paths, const AcGeMatrix3d& xform);
    Acad::ErrorStatus getGripPointsAtSubentPath(const AcDbFullSubentPath& path, AcDbGripDataPtrArray& grips,
                                                double curViewUnitSize, int gripSize,
                                                const AcGeVector3d& curViewDir, int bitflags) const;
    Acad::ErrorStatus moveGripPointsAtSubentPaths(const AcDbFullSubentPathArray& paths,
                                                  const AcDbVoidPtrArray& gripAppData,
                                                  const AcGeVector3d& offset, int bitflags);
    Acad::ErrorStatus getSubentPathGeomExtents(const AcDbFullSubentPath& path, AcDbExtents& extents) const;
    Acad::ErrorStatus getSubentPathsAtGsMarker(AcDb::SubentType type, Adesk::GsMarker gsMark,
                                               const AcGePoint3d& pickPoint, const AcGeMatrix3d& viewXform,
                                               int& numPaths, AcDbFullSubentPath*& subentPaths,
                                               int numInserts = 0,
                                               AcDbObjectId* entAndInsertStack = nullptr) const;
    Acad::ErrorStatus getGsMarkersAtSubentPath(const AcDbFullSubentPath& subPath,
                                               AcArray<Adesk::GsMarker>& gsMarkers) const;
    AcDbEntity* subentPtr(const AcDbFullSubentPath& id) const;  // a new entity, or null
    void gripStatus(AcDb::GripStat status);
    void subentGripStatus(AcDb::GripStat status, const AcDbFullSubentPath& subentity);
    virtual bool isPlanar() const { return false; }

    Acad::ErrorStatus copyFrom(const AcRxObject* pSrc) override;  // the record and the properties

protected:
    AcDbEntity();
    AcDbEntity(const AcDbEntity& other);
    AcDbEntity& operator=(const AcDbEntity& other);

    // What the wrappers above call. The base draws nothing, transforms nothing
    // (eOk), has no extents (eNotApplicable), answers no snap or grip points,
    // moves nothing, cannot explode (eNotApplicable), intersects by what the
    // two entities draw in a world pass (their lines, polygons, circles and
    // arcs) and leaves the grip-data forms to the point forms (eNotImplementedYet).
    virtual Adesk::Boolean subWorldDraw(AcGiWorldDraw* pWd);
    virtual void subViewportDraw(AcGiViewportDraw* pVd);
    virtual Acad::ErrorStatus subGetClassID(CLSID* pClsid) const;
    virtual Acad::ErrorStatus subGetOsnapPoints(AcDb::OsnapMode osnapMode, Adesk::GsMarker gsSelectionMark,
                                                const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                                const AcGeMatrix3d& viewXform, AcGePoint3dArray& snapPoints,
                                                AcDbIntArray& geomIds) const;
    // The nested form answers the plain form's points moved by the insertion.
    virtual Acad::ErrorStatus subGetOsnapPoints(AcDb::OsnapMode osnapMode, Adesk::GsMarker gsSelectionMark,
                                                const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                                const AcGeMatrix3d& viewXform, AcGePoint3dArray& snapPoints,
                                                AcDbIntArray& geomIds,
                                                const AcGeMatrix3d& insertionMat) const;
    virtual bool subIsContentSnappable() const { return false; }
    virtual Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& xform);
    virtual Acad::ErrorStatus subExplode(AcDbVoidPtrArray& entitySet) const;
    virtual Acad::ErrorStatus subGetGripPoints(AcGePoint3dArray& gripPoints, AcDbIntArray& osnapModes,
                                               AcDbIntArray& geomIds) const;
    virtual Acad::ErrorStatus subGetGripPoints(AcDbGripDataPtrArray& grips, double curViewUnitSize,
                                               int gripSize, const AcGeVector3d& curViewDir,
                                               int bitflags) const;
    virtual Acad::ErrorStatus subMoveGripPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset);
    virtual Acad::ErrorStatus subMoveGripPointsAt(const AcDbVoidPtrArray& gripAppData,
                                                  const AcGeVector3d& offset, int bitflags);
    virtual Acad::ErrorStatus subGetGeomExtents(AcDbExtents& extents) const;
    virtual Acad::ErrorStatus subIntersectWith(const AcDbEntity* pEnt, AcDb::Intersect intType,
                                               const AcGePlane& projPlane, AcGePoint3dArray& points,
                                               Adesk::GsMarker thisGsMarker,
                                               Adesk::GsMarker otherGsMarker) const;
    virtual Acad::ErrorStatus subIntersectWith(const AcDbEntity* pEnt, AcDb::Intersect intType,
                                               AcGePoint3dArray& points, Adesk::GsMarker thisGsMarker,
                                               Adesk::GsMarker otherGsMarker) const;
    virtual Acad::ErrorStatus subGetSubentClassId(const AcDbFullSubentPath& path, CLSID* clsId) const;
    virtual Acad::ErrorStatus subAddSubentPaths(const AcDbFullSubentPathArray& newPaths);
    virtual Acad::ErrorStatus subDeleteSubentPaths(const AcDbFullSubentPathArray& paths);
    virtual Acad::ErrorStatus subTransformSubentPathsBy(const AcDbFullSubentPathArray& paths,
                                                        const AcGeMatrix3d& xform);
    virtual Acad::ErrorStatus subGetGripPointsAtSubentPath(const AcDbFullSubentPath& path,
                                                           AcDbGripDataPtrArray& grips,
                                                           double curViewUnitSize, int gripSize,
                                                           const AcGeVector3d& curViewDir,
                                                           int bitflags) const;
    virtual Acad::ErrorStatus subMoveGripPointsAtSubentPaths(const AcDbFullSubentPathArray& paths,
                                                             const AcDbVoidPtrArray& gripAppData,
                                                             const AcGeVector3d& offset, int bitflags);
    virtual Acad::ErrorStatus subGetSubentPathGeomExtents(const AcDbFullSubentPath& path,
                                                          AcDbExtents& extents) const;
    virtual Acad::ErrorStatus subGetSubentPathsAtGsMarker(AcDb::SubentType type, Adesk::GsMarker gsMark,
                                                          const AcGePoint3d& pickPoint,
                                                          const AcGeMatrix3d& viewXform, int& numPaths,
                                                          AcDbFullSubentPath*& subentPaths, int numInserts,
                                                          AcDbObjectId* entAndInsertStack) const;
    virtual Acad::ErrorStatus subGetGsMarkersAtSubentPath(const AcDbFullSubentPath& subPath,
                                                          AcArray<Adesk::GsMarker>& gsMarkers) const;
    virtual AcDbEntity* subSubentPtr(const AcDbFullSubentPath& id) const;
    virtual void subGripStatus(AcDb::GripStat status);
    virtual void subSubentGripStatus(AcDb::GripStat status, const AcDbFullSubentPath& subentity);
    virtual Acad::ErrorStatus subHighlight(const AcDbFullSubentPath& subId, bool highlightAll) const;
    virtual Acad::ErrorStatus subUnhighlight(const AcDbFullSubentPath& subId, bool highlightAll) const;

private:
    // Values few entities change from their defaults: held apart, made when one first does.
    struct Rare
    {
        AcDb::LineWeight lineWeight = AcDb::kLnWtByLayer;
        AcDb::Visibility visibility = AcDb::kVisible;
        double linetypeScale = 1.0;
    };
    AcCmColor mColor;
    AcDbObjectId mLayerId;
    AcDbObjectId mLinetypeId;
    Rare* mpRare;  // or null: every value its default
};

// --- dictionary -------------------------------------------------------------

class AcDbDictionaryIterator;

// Keys compare ignoring case; entries run in the order of their keys (ignoring
// case). Erased entries are neither found nor iterated. An entry may name an
// object the dictionary does not own (a drawing file lists a layer, or another
// dictionary's entry): replacing or removing the entry leaves that object as
// it is.
class PLATFORM_API AcDbDictionary : public AcDbObject
{
    ZHOST_RX_DECLARE_MEMBERS(AcDbDictionary)
public:
    AcDbDictionary();
    ~AcDbDictionary() override;

    // eKeyNotFound (22) for a missing key.
    Acad::ErrorStatus getAt(const ACHAR* key, AcDbObject*& pObj, AcDb::OpenMode mode) const;
    Acad::ErrorStatus getAt(const ACHAR* key, AcDbObjectId& id) const;
    Acad::ErrorStatus nameAt(AcDbObjectId id,
                             ACHAR*& pName) const;  // the caller frees the name (acutDelBuffer)
    bool has(const ACHAR* key) const;
    bool has(AcDbObjectId id) const;
    Adesk::UInt32 numEntries() const;
    // Adds the object under the key (replacing what was there, and erasing it
    // when this dictionary owns it), adds it to this dictionary's database when
    // it is in none and makes this dictionary its owner. Needs the dictionary
    // open for write and in a database.
    Acad::ErrorStatus setAt(const ACHAR* key, AcDbObject* pNewValue, AcDbObjectId& retObjId);
    Acad::ErrorStatus remove(const ACHAR* key);
    Acad::ErrorStatus remove(const ACHAR* key, AcDbObjectId& returnId);
    // False when the old key is missing or the new one is taken by another entry.
    bool setName(const ACHAR* oldName, const ACHAR* newName);
    AcDbDictionaryIterator* newIterator() const;  // the caller deletes it

    struct Entries;

private:
    friend struct ZHostRecordAccess;  // a drawing file's entries name objects held elsewhere too
    Entries* mpEntries;
};

class PLATFORM_API AcDbDictionaryIterator
{
public:
    virtual ~AcDbDictionaryIterator();
    const ACHAR* name() const;
    AcDbObjectId objectId() const;
    Acad::ErrorStatus getObject(AcDbObject*& pObject, AcDb::OpenMode mode);
    bool done() const;
    bool next();
    bool setPosition(AcDbObjectId id);

    struct Impl;

private:
    friend class AcDbDictionary;
    explicit AcDbDictionaryIterator(Impl* p) : mpImpl(p) {}
    Impl* mpImpl;
};

// --- symbol tables ----------------------------------------------------------

class PLATFORM_API AcDbSymbolTableRecord : public AcDbObject
{
    ZHOST_RX_DECLARE_MEMBERS(AcDbSymbolTableRecord)
public:
    ~AcDbSymbolTableRecord() override;
    Acad::ErrorStatus getName(ACHAR*& pName) const;  // a copy; the caller frees it (acutDelBuffer)
    Acad::ErrorStatus getName(const ACHAR*& pName) const;
    Acad::ErrorStatus setName(const ACHAR* pName);

protected:
    AcDbSymbolTableRecord();

private:
    friend struct ZHostRecordAccess;  // the host's own look-ups read names of closed records
    friend class AcDbSymbolTable;
    std::wstring mName;
    AcDbObjectId mTable;  // the table that holds it, told when it is renamed
};

// The walk both kinds of record iterator share: ids taken when the iterator
// was made, in order; erased ones are passed over when asked.
class PLATFORM_API ZHostIdCursor
{
public:
    virtual ~ZHostIdCursor();
    void start(bool atBeginning = true, bool skipDeleted = true);
    bool done() const;
    void step(bool forward = true, bool skipDeleted = true);

protected:
    ZHostIdCursor();
    AcDbObjectIdArray mIds;
    int mPos;
};

class PLATFORM_API AcDbSymbolTableIterator : public ZHostIdCursor
{
public:
    ~AcDbSymbolTableIterator() override;
    Acad::ErrorStatus getRecordId(AcDbObjectId& id) const;
    Acad::ErrorStatus getRecord(AcDbSymbolTableRecord*& pRecord, AcDb::OpenMode mode = AcDb::kForRead,
                                bool openErasedRec = false) const;
    Acad::ErrorStatus seek(AcDbObjectId id);

protected:
    friend class AcDbSymbolTable;
    AcDbSymbolTableIterator();
};

// Records are kept in the order they were added; names compare ignoring case.
class PLATFORM_API AcDbSymbolTable : public AcDbObject
{
    ZHOST_RX_DECLARE_MEMBERS(AcDbSymbolTable)
public:
    ~AcDbSymbolTable() override;
    Acad::ErrorStatus getAt(const ACHAR* name, AcDbObjectId& id, bool getErased = false) const;
    Acad::ErrorStatus getAt(const ACHAR* name, AcDbSymbolTableRecord*& pRec, AcDb::OpenMode mode,
                            bool openErased = false) const;
    bool has(const ACHAR* name) const;
    bool has(AcDbObjectId id) const;
    // Adds a record of the table's record class to the database; it stays open for write.
    Acad::ErrorStatus add(AcDbSymbolTableRecord* pRecord);
    Acad::ErrorStatus add(AcDbObjectId& recordId, AcDbSymbolTableRecord* pRecord);
    Acad::ErrorStatus newIterator(AcDbSymbolTableIterator*& pIterator, bool atBeginning = true,
                                  bool skipDeleted = true) const;

protected:
    explicit AcDbSymbolTable(const ACHAR* recordClassName);
    Acad::ErrorStatus openTyped(const ACHAR* name, AcDbObject*& pRec, AcDb::OpenMode mode, bool openErased,
                                const AcRxClass* pClass) const;
    void fillIterator(AcDbSymbolTableIterator* p, bool atBeginning, bool skipDeleted) const;

private:
    friend class AcDbSymbolTableRecord;
    struct NameIndex;
    NameIndex& index() const;
    void renamed(AcDbObjectId id, const std::wstring& oldName);

    std::wstring mRecordClass;
    AcDbObjectIdArray mRecords;
    // The records by name and by id, made at the first look-up and kept in step with adds and
    // renames: a drawing of many layers or blocks looks one up for each of its entities.
    mutable std::unique_ptr<NameIndex> mpIndex;
};

class PLATFORM_API AcDbLayerTableRecord : public AcDbSymbolTableRecord
{
    ZHOST_RX_DECLARE_MEMBERS(AcDbLayerTableRecord)
public:
    AcDbLayerTableRecord();
    ~AcDbLayerTableRecord() override;
    AcCmColor color() const { return mColor; }
    void setColor(const AcCmColor& color);
    AcDbObjectId linetypeObjectId() const { return mLinetype; }
    void setLinetypeObjectId(AcDbObjectId id);
    AcDb::LineWeight lineWeight() const { return mLineWeight; }
    Acad::ErrorStatus setLineWeight(AcDb::LineWeight weight);
    bool isOff() const { return mOff; }
    void setIsOff(bool off);
    bool isFrozen() const { return mFrozen; }
    Acad::ErrorStatus setIsFrozen(bool frozen);
    bool isLocked() const { return mLocked; }
    void setIsLocked(bool locked);

private:
    friend struct ZHostRecordAccess;  // a drawing file gives an index beside a true colour
    AcCmColor mColor;
    Adesk::UInt16 mIndexBesideRgb = 7;  // written beside a true colour, as a file gave it
    AcDbObjectId mLinetype;
    AcDb::LineWeight mLineWeight;
    bool mOff, mFrozen, mLocked;
};

class PLATFORM_API AcDbLinetypeTableRecord : public AcDbSymbolTableRecord
{
    ZHOST_RX_DECLARE_MEMBERS(AcDbLinetypeTableRecord)
public:
    AcDbLinetypeTableRecord();
    ~AcDbLinetypeTableRecord() override;

private:
    friend struct ZHostRecordAccess;  // a drawing file holds the pattern's head
    // What a drawing file gives of the pattern ahead of its dashes: flags (70), description (3),
    // alignment (72, 'A'), number of dashes (73) and total length (40). A new linetype is continuous.
    Adesk::Int16 mFlags = 0, mAlignment = 'A', mDashes = 0;
    std::wstring mComments;
    double mLength = 0.0;
};

class PLATFORM_API AcDbTextStyleTableRecord : public AcDbSymbolTableRecord
{
    ZHOST_RX_DECLARE_MEMBERS(AcDbTextStyleTableRecord)
public:
    AcDbTextStyleTableRecord();
    ~AcDbTextStyleTableRecord() override;
    // The typeface is a copy; the caller frees it (acutDelBuffer).
    Acad::ErrorStatus font(ACHAR*& pTypeface, bool& bold, bool& italic, int& charset,
                           int& pitchAndFamily) const;
    Acad::ErrorStatus setFont(const ACHAR* pTypeface, bool bold, bool italic, int charset,
                              int pitchAndFamily);
    Acad::ErrorStatus fileName(const ACHAR*& pName) const;
    Acad::ErrorStatus setFileName(const ACHAR* pName);
    double textSize() const { return mTextSize; }
    Acad::ErrorStatus setTextSize(double size);
    double xScale() const { return mXScale; }
    Acad::ErrorStatus setXScale(double scale);

private:
    friend struct ZHostRecordAccess;  // the host's texts read the font without copying it out
    std::wstring mTypeface, mFileName;
    bool mBold, mItalic;
    int mCharset, mPitchAndFamily;
    double mTextSize, mXScale;
};

class PLATFORM_API AcDbDimStyleTableRecord : public AcDbSymbolTableRecord
{
    ZHOST_RX_DECLARE_MEMBERS(AcDbDimStyleTableRecord)
public:
    AcDbDimStyleTableRecord();
    ~AcDbDimStyleTableRecord() override;
    double dimasz() const { return mDimasz; }    // the arrow size, 0.18 in a new style
    Acad::ErrorStatus setDimasz(double size);    // negative or non-finite sizes are refused
    double dimtxt() const { return mDimtxt; }    // the text height, 0.18 in a new style
    Acad::ErrorStatus setDimtxt(double height);  // heights not above 0 or non-finite are refused

private:
    double mDimasz, mDimtxt;
};

class AcDbBlockTableRecordIterator;

class PLATFORM_API AcDbBlockTableRecord : public AcDbSymbolTableRecord
{
    ZHOST_RX_DECLARE_MEMBERS(AcDbBlockTableRecord)
public:
    AcDbBlockTableRecord();
    ~AcDbBlockTableRecord() override;
    // Adds a new entity to the database and to this block; it stays open for write.
    Acad::ErrorStatus appendAcDbEntity(AcDbEntity* pEntity);
    Acad::ErrorStatus appendAcDbEntity(AcDbObjectId& entityId, AcDbEntity* pEntity);
    Acad::ErrorStatus newIterator(AcDbBlockTableRecordIterator*& pIterator, bool atBeginning = true,
                                  bool skipDeleted = true) const;
    AcDb::UnitsValue blockInsertUnits() const { return mUnits; }
    Acad::ErrorStatus setBlockInsertUnits(AcDb::UnitsValue units);
    AcGePoint3d origin() const { return mOrigin; }
    Acad::ErrorStatus setOrigin(const AcGePoint3d& origin);

private:
    friend struct ZHostRecordAccess;  // a drawing file lists a closed block's entities
    AcDbObjectIdArray mEntities;
    AcDb::UnitsValue mUnits;
    AcGePoint3d mOrigin;
};

// Entities of a block in the order they were appended, erased ones skipped.
class PLATFORM_API AcDbBlockTableRecordIterator : public ZHostIdCursor
{
public:
    ~AcDbBlockTableRecordIterator() override;
    Acad::ErrorStatus getEntityId(AcDbObjectId& id) const;
    Acad::ErrorStatus getEntity(AcDbEntity*& pEntity, AcDb::OpenMode mode = AcDb::kForRead,
                                bool openErasedEntity = false) const;

private:
    friend class AcDbBlockTableRecord;
    AcDbBlockTableRecordIterator();
};

// A table and its iterator, typed by record class.
#define ZHOST_DECLARE_SYMBOL_TABLE(TABLE, RECORD, ITERATOR)                                 \
    class PLATFORM_API ITERATOR : public AcDbSymbolTableIterator                            \
    {                                                                                       \
    public:                                                                                 \
        ~ITERATOR() override;                                                               \
        using AcDbSymbolTableIterator::getRecord;                                           \
        Acad::ErrorStatus getRecord(RECORD*& pRecord, AcDb::OpenMode mode = AcDb::kForRead, \
                                    bool openErasedRec = false) const;                      \
                                                                                            \
    private:                                                                                \
        friend class TABLE;                                                                 \
        ITERATOR();                                                                         \
    };                                                                                      \
    class PLATFORM_API TABLE : public AcDbSymbolTable                                       \
    {                                                                                       \
        ZHOST_RX_DECLARE_MEMBERS(TABLE)                                                     \
    public:                                                                                 \
        TABLE();                                                                            \
        ~TABLE() override;                                                                  \
        using AcDbSymbolTable::getAt;                                                       \
        using AcDbSymbolTable::add;                                                         \
        using AcDbSymbolTable::newIterator;                                                 \
        Acad::ErrorStatus getAt(const ACHAR* name, RECORD*& pRec, AcDb::OpenMode mode,      \
                                bool openErased = false) const;                             \
        Acad::ErrorStatus add(RECORD* pRecord);                                             \
        Acad::ErrorStatus add(AcDbObjectId& recordId, RECORD* pRecord);                     \
        Acad::ErrorStatus newIterator(ITERATOR*& pIterator, bool atBeginning = true,        \
                                      bool skipDeleted = true) const;                       \
    };

ZHOST_DECLARE_SYMBOL_TABLE(AcDbBlockTable, AcDbBlockTableRecord, AcDbBlockTableIterator)
ZHOST_DECLARE_SYMBOL_TABLE(AcDbLayerTable, AcDbLayerTableRecord, AcDbLayerTableIterator)
ZHOST_DECLARE_SYMBOL_TABLE(AcDbLinetypeTable, AcDbLinetypeTableRecord, AcDbLinetypeTableIterator)
ZHOST_DECLARE_SYMBOL_TABLE(AcDbTextStyleTable, AcDbTextStyleTableRecord, AcDbTextStyleTableIterator)
ZHOST_DECLARE_SYMBOL_TABLE(AcDbDimStyleTable, AcDbDimStyleTableRecord, AcDbDimStyleTableIterator)

// --- database ---------------------------------------------------------------

class PLATFORM_API AcDbDatabase : public AcRxObject
{
    ZHOST_RX_DECLARE_MEMBERS(AcDbDatabase)
public:
    // Always the five tables and the named-object dictionary; with the default
    // drawing also "*Model_Space", "*Paper_Space", layer "0", the linetypes
    // "ByBlock", "ByLayer" and "Continuous", and the styles "Standard".
    explicit AcDbDatabase(bool buildDefaultDrawing = true, bool noDocument = false);
    ~AcDbDatabase() override;

    Acad::ErrorStatus addAcDbObject(AcDbObject* pObj);
    Acad::ErrorStatus addAcDbObject(AcDbObjectId& objId, AcDbObject* pObj);
    Acad::ErrorStatus getAcDbObjectId(AcDbObjectId& retId, bool createIfNotFound, const AcDbHandle& objHandle,
                                      Adesk::UInt32 xRefId = 0);

    // How readDwgFile shares the file with other programs while it reads.
    enum OpenMode
    {
        kForReadAndReadShare = 1
    };
    // Reads a drawing file of either form, told by its first bytes, into this database (normally
    // made without the default drawing). The code-page flag and the password are not used: the
    // stand-in's files are Unicode and never encrypted. eOk, or the failure status of the read
    // (eFileNotFound, eInvalidInput, eEndOfFile; eInvalidInput for no name).
    Acad::ErrorStatus readDwgFile(const ACHAR* fileName, OpenMode shmode = kForReadAndReadShare,
                                  bool bAllowCPConversion = false, const wchar_t* wszPassword = nullptr);

    AcDb::UnitsValue insunits() const;
    Acad::ErrorStatus setInsunits(AcDb::UnitsValue units);
    // How lengths and angles are shown: the linear format (1 scientific, 2 decimal, 3
    // engineering, 4 architectural, 5 fractional; 2 by default) and its decimal places (0 to 8;
    // 4), the angular format (0 decimal degrees, 1 degrees/minutes/seconds, 2 grads, 3 radians,
    // 4 surveyor's; 0) and its places (0 to 8; 0). eInvalidInput, nothing changed, out of range.
    Adesk::Int16 lunits() const;
    Acad::ErrorStatus setLunits(Adesk::Int16 format);
    Adesk::Int16 luprec() const;
    Acad::ErrorStatus setLuprec(Adesk::Int16 places);
    Adesk::Int16 aunits() const;
    Acad::ErrorStatus setAunits(Adesk::Int16 format);
    Adesk::Int16 auprec() const;
    Acad::ErrorStatus setAuprec(Adesk::Int16 places);
    AcDbObjectId clayer() const;
    Acad::ErrorStatus setClayer(AcDbObjectId layerId);
    AcDbObjectId celtype() const;
    Acad::ErrorStatus setCeltype(AcDbObjectId linetypeId);
    AcCmColor cecolor() const;
    Acad::ErrorStatus setCecolor(const AcCmColor& color);
    AcDb::LineWeight celweight() const;
    Acad::ErrorStatus setCelweight(AcDb::LineWeight weight);
    double celtscale() const;
    Acad::ErrorStatus setCeltscale(double scale);

    AcDbObjectId blockTableId() const;
    AcDbObjectId layerTableId() const;
    AcDbObjectId linetypeTableId() const;
    AcDbObjectId textStyleTableId() const;
    AcDbObjectId dimStyleTableId() const;
    AcDbObjectId namedObjectsDictionaryId() const;
    // The multileader styles: "ACAD_MLEADERSTYLE" of the named-object
    // dictionary, with the style "Standard" in the default drawing.
    AcDbObjectId mleaderStyleDictionaryId() const;
    Acad::ErrorStatus getMLeaderStyleDictionary(AcDbDictionary*& pDict, AcDb::OpenMode mode = AcDb::kForRead);
    AcDbObjectId byLayerLinetype() const;
    AcDbObjectId byBlockLinetype() const;

    Acad::ErrorStatus getBlockTable(AcDbBlockTable*& pTable, AcDb::OpenMode mode = AcDb::kForRead);
    Acad::ErrorStatus getLayerTable(AcDbLayerTable*& pTable, AcDb::OpenMode mode = AcDb::kForRead);
    Acad::ErrorStatus getLinetypeTable(AcDbLinetypeTable*& pTable, AcDb::OpenMode mode = AcDb::kForRead);
    Acad::ErrorStatus getTextStyleTable(AcDbTextStyleTable*& pTable, AcDb::OpenMode mode = AcDb::kForRead);
    Acad::ErrorStatus getDimStyleTable(AcDbDimStyleTable*& pTable, AcDb::OpenMode mode = AcDb::kForRead);
    Acad::ErrorStatus getSymbolTable(AcDbBlockTable*& pTable, AcDb::OpenMode mode = AcDb::kForRead);
    Acad::ErrorStatus getSymbolTable(AcDbLayerTable*& pTable, AcDb::OpenMode mode = AcDb::kForRead);
    Acad::ErrorStatus getSymbolTable(AcDbLinetypeTable*& pTable, AcDb::OpenMode mode = AcDb::kForRead);
    Acad::ErrorStatus getSymbolTable(AcDbTextStyleTable*& pTable, AcDb::OpenMode mode = AcDb::kForRead);
    Acad::ErrorStatus getSymbolTable(AcDbDimStyleTable*& pTable, AcDb::OpenMode mode = AcDb::kForRead);
    Acad::ErrorStatus getNamedObjectsDictionary(AcDbDictionary*& pDict, AcDb::OpenMode mode = AcDb::kForRead);

    // The names of the drawing's visual styles; they stay the database's.
    Acad::ErrorStatus getVisualStyleList(AcArray<const ACHAR*>& vstyleList);
    // Test hook: the visual styles getVisualStyleList answers.
    void setVisualStyleNames(const ACHAR* const* names, int count);

    int numObjects() const;  // objects the database holds, erased ones included

    struct Impl;
    Impl* impl() const { return mpImpl; }

private:
    AcDbDatabase(const AcDbDatabase&) = delete;
    AcDbDatabase& operator=(const AcDbDatabase&) = delete;
    Impl* mpImpl;
};

// --- opening by id ----------------------------------------------------------

// Fails with eNullObjectId, eUnknownHandle, eWasErased (unless openErased),
// eNotThatKindOfClass (when pClass is given and the object is not of it),
// eWasOpenForWrite or eWasOpenForRead. pObj is null on failure.
PLATFORM_API Acad::ErrorStatus acdbOpenObjectOfClass(AcDbObject*& pObj, AcDbObjectId id, AcDb::OpenMode mode,
                                                     bool openErased, const AcRxClass* pClass,
                                                     bool checkClass);
PLATFORM_API Acad::ErrorStatus acdbOpenAcDbObject(AcDbObject*& pObj, AcDbObjectId id, AcDb::OpenMode mode,
                                                  bool openErased = false);
PLATFORM_API Acad::ErrorStatus acdbOpenAcDbEntity(AcDbEntity*& pEnt, AcDbObjectId id, AcDb::OpenMode mode,
                                                  bool openErased = false);

template <class T>
inline Acad::ErrorStatus acdbOpenObject(T*& pObj, AcDbObjectId id, AcDb::OpenMode mode = AcDb::kForRead,
                                        bool openErased = false)
{
    AcDbObject* p = nullptr;
    Acad::ErrorStatus es = acdbOpenObjectOfClass(p, id, mode, openErased, T::desc(), true);
    pObj = es == Acad::eOk ? static_cast<T*>(p) : nullptr;
    return es;
}
