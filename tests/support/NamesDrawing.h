#pragma once

// A drawing of many names, as dimensions (a block each) and inserted drawings (their layers and
// blocks) bring them: n blocks, each holding a line and inserted once in model space; n layers,
// each with a line on it; or one dictionary of n entries, kept in the named objects dictionary.
// Only the stand-in's headers: the platform suite and the drawing benchmark build it.

#include <cstdio>
#include <string>

#include "host/entities.h"

enum class NamesKind
{
    kBlocks,
    kLayers,
    kEntries
};

inline const char* namesKindName(NamesKind kind)
{
    return kind == NamesKind::kBlocks ? "blocks" : kind == NamesKind::kLayers ? "layers" : "entries";
}

// The names' drawing made in the database (one with the default drawing); false when a part of it
// was refused.
inline bool makeNamesDrawing(AcDbDatabase* pDb, NamesKind kind, int n)
{
    AcDbBlockTable* pBlocks = nullptr;
    if (pDb->getBlockTable(pBlocks, AcDb::kForWrite) != Acad::eOk) return false;
    AcDbBlockTableRecord* pModel = nullptr;
    bool bOk = pBlocks->getAt(ACDB_MODEL_SPACE, pModel, AcDb::kForWrite) == Acad::eOk;
    AcDbLayerTable* pLayers = nullptr;
    bOk = bOk && pDb->getLayerTable(pLayers, AcDb::kForWrite) == Acad::eOk;
    AcDbDictionary* pNames = nullptr;
    if (bOk && kind == NamesKind::kEntries) {
        AcDbDictionary* pNod = nullptr;
        AcDbObjectId namesId;
        pNames = new AcDbDictionary;
        bOk = pDb->getNamedObjectsDictionary(pNod, AcDb::kForWrite) == Acad::eOk;
        if (!bOk || pNod->setAt(L"ZOLT_NAMES", pNames, namesId) != Acad::eOk) {
            delete pNames;
            pNames = nullptr;
            bOk = false;
        }
        if (pNod) pNod->close();
    }
    // An object just added (open for write) closed, or deleted when it was refused.
    auto placed = [](AcDbObject* pObj, Acad::ErrorStatus es) {
        if (es != Acad::eOk) {
            delete pObj;
            return false;
        }
        pObj->close();
        return true;
    };
    auto line = [](double x) { return new AcDbLine(AcGePoint3d(x, 0, 0), AcGePoint3d(x + 1, 1, 0)); };
    for (int i = 0; bOk && i < n; ++i) {
        const std::wstring number = std::to_wstring(i);
        const double x = 2.0 * i;
        AcDbObjectId id;
        if (kind == NamesKind::kBlocks) {
            AcDbBlockTableRecord* pBlock = new AcDbBlockTableRecord;
            pBlock->setName((L"B" + number).c_str());
            if (pBlocks->add(id, pBlock) != Acad::eOk) {
                delete pBlock;
                bOk = false;
                break;
            }
            AcDbLine* pLine = line(x);
            bOk = placed(pLine, pBlock->appendAcDbEntity(pLine));
            pBlock->close();
            AcDbBlockReference* pRef = new AcDbBlockReference(AcGePoint3d(x, 5, 0), id);
            bOk = bOk && placed(pRef, pModel->appendAcDbEntity(pRef));
        } else if (kind == NamesKind::kLayers) {
            AcDbLayerTableRecord* pLayer = new AcDbLayerTableRecord;
            pLayer->setName((L"L" + number).c_str());
            bOk = placed(pLayer, pLayers->add(id, pLayer));
            AcDbLine* pLine = line(x);
            if (bOk && pLine->setLayer(id) == Acad::eOk)
                bOk = placed(pLine, pModel->appendAcDbEntity(pLine));
            else
                bOk = placed(pLine, Acad::eInvalidInput);
        } else {
            AcDbDictionary* pEntry = new AcDbDictionary;
            bOk = placed(pEntry, pNames->setAt((L"K" + number).c_str(), pEntry, id));
        }
    }
    if (pNames) pNames->close();
    if (pLayers) pLayers->close();
    if (pModel) pModel->close();
    pBlocks->close();
    return bOk;
}

// DXF text of a chain of n dictionaries listed deepest first, as a program that writes its objects
// in another order may list owners after what they own: dictionary i (handle 100 + i, from 1) is
// entry "D<i>" of dictionary i - 1, the first of the named objects dictionary (handle A), which
// comes last.
inline std::string ownersLastDrawingText(int n)
{
    auto hex = [](int h) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%X", h);
        return std::string(buf);
    };
    std::string text = "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n0\nSECTION\n2\nOBJECTS\n";
    for (int i = n; i >= 1; --i) {
        text += "0\nDICTIONARY\n5\n" + hex(0x100 + i) + "\n330\n" + (i == 1 ? "A" : hex(0x100 + i - 1)) +
                "\n100\nAcDbDictionary\n";
        if (i < n) text += "3\nD" + std::to_string(i + 1) + "\n350\n" + hex(0x100 + i + 1) + "\n";
    }
    return text + "0\nDICTIONARY\n5\nA\n330\n0\n100\nAcDbDictionary\n3\nD1\n350\n101\n0\nENDSEC\n0\nEOF\n";
}
