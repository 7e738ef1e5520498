// What a drawing read holds of block references that name no block: a CAD program writes every
// insert with the name of a block the drawing has; a damaged or hand-made file may not.
#include <string>

#include "DrawingFileInternal.h"
#include "HostInternal.h"
#include "host/entities.h"
#include "host/hatch.h"

namespace zdrawing {

namespace {

// The name of a block the reference's record gave where the drawing has no block of it: an item of
// the name's code that its sections kept (a name no block has stays an item of the record); empty
// for none.
std::wstring nameKept(const AcDbObject* p)
{
    const ZHostKept* pKept = zhost::keptOf(p);
    if (!pKept) return std::wstring();
    for (const auto& section : pKept->sections) {
        if (section.first != L"AcDbBlockReference" && section.first != L"AcDbMInsertBlock") continue;
        HostDxfFiler items;
        if (!items.setText(section.second)) continue;
        for (size_t k = 0; k < items.itemCount(); ++k)
            if (items.itemCode(k) == 2) return zhost::dxfText(items.item(k).value);
    }
    return std::wstring();
}

}  // namespace

// An object of a binary drawing saved before the binary form gave a field of its class has that field
// of the DXF file it came from among the items it kept.
void takeKeptFields(Reading& r)
{
    ManyAlike hatchesCut;
    for (const FileObject& o : r.objs) {
        AcDbObject* p = zhost::objectOf(o.id.asOldId());
        if (!p || !ZHostRecordAccess::takeKeptFields(*p)) continue;
        // A hatch's pattern or loops worked out only in part, as a read of its record says.
        const AcDbHatch* pHatch = AcDbHatch::cast(p);
        const std::wstring cut = pHatch ? ZHostRecordAccess::evaluationCut(*pHatch) : std::wstring();
        if (!cut.empty() && hatchesCut.said()) r.report.damaged.push_back(describe(o) + cut);
    }
    hatchesCut.sayRest(r.report, L"hatches are drawn in part; each is kept as read");
}

// Each insert, plain or of an array, that names no block the drawing has: what it names, if
// anything. It draws nothing, and is saved as it was read. A damaged file may have very many; the
// first are said.
void reportReferencesWithoutBlock(Reading& r)
{
    ManyAlike alike;
    for (const FileObject& o : r.objs) {
        const AcDbObject* p = zhost::objectOf(o.id.asOldId());
        if (!p || p->isErased() || (p->isA() != AcDbBlockReference::desc() && !AcDbMInsertBlock::cast(p)))
            continue;
        const AcDbObjectId block = AcDbBlockReference::cast(p)->blockTableRecord();
        const AcDbObject* pBlock = zhost::objectOf(block.asOldId());
        if (AcDbBlockTableRecord::cast(pBlock) && !pBlock->isErased()) continue;
        if (!alike.said()) continue;
        const std::wstring name = nameKept(p);
        std::wstring what = L"it names no block";
        if (pBlock)
            what = L"it names object " + hexHandle(zhost::handleOf(pBlock)) +
                   L" as its block, which is no block";
        else if (!name.empty())
            what = L"it names block \"" + name + L"\", which the drawing does not have";
        r.report.damaged.push_back(describe(o) + L": " + what + L"; it draws nothing; it is kept as read");
    }
    alike.sayRest(r.report,
                  L"references name no block the drawing has: each draws nothing; it is kept as read");
}

}  // namespace zdrawing

bool ZHostRecordAccess::takeKeptFields(AcDbObject& object)
{
    if (AcDbBlockReference* pRef = AcDbBlockReference::cast(&object); pRef && pRef->mScaleUnread) {
        pRef->mScaleUnread = false;
        for (unsigned axis = 0; axis < 3; ++axis)
            zhost::takeKeptReal(pRef, {L"AcDbBlockReference", L"AcDbMInsertBlock"}, 41 + int(axis),
                                pRef->mScale[axis]);
    } else if (AcDbMText* pText = AcDbMText::cast(&object); pText && pText->mSpacingUnread) {
        pText->mSpacingUnread = false;
        zhost::takeKeptReal(pText, {L"AcDbMText"}, 44, pText->mLineSpacing);
    } else if (AcDbPolyline* pLine = AcDbPolyline::cast(&object); pLine && pLine->mWidthUnread) {
        pLine->mWidthUnread = false;
        zhost::takeKeptReal(pLine, {L"AcDbPolyline"}, 43, pLine->mConstantWidth);
    } else if (AcDbHatch* pHatch = AcDbHatch::cast(&object); pHatch && pHatch->mAsReadUnread) {
        pHatch->takeKeptAsRead();
    } else {
        return false;
    }
    return true;
}
