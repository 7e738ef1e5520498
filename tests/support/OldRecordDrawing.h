#pragma once

// A drawing of earlier releases made from one the system saves: the fields of each record of one
// DXF class are replaced, in order, by hand-built old records of that class (their host part,
// base record, marker, version and body, as OldFittingRecords and OldTagRecords write them). Each
// record's head (its handle and owner) stays. Used to write the drawings kept beside the host
// program's tests.
//
//   std::string old;
//   ASSERT_TRUE(ReplaceRecords(savedText, "VREX_TAG", {v3, v13}, old));
//   ASSERT_TRUE(WriteOldDrawing(&db, "VREX_TAG", {v3, v13}, szPath));

#include <fstream>
#include <string>
#include <vector>

#include "host/dbfile.h"
#include "host/filer.h"

// False when the drawing does not hold exactly as many records of the class as are given.
inline bool ReplaceRecords(const std::string& text, const char* szDxfName,
                           const std::vector<std::string>& aRecords, std::string& out)
{
    HostDxfFiler current;
    if (!current.setText(text)) return false;
    HostDxfFiler old;
    size_t nRecord = 0;
    for (size_t k = 0; k < current.itemCount();) {
        const HostDxfFiler::Item item = current.item(k);
        old.appendItem(item.code, item.value);
        ++k;
        if (item.code != 0 || item.value != szDxfName) continue;
        for (int nHead = 0; nHead < 2 && k < current.itemCount(); ++nHead, ++k)
            old.appendItem(current.item(k).code, current.item(k).value);
        while (k < current.itemCount() && current.item(k).code != 0) ++k;
        if (nRecord >= aRecords.size() || !old.appendText(aRecords[nRecord++])) return false;
    }
    if (nRecord != aRecords.size()) return false;
    out = old.text();
    return true;
}

// The drawing saved as DXF, its records of the class replaced, written to the path; false when
// any step fails.
inline bool WriteOldDrawing(AcDbDatabase* pDb, const char* szDxfName,
                            const std::vector<std::string>& aRecords, const char* szPath)
{
    std::string text;
    std::string oldText;
    if (ZHostDrawing::saveToBytes(pDb, ZHostDrawing::kDxf, text) != Acad::eOk ||
        !ReplaceRecords(text, szDxfName, aRecords, oldText))
        return false;
    std::ofstream out(szPath, std::ios::binary);
    out << oldText;
    return out.good();
}
