// Drawings of many names (blocks, layers, dictionary entries): records found by name through the
// tables' index, and such drawings opened and saved in steps and memory that grow as their names do.
#include <gtest/gtest.h>

#include <malloc.h>

#include <clocale>
#include <cstdio>
#include <cwctype>
#include <string>
#include <vector>

#include "AddressCap.h"
#include "NamesDrawing.h"
#include "host/db.h"
#include "host/dbfile.h"
#include "host/hooks.h"

namespace {

// Whether the names are one but for case, as the host compares them (towupper, in the locale of
// the moment).
bool sameName(const std::wstring& a, const std::wstring& b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::towupper(wint_t(a[i])) != std::towupper(wint_t(b[i]))) return false;
    return true;
}

// The record a look-up should answer, found by walking the table: the first in the table's order
// whose name is the name but for case, an erased one only when asked.
AcDbObjectId walked(AcDbSymbolTable* pTable, const std::wstring& name, bool getErased)
{
    AcDbObjectId found;
    AcDbSymbolTableIterator* pIt = nullptr;
    if (pTable->newIterator(pIt, true, false) != Acad::eOk) return found;
    for (; !pIt->done() && found.isNull(); pIt->step(true, false)) {
        AcDbSymbolTableRecord* pRec = nullptr;
        if (pIt->getRecord(pRec, AcDb::kForRead, true) != Acad::eOk) continue;
        const ACHAR* n = nullptr;
        pRec->getName(n);
        if ((getErased || !pRec->isErased()) && sameName(n, name)) found = pRec->objectId();
        pRec->close();
    }
    delete pIt;
    return found;
}

struct Layers : ::testing::Test
{
    AcDbDatabase db;
    AcDbLayerTable* pLayers = nullptr;
    std::vector<AcDbObjectId> ids;

    void SetUp() override { ASSERT_EQ(Acad::eOk, db.getLayerTable(pLayers, AcDb::kForWrite)); }
    void TearDown() override
    {
        if (pLayers) pLayers->close();
    }
    // A layer added under the name, or named after it is added, as the system does too.
    AcDbObjectId add(const wchar_t* name, bool namedAfter = false)
    {
        AcDbLayerTableRecord* pLayer = new AcDbLayerTableRecord;
        if (!namedAfter) pLayer->setName(name);
        AcDbObjectId id;
        EXPECT_EQ(Acad::eOk, pLayers->add(id, pLayer)) << name;
        if (namedAfter) pLayer->setName(name);
        pLayer->close();
        ids.push_back(id);
        return id;
    }
    void rename(AcDbObjectId id, const wchar_t* name)
    {
        AcDbLayerTableRecord* pLayer = nullptr;
        ASSERT_EQ(Acad::eOk, acdbOpenObject(pLayer, id, AcDb::kForWrite, true));
        pLayer->setName(name);
        pLayer->close();
    }
    void erase(AcDbObjectId id, bool erasing)
    {
        AcDbObject* p = nullptr;
        ASSERT_EQ(Acad::eOk, acdbOpenAcDbObject(p, id, AcDb::kForWrite, true));
        EXPECT_EQ(Acad::eOk, p->erase(erasing));
        p->close();
    }
    // Every look-up answers as a walk of the table does, erased records asked for or not; a
    // record is had while it is live.
    void answersAsTheWalk(const char* szStep)
    {
        const wchar_t* names[] = {L"alpha", L"ALPHA", L"Delta", L"beta",  L"BETA", L"gamma", L"0",
                                  L"слой",  L"СЛОЙ",  L"ärger", L"ÄRGER", L"",     L"Alph",  L"Alphas"};
        for (const wchar_t* name : names)
            for (bool getErased : {false, true}) {
                const AcDbObjectId expected = walked(pLayers, name, getErased);
                AcDbObjectId found;
                EXPECT_EQ(expected.isNull() ? Acad::eKeyNotFound : Acad::eOk,
                          pLayers->getAt(name, found, getErased))
                    << szStep << ": " << testing::PrintToString(std::wstring(name)) << " erased "
                    << getErased;
                EXPECT_EQ(expected, found) << szStep;
            }
        for (AcDbObjectId id : ids) EXPECT_EQ(!id.isErased(), pLayers->has(id)) << szStep;
        EXPECT_FALSE(pLayers->has(db.byLayerLinetype())) << szStep;  // another table's
    }
};

}  // namespace

TEST_F(Layers, LookUpsFollowAddsRenamesAndErasures)
{
    const AcDbObjectId alpha = add(L"Alpha"), beta = add(L"beta"), gamma = add(L"Gamma", true);
    add(L"Слой");
    add(L"Ärger");
    answersAsTheWalk("added");
    AcDbObjectId found;
    EXPECT_EQ(Acad::eOk, pLayers->getAt(L"GAMMA", found));
    EXPECT_EQ(gamma, found);

    // Renamed, a record is found by its new name only.
    rename(alpha, L"Delta");
    answersAsTheWalk("renamed");
    EXPECT_EQ(Acad::eKeyNotFound, pLayers->getAt(L"alpha", found));
    EXPECT_EQ(Acad::eOk, pLayers->getAt(L"DELTA", found));
    EXPECT_EQ(alpha, found);
    rename(alpha, L"DELTA");  // its case only
    answersAsTheWalk("recased");

    // A rename may give a name another record has: the earlier record answers while it is live.
    rename(gamma, L"BETA");
    answersAsTheWalk("named as another");
    EXPECT_EQ(Acad::eOk, pLayers->getAt(L"Beta", found));
    EXPECT_EQ(beta, found);
    erase(beta, true);
    answersAsTheWalk("erased");
    EXPECT_EQ(Acad::eOk, pLayers->getAt(L"Beta", found));
    EXPECT_EQ(gamma, found);
    EXPECT_EQ(Acad::eOk, pLayers->getAt(L"Beta", found, true));
    EXPECT_EQ(beta, found);

    // A name freed by a rename is taken again; a record renamed while erased keeps its new name.
    const AcDbObjectId newAlpha = add(L"alpha");
    answersAsTheWalk("name taken again");
    rename(beta, L"gamma");
    erase(beta, false);
    answersAsTheWalk("unerased");
    EXPECT_EQ(Acad::eOk, pLayers->getAt(L"ALPHA", found));
    EXPECT_EQ(newAlpha, found);
    EXPECT_EQ(Acad::eOk, pLayers->getAt(L"Gamma", found));
    EXPECT_EQ(beta, found);

    // Several records of one name, renamed to it in any order: the first in the table answers.
    rename(ids[4], L"GAMMA");
    rename(alpha, L"gamma");
    rename(ids[3], L"Gamma");
    answersAsTheWalk("four of one name");
    EXPECT_EQ(Acad::eOk, pLayers->getAt(L"GAMMA", found));
    EXPECT_EQ(alpha, found);
    rename(beta, L"Zeta");
    erase(alpha, true);
    answersAsTheWalk("one of four renamed, one erased");
    EXPECT_EQ(Acad::eOk, pLayers->getAt(L"GAMMA", found));
    EXPECT_EQ(ids[3], found);
    rename(ids[4], L"Ärger");
    rename(ids[3], L"Слой");
    erase(alpha, false);
    rename(alpha, L"DELTA");

    // Names compare in the locale of the moment: the C locale folds only ASCII, one of UTF-8 every
    // letter.
    EXPECT_EQ(Acad::eKeyNotFound, pLayers->getAt(L"СЛОЙ", found));
    if (std::setlocale(LC_CTYPE, "C.UTF-8")) {
        answersAsTheWalk("in C.UTF-8");
        EXPECT_EQ(Acad::eOk, pLayers->getAt(L"СЛОЙ", found));
        add(L"Ärger2");
        rename(alpha, L"Öl");
        answersAsTheWalk("changed in C.UTF-8");
        std::setlocale(LC_CTYPE, "C");
        answersAsTheWalk("back in C");
    }
}

TEST_F(Layers, LookUpsByNameTakeStepsOfTheirOwnNotOfTheTable)
{
    // A drawing of many layers looks a layer up for each of its entities.
    const int n = 3000;
    for (int i = 0; i < n; ++i) add((L"L" + std::to_wstring(i)).c_str());
    HostHooks::resetLookupSteps();
    for (int i = 0; i < n; ++i) {
        AcDbObjectId found;
        ASSERT_EQ(Acad::eOk, pLayers->getAt((L"l" + std::to_wstring(i)).c_str(), found));
        EXPECT_EQ(ids[size_t(i)], found);
    }
    // A walk of the table would take some n * n / 2.
    EXPECT_LT(HostHooks::lookupSteps(), 10ull * n);
}

// Drawings of n and of 4n blocks, layers or dictionary entries saved in either form and opened
// again: the steps their searches take per name stay the same.
TEST(ManyNames, DrawingsOfManyNamesOpenAndSaveInStepsPerName)
{
    const int n = 500;
    for (NamesKind kind : {NamesKind::kBlocks, NamesKind::kLayers, NamesKind::kEntries})
        for (ZHostDrawing::Form form : {ZHostDrawing::kDxf, ZHostDrawing::kDwg}) {
            const std::string what =
                std::string(namesKindName(kind)) + (form == ZHostDrawing::kDxf ? " in DXF" : " in DWG");
            double perName[2] = {0, 0};
            for (int k = 0; k < 2; ++k) {
                const int names = k == 0 ? n : 4 * n;
                AcDbDatabase made;
                ASSERT_TRUE(makeNamesDrawing(&made, kind, names)) << what;
                HostHooks::resetLookupSteps();
                std::string bytes, again;
                ASSERT_EQ(Acad::eOk, ZHostDrawing::saveToBytes(&made, form, bytes)) << what;
                AcDbDatabase read(false, true);
                ZHostDrawing::Report report;
                ASSERT_EQ(Acad::eOk, ZHostDrawing::readFromBytes(&read, bytes, &report)) << what;
                EXPECT_TRUE(report.damaged.empty()) << what;
                ASSERT_EQ(Acad::eOk, ZHostDrawing::saveToBytes(&read, form, again)) << what;
                perName[k] = double(HostHooks::lookupSteps()) / names;
                EXPECT_EQ(bytes.size(), again.size()) << what;
            }
            // Steps in proportion to the names give the same figure; a search of the whole table
            // for each name, four times it.
            EXPECT_LT(perName[1], 1.5 * perName[0]) << what << ": " << perName[0] << " then " << perName[1];
        }
}

// A drawing in R12's layout of n and of 4n blocks, each inserted once: R12 has no block records,
// and each block's begin finds the record made for its name. Also with each begin naming an owner
// no record has (a damaged file's): the record made for it takes that handle where no other object
// has it.
TEST(ManyNames, R12BlocksOpenInStepsPerName)
{
    typedef std::vector<std::pair<int, std::string>> Items;
    auto add = [](std::string& text, const Items& items) {
        for (const auto& g : items) text += std::to_string(g.first) + "\n" + g.second + "\n";
    };
    for (bool bOwners : {false, true}) {
        SCOPED_TRACE(bOwners ? "begins naming owners of no record" : "begins naming no owner");
        double perName[2] = {0, 0};
        for (int k = 0; k < 2; ++k) {
            const int names = k == 0 ? 500 : 2000;
            std::string text;
            add(text, {{0, "SECTION"}, {2, "HEADER"}, {9, "$ACADVER"}, {1, "AC1009"}, {0, "ENDSEC"}});
            add(text, {{0, "SECTION"}, {2, "BLOCKS"}});
            for (int i = 0; i < names; ++i) {
                const std::string name = "B" + std::to_string(i);
                add(text, {{0, "BLOCK"}});
                if (bOwners) add(text, {{330, std::to_string(1000 + i)}});
                add(text, {{8, "0"},
                           {2, name},
                           {70, "0"},
                           {10, "0.0"},
                           {20, "0.0"},
                           {30, "0.0"},
                           {3, name},
                           {0, "LINE"},
                           {8, "0"},
                           {10, "0.0"},
                           {20, "0.0"},
                           {30, "0.0"},
                           {11, "1.0"},
                           {21, "1.0"},
                           {31, "0.0"},
                           {0, "ENDBLK"},
                           {8, "0"}});
            }
            add(text, {{0, "ENDSEC"}, {0, "SECTION"}, {2, "ENTITIES"}});
            // Each insert names its block in another case.
            for (int i = 0; i < names; ++i)
                add(text, {{0, "INSERT"},
                           {8, "0"},
                           {2, "b" + std::to_string(i)},
                           {10, std::to_string(2 * i)},
                           {20, "0.0"},
                           {30, "0.0"}});
            add(text, {{0, "ENDSEC"}, {0, "EOF"}});
            AcDbDatabase db(false, true);
            ZHostDrawing::Report report;
            HostHooks::resetLookupSteps();
            ASSERT_EQ(Acad::eOk, ZHostDrawing::readFromBytes(&db, text, &report));
            perName[k] = double(HostHooks::lookupSteps()) / names;
            for (auto& d : report.damaged) ADD_FAILURE() << std::string(d.begin(), d.end());
            const std::vector<AcDbObjectId> model = ZHostDrawing::modelSpace(&db);
            ASSERT_EQ(size_t(names), model.size());
            AcDbBlockReference* pRef = nullptr;
            ASSERT_EQ(Acad::eOk, acdbOpenObject(pRef, model.back(), AcDb::kForRead));
            AcDbBlockTableRecord* pBlock = nullptr;
            ASSERT_EQ(Acad::eOk, acdbOpenObject(pBlock, pRef->blockTableRecord(), AcDb::kForRead));
            const ACHAR* name = nullptr;
            pBlock->getName(name);
            EXPECT_EQ(L"B" + std::to_wstring(names - 1), std::wstring(name));
            // Its block holds the line its begin was followed by.
            int nEntities = 0;
            AcDbBlockTableRecordIterator* pIt = nullptr;
            ASSERT_EQ(Acad::eOk, pBlock->newIterator(pIt));
            for (; !pIt->done(); pIt->step()) ++nEntities;
            delete pIt;
            EXPECT_EQ(1, nEntities);
            pBlock->close();
            pRef->close();
        }
        EXPECT_LT(perName[1], 1.5 * perName[0]) << perName[0] << " then " << perName[1];
    }
}

// A dictionary of many entries as other programs write it, each entry holding an item the stand-in
// does not read (DXF's flag of a hard owner): each entry keeps it in room of its own size.
TEST(ManyNames, EntriesKeepWhatTheyDoNotReadInRoomOfItsSize)
{
    if (kAddressSanitizer) GTEST_SKIP() << "AddressSanitizer keeps the heap in its own allocator";
    const int n = 2000;
    auto hex = [](int h) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%X", h);
        return std::string(buf);
    };
    std::string text =
        "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n0\nSECTION\n2\nOBJECTS\n"
        "0\nDICTIONARY\n5\nA\n330\n0\n100\nAcDbDictionary\n281\n1\n3\nZOLT_NAMES\n350\nB\n"
        "0\nDICTIONARY\n5\nB\n330\nA\n100\nAcDbDictionary\n281\n1\n";
    for (int i = 0; i < n; ++i) text += "3\nK" + std::to_string(i) + "\n350\n" + hex(0x100 + i) + "\n";
    for (int i = 0; i < n; ++i)
        text += "0\nDICTIONARY\n5\n" + hex(0x100 + i) + "\n330\nB\n100\nAcDbDictionary\n281\n1\n";
    text += "0\nENDSEC\n0\nEOF\n";
    malloc_trim(0);
    const struct mallinfo2 before = mallinfo2();
    AcDbDatabase db(false, true);
    ZHostDrawing::Report report;
    ASSERT_EQ(Acad::eOk, ZHostDrawing::readFromBytes(&db, text, &report));
    const struct mallinfo2 after = mallinfo2();
    for (auto& d : report.damaged) ADD_FAILURE() << std::string(d.begin(), d.end());
    const double perEntry =
        (double(after.uordblks + after.hblkhd) - double(before.uordblks + before.hblkhd)) / n;
    // An entry with its object and its names takes under a kilobyte; 4 KB of room for its few
    // kept bytes took five times that.
    EXPECT_LT(perEntry, 2048.0);
    // What is kept goes back as it was read.
    std::string saved;
    ASSERT_EQ(Acad::eOk, ZHostDrawing::saveToBytes(&db, ZHostDrawing::kDxf, saved));
    EXPECT_NE(std::string::npos, saved.find("K1999\n350\n"));
}

// A chain of n and of 4n dictionaries, each an entry of the one before, listed deepest first (a file
// may list owners after what they own): each is placed under its owner, and the steps the read takes
// per dictionary stay the same at both depths.
TEST(ManyNames, OwnersListedAfterWhatTheyOwnArePlacedInStepsPerObject)
{
    double perObject[2] = {0, 0};
    for (int k = 0; k < 2; ++k) {
        const int depth = k == 0 ? 500 : 2000;
        const std::string text = ownersLastDrawingText(depth);
        AcDbDatabase db(false, true);
        ZHostDrawing::Report report;
        HostHooks::resetLookupSteps();
        ASSERT_EQ(Acad::eOk, ZHostDrawing::readFromBytes(&db, text, &report));
        perObject[k] = double(HostHooks::lookupSteps()) / depth;
        for (auto& d : report.damaged) ADD_FAILURE() << std::string(d.begin(), d.end());
        // The chain from the named-object dictionary down, each under the key its owner gave it.
        int reached = 0;
        AcDbObjectId id = db.namedObjectsDictionaryId();
        for (;;) {
            AcDbDictionary* pDict = nullptr;
            ASSERT_EQ(Acad::eOk, acdbOpenObject(pDict, id, AcDb::kForRead)) << reached;
            AcDbObjectId next;
            const bool more = pDict->getAt((L"D" + std::to_wstring(reached + 1)).c_str(), next) == Acad::eOk;
            pDict->close();
            if (!more) break;
            id = next;
            ++reached;
        }
        EXPECT_EQ(depth, reached);
    }
    // Placing in passes over every object waiting took steps in proportion to the depth for each.
    EXPECT_LT(perObject[1], 1.5 * perObject[0]) << perObject[0] << " then " << perObject[1];
}
