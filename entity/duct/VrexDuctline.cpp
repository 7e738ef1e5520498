// CVrexDuctline: the class, its record, the current item's marker and the palette's values.

#include "VrexDuctline.h"

#include "GeomDuctNode.h"
#include "GeomEntDuctline.h"
#include "GeomVarDesc.h"
#include "GeomVarScope.h"
#include "VrexDrawingLength.h"
#include "VrexFiler.h"
#include "VrexFitting.h"
#include "VrexVarRecord.h"

// Files the duct run and answers the palette for its current item. Save and Open handle the entity
// base part, the marked version and the node tree in the same order, so a change to one must be
// matched in the other. The marker kept in the geometry links the rest: its low word picks the
// node whose variables the palette methods look up first.
VREX_DEFINE_ENTITY(CVrexDuctline, L"VREX_DUCTLINE")

namespace {

const wchar_t kMarker[] = L"CVrexDuctline";
const char kVersion = 0;

bool IsExtended(const tagVARDESCRIPTION* pDesc)
{
    // Any of the low eight bits makes a row extended: 0x101 does, 0x100 does not.
    return (pDesc->dwFlags & 0xFF) != 0;
}

// The node the current item names (by the low word of its marker); null when none has that
// number.
const CGeomDuctNode* CurrentNode(const CGeomEntDuctline& line)
{
    // Marker 0x30007, the duct at position 2 of node 7, gives 7; the high word is dropped.
    CGeomObjId id(static_cast<__int64>(line.readGsMarker() & 0xFFFFu));
    id.m_bHost = false;
    return line.m_pBase->getNodeById(id);
}

}  // namespace

CVrexDuctline::CVrexDuctline() {}

CVrexDuctline::CVrexDuctline(const CVrexDuctline& other) : CVrexEntityOf()
{
    CVrexEntity::operator=(other);
}

CVrexDuctline::~CVrexDuctline() {}

int CVrexDuctline::ConnectorSize() const
{
    return 0;
}

// ------------------------------------------------------------------ record

int CVrexDuctline::Save(CVrexFiler* pFiler) const
{
    const CGeomEntDuctline* pLine = getGeom();
    if (pFiler == nullptr || pLine == nullptr) return 0;
    return CVrexEntity::Save(pFiler) && pFiler->setHead(kMarker, kVersion) && pLine->SaveInternal(pFiler);
}

int CVrexDuctline::Open(CVrexFiler* pFiler)
{
    char cVersion = 0;
    if (!CVrexEntity::Open(pFiler) || !pFiler->getHead(kMarker, cVersion) || cVersion != kVersion) return 0;
    // Asked for only after the head has been accepted, so a wrong marker or version leaves the
    // geometry alone.
    CGeomEntDuctline* pLine = setGeom();
    return pLine != nullptr && pLine->OpenInternal(pFiler) ? 1 : 0;
}

// ------------------------------------------------------------------ current item

unsigned long CVrexDuctline::readGsMarker() const
{
    const CGeomEntDuctline* pLine = getGeom();
    return pLine != nullptr ? pLine->readGsMarker() : 0;
}

void CVrexDuctline::writeGsMarker(unsigned long nMarker)
{
    // Must come before the change, because the host checks here that the object is open for
    // writing.
    assertWriteEnabled();
    if (CGeomEntDuctline* pLine = setGeom()) pLine->writeGsMarker(nMarker);
}

// ------------------------------------------------------------------ palette

int CVrexDuctline::IsDisplayPropExist(tagVARDESCRIPTION* pDesc)
{
    const CGeomEntDuctline* pLine = getGeom();
    if (pDesc == nullptr || pLine == nullptr) return 0;
    // Answered before the node lookup, so extended rows exist even with no current node.
    if (IsExtended(pDesc)) return 1;
    const CGeomDuctNode* pNode = CurrentNode(*pLine);
    return pNode != nullptr && pDesc->lpszName != nullptr &&
                   pNode->m_pVars->Variable(pDesc->lpszName) != nullptr
               ? 1
               : 0;
}

int CVrexDuctline::GetDisplayPropValue(tagVARDESCRIPTION* pDesc, _variant_t& value)
{
    const CGeomEntDuctline* pLine = getGeom();
    if (pDesc == nullptr || pDesc->lpszName == nullptr || pLine == nullptr) return 0;
    CGeomVariable var;
    const CGeomDuctNode* pNode = CurrentNode(*pLine);
    // The node's own variable wins, even for an extended row.
    const CGeomVariable* pNodeVar = pNode != nullptr ? pNode->m_pVars->Variable(pDesc->lpszName) : nullptr;
    if (pNodeVar != nullptr)
        var = *pNodeVar;
    else if (IsExtended(pDesc))
        GetExPropValue(pDesc->lpszName, var);
    else
        GetPropValue(pDesc->lpszName, var);
    CVrexDrawingLength units(this);
    return CVrexVarRecord::ValueToDisplay(var, pDesc, value);
}
