// What a record of the host's containers holds in a drawing file: symbol-table records, tables,
// dictionaries, and the records proxies keep as they were read.
#include <algorithm>
#include <cmath>
#include <set>
#include <unordered_set>

#include "DrawingFileInternal.h"

namespace zdrawing {

namespace {

// Whether the record may not take the name: another record of the table has it, or the record
// stands beside its table rather than in it (placed without a name, as a damaged chunk gives it), where
// the name would not be found and a record made for it would stand beside it. A damaged file's record
// naming itself keeps the name it was placed under, or the table would hold two records of one name.
bool nameTakenInTable(AcDbSymbolTableRecord* pRec, const std::wstring& name)
{
    AcDbObject* pOwner = nullptr;
    if (acdbOpenAcDbObject(pOwner, pRec->ownerId(), AcDb::kForRead) != Acad::eOk) return false;
    AcDbObjectId other;
    AcDbSymbolTable* pTable = AcDbSymbolTable::cast(pOwner);
    const bool taken =
        pTable && (!pTable->has(pRec->objectId()) ||
                   (pTable->getAt(name.c_str(), other) == Acad::eOk && other != pRec->objectId()));
    pOwner->close();
    return taken;
}

// A linetype of the binary form filed before its pattern's head was: what a DXF file gave of it
// stayed among the items the record keeps (in its class's section, or in the one section of a
// record without markers). Those items become its fields, taken out of what it keeps, so that a
// save writes each group once.
bool takePatternHead(AcDbLinetypeTableRecord* pLinetype, KeptSections& sections)
{
    for (size_t i = 0; i < sections.size(); ++i) {
        HostDxfFiler in, head, rest;
        if (!in.setText(sections[i].second)) continue;
        const bool whole = sections[i].first.empty() && (in.itemCount() == 0 || in.item(0).code != 100);
        if (sections[i].first != L"AcDbLinetypeTableRecord" && !whole) continue;
        std::set<int> taken;
        for (size_t k = 0; k < in.itemCount(); ++k) {
            const int code = in.item(k).code;
            const bool field = code == 70 || code == 3 || code == 72 || code == 73 || code == 40;
            (field && taken.insert(code).second ? head : rest).appendItem(code, in.item(k).value);
        }
        if (taken.empty()) return true;
        const bool ok = zhost::dxfIn(&head, [pLinetype](ZHostFields& fl) {
                            return fl.subclass(L"AcDbLinetypeTableRecord") &&
                                   ZHostRecordAccess::linetypeFields(*pLinetype, fl);
                        }) == Acad::eOk;
        sections[i].second = rest.takeText();
        // A section left empty stands only beside sections passed over, to keep their place.
        const bool passed =
            !whole && std::any_of(sections.begin(), sections.end(),
                                  [](const KeptSections::value_type& s) { return s.first.empty(); });
        if (sections[i].second.empty() && !passed) sections.erase(sections.begin() + long(i));
        return ok;
    }
    return true;
}

// A layer of the binary form filed before its true colour was: a DXF file's 420 stayed among the
// items the record keeps (in its class's section, or in the one section of a record without
// markers). The first becomes the layer's, taken out of what it keeps, so that a save writes it
// once; -1 where there is none.
Adesk::Int32 takeKeptTrueColor(KeptSections& sections)
{
    for (auto& section : sections) {
        HostDxfFiler in, rest;
        if (!in.setText(section.second)) continue;
        const bool whole = section.first.empty() && (in.itemCount() == 0 || in.item(0).code != 100);
        if (section.first != L"AcDbLayerTableRecord" && !whole) continue;
        long long rgb = -1;
        for (size_t k = 0; k < in.itemCount(); ++k)
            if (rgb < 0 && in.item(k).code == 420 && zhost::dxfInteger(420, in.item(k).value, rgb))
                rgb &= 0xFFFFFF;
            else
                rest.appendItem(in.itemCode(k), in.item(k).value);
        if (rgb < 0) continue;
        section.second = rest.takeText();
        return Adesk::Int32(rgb);
    }
    return -1;
}

}  // namespace

// The fields the stand-in keeps for symbol-table records (the record classes
// file nothing of their own), in one description for both forms. Each record
// has its class's section after the common one, as DXF gives it; what else a
// file's record holds (a text style's font, a dimension style's other values)
// is kept with the record. pFileSections, reading the binary form, are the
// sections the record's chunk kept. nameInCommon, reading DXF: the record's
// name stands in its common section (recordNameAt).
bool recordFields(AcDbObject* pObj, ZHostFields& f, AcDbDatabase* pDb, KeptSections* pFileSections,
                  bool nameInCommon)
{
    AcDbSymbolTableRecord* pRec = AcDbSymbolTableRecord::cast(pObj);
    if (!pRec) return true;
    std::wstring name;
    if (!f.reading()) name = ZHostRecordAccess::name(pObj->objectId().asOldId());
    // The stand-in's older files name a record in the common section (and give a block its base point).
    if (!f.subclass(L"AcDbSymbolTableRecord")) return false;
    const bool older = f.dxf() && f.reading() && nameInCommon;
    if ((older && !f.string(2, name)) || !f.subclass(pObj->isA()->name()) || (!older && !f.string(2, name)))
        return false;
    if (f.reading() && !name.empty() && !nameTakenInTable(pRec, name)) pRec->setName(name.c_str());
    if (AcDbLayerTableRecord* pLayer = AcDbLayerTableRecord::cast(pObj)) {
        const AcCmColor shown = pLayer->color();
        Adesk::UInt16& besideRgb = ZHostRecordAccess::indexBesideRgb(*pLayer);
        Adesk::Int16 color = Adesk::Int16(shown.isByColor() ? besideRgb : shown.colorIndex()), flags = 0;
        Adesk::Int32 rgb = shown.isByColor()
                               ? Adesk::Int32((Adesk::UInt32(shown.red()) << 16) |
                                              (Adesk::UInt32(shown.green()) << 8) | shown.blue())
                               : -1;
        Adesk::Int16 weight = Adesk::Int16(pLayer->lineWeight());
        flags = Adesk::Int16((pLayer->isFrozen() ? 1 : 0) | (pLayer->isLocked() ? 4 : 0));
        std::wstring linetype;
        if (!f.reading())
            linetype = zhost::nameAsRead(pObj, &ZHostKept::linetypeName, pLayer->linetypeObjectId());
        // A layer that is off has a negative colour, as DXF has it.
        if (!f.reading() && pLayer->isOff()) color = Adesk::Int16(-color);
        if (f.dxf() && !f.reading() && linetype.empty()) linetype = L"Continuous";
        if (!(f.int16(70, flags) && f.int16(62, color) && f.string(6, linetype) && f.int16(370, weight)))
            return false;
        // A true colour beside the index: DXF gives it where the layer has one; the binary form holds
        // it always, -1 for none, but for a record filed before it was, which kept its file's.
        if (f.reading()) rgb = -1;
        if (f.dxf() ? (f.reading() ? f.present(420) : rgb >= 0) : (!f.reading() || f.more())) {
            if (!f.int32(420, rgb)) return false;
            if (f.dxf() && f.reading()) rgb &= 0xFFFFFF;
        } else if (pFileSections) {
            rgb = takeKeptTrueColor(*pFileSections);
        }
        if (f.reading()) {
            AcCmColor c;
            const Adesk::UInt16 index = Adesk::UInt16(color < 0 ? -color : color);
            c.setColorIndex(index);
            if (rgb >= 0) {
                besideRgb = index;
                c.setRGB(Adesk::UInt8(rgb >> 16), Adesk::UInt8(rgb >> 8), Adesk::UInt8(rgb));
            }
            pLayer->setColor(c);
            pLayer->setIsOff(color < 0);
            pLayer->setIsFrozen((flags & 1) != 0);
            pLayer->setIsLocked((flags & 4) != 0);
            pLayer->setLineWeight(zhost::lineWeightOf(weight, pDb));
            // A linetype the file names but does not hold is made, as other programs do.
            const AcDbObjectId lt = zhost::recordNamed(pDb, false, linetype);
            if (!lt.isNull()) pLayer->setLinetypeObjectId(lt);
            zhost::keepSpelling(pObj, &ZHostKept::linetypeName, linetype, lt);
        }
    } else if (AcDbLinetypeTableRecord* pLinetype = AcDbLinetypeTableRecord::cast(pObj)) {
        if (f.reading() && !f.dxf() && !f.more())
            return !pFileSections || takePatternHead(pLinetype, *pFileSections);
        if (!ZHostRecordAccess::linetypeFields(*pLinetype, f)) return false;
    } else if (AcDbDimStyleTableRecord* pStyle = AcDbDimStyleTableRecord::cast(pObj)) {
        // The sizes a dimension is drawn with; a record filed before they were kept has none and
        // keeps a new style's. A size out of range keeps it too.
        double arrow = pStyle->dimasz(), text = pStyle->dimtxt();
        if (f.reading() && !f.dxf() && !f.more()) return true;
        if (!(f.real(41, arrow) && f.real(140, text))) return false;
        if (f.reading()) {
            pStyle->setDimasz(arrow);
            pStyle->setDimtxt(text);
        }
    } else if (AcDbBlockTableRecord* pBlock = AcDbBlockTableRecord::cast(pObj)) {
        // DXF gives a block's base point to its begin entity; the stand-in's older files gave it here.
        AcGePoint3d origin = pBlock->origin();
        Adesk::Int16 units = Adesk::Int16(pBlock->blockInsertUnits());
        const bool withOrigin = !f.dxf() || older;
        if (!((!withOrigin || f.finitePoint(10, origin)) && f.int16(70, units))) return false;
        if (f.reading()) {
            if (withOrigin) pBlock->setOrigin(origin);
            if (units >= 0 && units <= 24) pBlock->setBlockInsertUnits(AcDb::UnitsValue(units));
        }
    }
    return true;
}

namespace {

int liveRecords(AcDbObject* pTable, const std::vector<AcDbObject*>& all)
{
    int n = 0;
    for (AcDbObject* p : all) n += p->ownerId() == pTable->objectId() && !p->isErased() ? 1 : 0;
    return n;
}

}  // namespace

// A table's head: its count of records (as written; a file's is passed over, whatever whole number
// it is: other programs write the number of records the table holds, past what 16 bits hold).
bool tableFields(AcDbObject* pTable, ZHostFields& f, AcDbDatabase* pDb)
{
    Adesk::Int16 count = 0;
    if (!f.reading() && pDb)
        count = Adesk::Int16(std::min(liveRecords(pTable, zhost::databaseObjects(pDb)), 32767));
    return f.subclass(L"AcDbSymbolTable") && (f.passCount(70) || f.int16(70, count));
}

// A dictionary's entries; read, they were already taken when the drawing was placed.
bool dictionaryFields(AcDbDictionary* pDict, ZHostFields& f)
{
    if (!f.subclass(L"AcDbDictionary")) return false;
    std::wstring key;
    AcDbObjectId id;
    if (f.reading()) {
        while (f.present(3)) {
            f.string(3, key);
            if (f.present(350))
                f.id(350, id);
            else if (f.present(360))
                f.id(360, id);
        }
        return true;
    }
    std::unique_ptr<AcDbDictionaryIterator> it(pDict->newIterator());
    for (; !it->done(); it->next()) {
        key = it->name();
        id = it->objectId();
        if (!f.string(3, key) || !f.id(350, id)) return false;
    }
    return true;
}

void dropEntries(HostDxfFiler& f)
{
    const size_t n = f.itemCount();
    size_t first = 0;
    while (first + 1 < n && !isEntry(f.itemCode(first), f.itemCode(first + 1))) ++first;
    if (first + 1 >= n) return;
    HostDxfFiler rest;
    for (size_t k = 0; k < n; ++k) {
        if (k + 1 < n && isEntry(f.itemCode(k), f.itemCode(k + 1)))
            ++k;
        else
            rest.appendItem(f.itemCode(k), f.item(k).value);
    }
    f.setText(rest.takeText());
}

// The binary form: each object a dictionary owns gives its first key in its own chunk (liveObjects);
// the dictionary's record gives its other entries, each a key and a soft pointer, to its end: the
// other keys of those objects, and the entries naming objects held elsewhere.
Acad::ErrorStatus otherEntriesOut(AcDbDictionary* pDict, HostDwgFiler& f)
{
    std::unordered_set<Adesk::Int64> named;
    std::unique_ptr<AcDbDictionaryIterator> it(pDict->newIterator());
    for (; !it->done(); it->next()) {
        const AcDbObjectId id = it->objectId();
        const AcDbObject* pEntry = zhost::objectOf(id.asOldId());
        if (named.insert(id.asOldId()).second && pEntry && pEntry->ownerId() == pDict->objectId()) continue;
        Acad::ErrorStatus es = f.writeString(it->name());
        if (es == Acad::eOk) es = f.writeSoftPointerId(AcDbSoftPointerId(id));
        if (es != Acad::eOk) return es;
    }
    return Acad::eOk;
}

bool otherEntriesIn(HostDwgFiler& f, std::vector<std::pair<std::wstring, Adesk::Int64>>* pOut)
{
    while (!f.atEnd()) {
        bool ok = true;
        std::wstring key = getString(f, ok);
        AcDbSoftPointerId id;
        if (!ok || f.readSoftPointerId(&id) != Acad::eOk) return false;
        if (pOut) pOut->emplace_back(std::move(key), id.asOldId());
    }
    return true;
}

bool isContainer(AcDbObject* p)
{
    return AcDbSymbolTable::cast(p) || AcDbDictionary::cast(p);
}

bool proxyRecord(AcDbObject* p, ProxyRecord& out)
{
    if (AcDbProxyObject* po = AcDbProxyObject::cast(p)) {
        out = ProxyRecord{po->form, po->keptAs,
                          po->form == ZHostDrawing::kDwg ? &po->dwgRecord : &po->dxfRecord, false};
        return true;
    }
    if (AcDbProxyEntity* pe = AcDbProxyEntity::cast(p)) {
        out = ProxyRecord{pe->form, pe->keptAs,
                          pe->form == ZHostDrawing::kDwg ? &pe->dwgRecord : &pe->dxfRecord, true};
        return true;
    }
    return false;
}

ProxyRecordRef proxyRecordOf(AcDbObject* p)
{
    if (AcDbProxyObject* po = AcDbProxyObject::cast(p)) return ProxyRecordRef{&po->dwgRecord, &po->dxfRecord};
    if (AcDbProxyEntity* pe = AcDbProxyEntity::cast(p)) return ProxyRecordRef{&pe->dwgRecord, &pe->dxfRecord};
    return ProxyRecordRef();
}

// The record of an object: the host's fields, or the stand-in's for containers.
Acad::ErrorStatus dwgOutRecord(AcDbObject* p, HostDwgFiler& f)
{
    ProxyRecord kept;
    if (proxyRecord(p, kept)) {
        if (kept.form != ZHostDrawing::kDwg || kept.keptAs == ZHostKeptAs::kDamagedChunk)
            return Acad::eNotApplicable;
        // The record as it was read, value for value.
        std::vector<unsigned char> data = f.takeData();
        data.insert(data.end(), kept.pRecord->begin(), kept.pRecord->end());
        f.setData(std::move(data));
        return Acad::eOk;
    }
    if (AcDbSymbolTableRecord::cast(p))
        return zhost::dwgOut(&f, [p](ZHostFields& fl) { return recordFields(p, fl, nullptr); });
    if (AcDbDictionary* pDict = AcDbDictionary::cast(p)) return otherEntriesOut(pDict, f);
    if (isContainer(p)) return Acad::eOk;
    return p->dwgOutFields(&f);
}

Acad::ErrorStatus dxfOutRecord(AcDbObject* p, HostDxfFiler& f)
{
    ProxyRecord kept;
    if (proxyRecord(p, kept)) {
        // A record the binary form holds has no DXF text: such a drawing saves in that form only.
        if (kept.form != ZHostDrawing::kDxf) return Acad::eNotApplicable;
        return f.appendText(*kept.pRecord) ? Acad::eOk : Acad::eInvalidInput;
    }
    AcDbDatabase* pDb = p->database();
    Acad::ErrorStatus es;
    if (AcDbSymbolTableRecord::cast(p))
        es = zhost::dxfOut(
            &f, [p](ZHostFields& fl) { return recordFields(p, fl, nullptr); }, p);
    else if (AcDbDictionary* pDict = AcDbDictionary::cast(p))
        es = zhost::dxfOut(
            &f, [pDict](ZHostFields& fl) { return dictionaryFields(pDict, fl); }, p);
    else if (AcDbSymbolTable::cast(p))
        es = zhost::dxfOut(
            &f, [p, pDb](ZHostFields& fl) { return tableFields(p, fl, pDb); }, p);
    else
        es = p->dxfOutFields(&f);
    const ZHostKept* pKept = zhost::keptOf(p);
    if (es == Acad::eOk && pKept && !pKept->tail.empty() && !f.appendText(pKept->tail))
        es = Acad::eInvalidInput;
    return es;
}

}  // namespace zdrawing

// The dashes a file gave a linetype's pattern (49: a dash, a gap where negative, a dot where 0) stay
// among the items its record keeps, which a save writes back as they stood; the pictures read them
// from there. A pattern past any a CAD program makes, or with a length that is no finite number, is
// none.
std::vector<double> zhost::linetypeDashes(AcDbObjectId linetype)
{
    const size_t kMostDashes = 64;  // CAD programs give at most 12
    std::vector<double> dashes;
    const ZHostKept* pKept = keptOf(AcDbLinetypeTableRecord::cast(objectOf(linetype.asOldId())));
    if (!pKept) return dashes;
    for (const auto& section : pKept->sections) {
        HostDxfFiler in;
        if (!in.setText(section.second)) continue;
        // The record's own section, or the whole record kept by the binary form without markers.
        const bool whole = section.first.empty() && (in.itemCount() == 0 || in.item(0).code != 100);
        if (section.first != L"AcDbLinetypeTableRecord" && !whole) continue;
        for (size_t k = 0; k < in.itemCount(); ++k) {
            if (in.item(k).code != 49) continue;
            double length = 0.0;
            if (dashes.size() == kMostDashes || !dxfReal(in.item(k).value, length) || !std::isfinite(length))
                return std::vector<double>();
            dashes.push_back(length);
        }
    }
    return dashes;
}

// The drawing's linetype scale ($LTSCALE) stays among the header's variables kept as they were read.
double zhost::drawingLinetypeScale(AcDbDatabase* pDb)
{
    HostDxfFiler header;
    if (!pDb || !header.setText(drawingState(pDb).headerVars)) return 1.0;
    for (size_t k = 0; k + 1 < header.itemCount(); ++k) {
        if (header.item(k).code != 9 || header.item(k).value != "$LTSCALE") continue;
        double scale = 0.0;
        const bool read = header.item(k + 1).code == 40 && dxfReal(header.item(k + 1).value, scale);
        return read && scale > 0.0 && std::isfinite(scale) ? scale : 1.0;
    }
    return 1.0;
}
