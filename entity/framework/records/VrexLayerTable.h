#pragma once

// CVrexLayerTable: the drawing-level display table of the parts of duct fittings (table type 3,
// key "VREX_LAYERTABLE") or of pipes (type 36, key "VREX_PIPELAYER"): one display record per kind
// of part, pushed onto the host's drawing traits around each part drawn and popped after it. A
// drawing without its own table draws with a process-wide fallback table built at first use from
// the settings' default records.
//
// The class also carries the static services of host layers, linetypes, lineweights and visual
// styles that the outside application calls.

#include "GeomLayerInfo.h"
#include "GeomObjectType.h"
#include "VrexDbLineWeight.h"
#include "VrexFilingShell.h"
#include "VrexRxClass.h"
#include "ZoltEntityExport.h"
#include "afx.h"
#include "host/db.h"

class AcGiSubEntityTraits;
class CGeomLayerSet;
class CStringArray;
class CVrexEntity;
template <class T>
class AcMemArray;

class ZOLTENTITY_API CVrexLayerTable : public CVrexFiled<AcDbObject>
{
    VREX_DECLARE_MEMBERS(CVrexLayerTable)
public:
    CVrexLayerTable();
    CVrexLayerTable(const CVrexLayerTable& other);
    CVrexLayerTable& operator=(const CVrexLayerTable& other);
    ~CVrexLayerTable() override;

    // Marker, version 3 written (0 to 3 read), the layer set; the required records are made
    // complete after every read.
    int Open(CVrexFiler* pFiler) override;
    int Save(CVrexFiler* pFiler) const override;

    _OBJECTTYPE getTableType() const;
    // Sets the type and makes the required records of that type complete.
    void setTableType(_OBJECTTYPE nType);
    const CGeomLayerSet* getGeometry() const;
    CGeomLayerSet* setGeometry();
    int CheckLayerRecords();

    // The drawing's table of the type (3 or 36) open in the mode, created when missing and the
    // mode is write; null otherwise. A null database means the working database.
    static CVrexLayerTable* openLayerTable(_OBJECTTYPE nType, AcDb::OpenMode nMode, AcDbDatabase* pDb);
    // The drawing's table open for read, else the fallback table of the type (which the caller
    // must not close); null for a type other than 3 and 36.
    static CVrexLayerTable* openLayerForDraw(_OBJECTTYPE nType, AcDbDatabase* pDb);
    // Closes a table from openLayerForDraw unless it is a fallback table.
    static void closeLayerForDraw(CVrexLayerTable* pTable);

    // The drawing's table of a type (or its fallback table) for one drawing call: opened by
    // openLayerForDraw, closed by closeLayerForDraw when the guard goes.
    class CTableForDraw
    {
    public:
        CTableForDraw(_OBJECTTYPE nType, AcDbDatabase* pDb) : m_pTable(openLayerForDraw(nType, pDb)) {}
        ~CTableForDraw() { closeLayerForDraw(m_pTable); }
        CTableForDraw(const CTableForDraw&) = delete;
        CTableForDraw& operator=(const CTableForDraw&) = delete;
        // Null for a type without a table.
        CVrexLayerTable* get() const { return m_pTable; }
        // The table's display records; null without a table.
        const CGeomLayerSet* records() const
        {
            return m_pTable != nullptr ? m_pTable->getGeometry() : nullptr;
        }

    private:
        CVrexLayerTable* m_pTable;
    };

    // Saves the traits and sets those of the record; 0, with nothing pushed, when the traits have
    // no layer. One level only: a second push replaces what the first saved.
    int PushLayerTrait(const CGeomLayerInfo& info, AcGiSubEntityTraits& traits);
    // Restores what the last push saved (which stays); 0 when nothing was pushed.
    int PopLayerTrait(AcGiSubEntityTraits& traits);
    // The same with the table's record of a kind: 1, touching nothing, without such a record.
    int PushLayerTrait(_OBJECTTYPE nType, AcGiSubEntityTraits& traits);
    int PopLayerTrait(_OBJECTTYPE nType, AcGiSubEntityTraits& traits);
    // The same for a table that may be missing: 0 for none.
    static int PushLayerTrait(CVrexLayerTable* pTable, _OBJECTTYPE nType, AcGiSubEntityTraits& traits);
    static int PopLayerTrait(CVrexLayerTable* pTable, _OBJECTTYPE nType, AcGiSubEntityTraits& traits);

    // Services.
    static AcDbObjectId findLineType(const wchar_t* szName, AcDbDatabase* pDb);
    static CString getLineTypeDisplayName(AcDbObjectId& id, AcDbDatabase* pDb);
    static int getLineTypeArray(CStringArray& aNames, AcDbDatabase* pDb);
    static int getVisualStyleArray(CStringArray& aNames, AcDbDatabase* pDb);
    static int getLineWeightArray(CStringArray& aNames, AcMemArray<VrexDb::LineWeight>& aValues);
    static CString GetCurrentLayerName(AcDbDatabase* pDb);
    static AcDbObjectId GetLayerId(const wchar_t* szName, _OBJECTTYPE nType, const CGeomLayerInfo* pInfo);
    static int AbsoluteColor(const AcDbEntity* pEntity, int& nColor);
    static int AbsoluteLineWeight(const AcDbEntity* pEntity, VrexDb::LineWeight& nLineWeight);
    static int AbsoluteLineType(const AcDbEntity* pEntity, CString& strLineType);
    static void ConvertToAbsolute(CGeomLayerInfo& info, const AcDbEntity* pEntity);
    static void ConvertToAbsolute(CGeomLayerSet& set, const AcDbEntity* pEntity);
    // A new set (the caller owns it) of the entity's own record and, for fittings and pipes, the
    // drawing's table, resolved against the entity; null for a null entity.
    static CGeomLayerSet* AllocLayerSet(const CVrexEntity* pEntity);
    static void InitGeometryColor(CVrexEntity* pEntity);

    // The fallback tables; null until first needed.
    static CVrexLayerTable* g_pLayerDuct;
    static CVrexLayerTable* g_pLayerPipe;

protected:
    static AcDbDictionary* openDocumentDictionary(AcDb::OpenMode nMode, AcDbDatabase* pDb);

private:
    // Version 0 to 2 record lists.
    int openRecords(CVrexFiler* pFiler, int bOldItems);
    // Adds the settings' default records of the table's type.
    void addDefaultRecords();

    CGeomLayerSet* m_pSet;  // owned; never null
    int m_nSavedColor;
    VrexDb::LineWeight m_nSavedLineWeight;
    AcDbObjectId m_savedLineType;
    double m_fSavedLineTypeScale;
    AcDbObjectId m_savedLayer;
};
