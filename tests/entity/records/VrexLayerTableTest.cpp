// Layer tables: opening and creating them in the document dictionary, their records of every
// version, pushing and popping traits, and the services of host layers.

#include <climits>
#include <functional>
#include <memory>

#include "EntityFixture.h"
#include "GeomColor.h"
#include "GeomEntity.h"
#include "GeomLayerSet.h"
#include "GeomSetting.h"
#include "VrexDocLock.h"
#include "VrexEntity.h"
#include "VrexFiler.h"
#include "VrexLayerTable.h"
#include "afx.h"
#include "host/filer.h"
#include "host/gi.h"

namespace {

// The order counts as well as the content: the tests compare these kinds with a table's records
// index by index, and the list isn't sorted (26 stands before 25, 50 before 49). A kind added here
// must also raise the literal 14 in the loops and length checks.
const int kRequiredDuct[] = {9, 10, 11, 19, 26, 25, 29, 30, 31, 20, 39, 46, 50, 49};

class VrexLayerTableTest : public CEntityFixture
{
protected:
    // The guard is bound to the process-wide settings, which TablesAreCreatedForWriteOnly changes
    // by appending a record to m_aDuctLayer. Left there, that record would give a duct table
    // created by a later test 15 records instead of 14.
    VrexLayerTableTest() : m_settings(*CGeomSetting::GetSetting()) {}

    // A linetype record added to the drawing.
    AcDbObjectId addLinetype(const wchar_t* szName)
    {
        AcDbLinetypeTable* pTable = nullptr;
        m_pDb->getLinetypeTable(pTable, AcDb::kForWrite);
        AcDbLinetypeTableRecord* pRecord = new AcDbLinetypeTableRecord();
        pRecord->setName(szName);
        AcDbObjectId id;
        pTable->add(id, pRecord);
        pRecord->close();
        pTable->close();
        return id;
    }

    // The drawing's layer "0".
    AcDbObjectId layerZero()
    {
        AcDbLayerTable* pLayers = nullptr;
        m_pDb->getLayerTable(pLayers, AcDb::kForRead);
        AcDbObjectId id;
        pLayers->getAt(L"0", id);
        pLayers->close();
        return id;
    }

    StateGuard<CGeomSetting> m_settings;
};

// Runs fill on a filer over dwg, then rewinds, so that a second CVrexFiler made on the same dwg
// reads from the first value written. The reader must ask for the values in the order and types in
// which fill set them.
void Write(HostDwgFiler& dwg, const std::function<void(CVrexFiler&)>& fill)
{
    CVrexFiler f(&dwg);
    fill(f);
    dwg.rewind();
}

// The length is asserted first because the loop indexes 14 records. A failed ASSERT in a helper
// leaves only the helper, so the calling test goes on.
void ExpectRequiredDuct(const CGeomLayerSet& set)
{
    ASSERT_EQ(14, set.m_aRecord.length());
    for (int i = 0; i < 14; ++i) EXPECT_EQ(kRequiredDuct[i], set.m_aRecord[i].m_nType) << i;
}

}  // namespace

TEST_F(VrexLayerTableTest, TablesAreCreatedForWriteOnly)
{
    // Opening for read never creates: the drawing has no duct table yet, so the answer is null.
    EXPECT_EQ(nullptr, CVrexLayerTable::openLayerTable(kObjectDuct, AcDb::kForRead, m_pDb));
    // Drawing without a table of its own: the fallback, kept for the process.
    CVrexLayerTable* pFallback = CVrexLayerTable::openLayerForDraw(kObjectDuct, m_pDb);
    ASSERT_NE(nullptr, pFallback);
    EXPECT_EQ(CVrexLayerTable::g_pLayerDuct, pFallback);
    // Walls have no fallback table, so a caller drawing one must be ready for null.
    EXPECT_EQ(nullptr, CVrexLayerTable::openLayerForDraw(kObjectWall, m_pDb));

    // A default record of another kind follows the 14 required ones.
    CGeomSetting::GetSetting()->m_aDuctLayer.append(
        CGeomLayerParam(77, 1, 3, VrexDb::kLnWtByLayer, L"", 1.0));
    // The null database stands for the current drawing: the table made here is the one that
    // openLayerForDraw finds in m_pDb further down.
    CVrexLayerTable* pTable = CVrexLayerTable::openLayerTable(kObjectDuct, AcDb::kForWrite, nullptr);
    ASSERT_NE(nullptr, pTable);
    // The document lock is needed only while the table is opened or created; it's already released
    // although the table is still open for write.
    EXPECT_EQ(0, HostHooks::docLocksHeld());
    EXPECT_EQ(kObjectDuct, pTable->getTableType());
    const CGeomLayerSet* pSet = pTable->getGeometry();
    ASSERT_EQ(15, pSet->m_aRecord.length());
    for (int i = 0; i < 14; ++i) EXPECT_EQ(kRequiredDuct[i], pSet->m_aRecord[i].m_nType);
    EXPECT_EQ(77, pSet->m_aRecord[14].m_nType);
    pTable->close();

    // Now that the drawing has its own duct table, that one is opened instead of the fallback, and
    // it has to be given back through closeLayerForDraw.
    CVrexLayerTable* pRead = CVrexLayerTable::openLayerForDraw(kObjectDuct, m_pDb);
    ASSERT_NE(nullptr, pRead);
    EXPECT_NE(CVrexLayerTable::g_pLayerDuct, pRead);
    CVrexLayerTable::closeLayerForDraw(pRead);

    // A refused lock opens nothing for write.
    HostHooks::setDocLockRefused(true);
    // The pipe table doesn't exist yet, so this call would have to create it. The check is an
    // EXPECT so that the hook is switched off again even if it fails; the same call then succeeds,
    // which shows that the refusal alone stopped it.
    EXPECT_EQ(nullptr, CVrexLayerTable::openLayerTable(kObjectPipe, AcDb::kForWrite, m_pDb));
    HostHooks::setDocLockRefused(false);
    CVrexLayerTable* pPipe = CVrexLayerTable::openLayerTable(kObjectPipe, AcDb::kForWrite, m_pDb);
    ASSERT_NE(nullptr, pPipe);
    EXPECT_EQ(1, pPipe->getGeometry()->m_aRecord.length());
    pPipe->close();
}

TEST_F(VrexLayerTableTest, DrawingGuardClosesTheDrawingsTableOnly)
{
    {
        // Without a table of its own the drawing draws with the fallback, which stays open.
        CVrexLayerTable::CTableForDraw table(kObjectPipe, m_pDb);
        EXPECT_EQ(CVrexLayerTable::g_pLayerPipe, table.get());
        ASSERT_NE(nullptr, table.records());
    }
    EXPECT_NE(nullptr, CVrexLayerTable::g_pLayerPipe);
    // The guard also accepts a kind with neither table nor fallback: records() answers null, and
    // the temporary's destructor has nothing to close.
    EXPECT_EQ(nullptr, CVrexLayerTable::CTableForDraw(kObjectWall, m_pDb).records());

    CVrexLayerTable* pTable = CVrexLayerTable::openLayerTable(kObjectPipe, AcDb::kForWrite, m_pDb);
    ASSERT_NE(nullptr, pTable);
    pTable->close();
    {
        CVrexLayerTable::CTableForDraw table(kObjectPipe, m_pDb);
        // The pointer from the earlier open is still good for comparison after close(), since the
        // database keeps the object in memory. The guard opens that same object.
        ASSERT_EQ(pTable, table.get());
        EXPECT_TRUE(pTable->isReadEnabled());
        EXPECT_EQ(kObjectPipe, pTable->getTableType());
    }
    // The guard's destructor has closed the table, so read access is gone once the scope ends.
    EXPECT_FALSE(pTable->isReadEnabled());
}

TEST_F(VrexLayerTableTest, RecordVersions)
{
    const AcDbObjectId dashed = addLinetype(L"DASHED");
    // Version 3 round trip through DXF.
    CVrexLayerTable table;
    // The type comes first because it gives the table its required records; GetRecord(25) on the
    // next line is dereferenced unchecked.
    table.setTableType(kObjectDuct);
    table.setGeometry()->GetRecord(_OBJECTTYPE(25))->m_nColor = 42;
    HostDxfFiler dxf;
    ASSERT_EQ(Acad::eOk, table.dxfOutFields(&dxf));
    dxf.rewind();
    CVrexLayerTable back;
    // back is given no type beforehand, so its 14 duct kinds and the colour 42 must both come from
    // the stream.
    ASSERT_EQ(Acad::eOk, back.dxfInFields(&dxf));
    ExpectRequiredDuct(*back.getGeometry());
    EXPECT_EQ(42, back.getGeometry()->GetRecord(_OBJECTTYPE(25))->m_nColor);

    // Version 0: old items of every kind; always a duct table with the 14 required kinds.
    HostDwgFiler v0;
    // After the version byte comes the number of items, 5, and then the items, each led by its own
    // version: 0, 1, 3, 4 and 5. Later item versions carry more: version 0 ends at the colour, 1
    // adds a lineweight and a linetype id, 3 a linetype name and a scale.
    Write(v0, [&](CVrexFiler& f) {
        f.set(char(0));
        f.set(int(5));
        f.set(char(0));
        f.set(short(9));
        f.set(char(0));
        f.set(int(1));
        f.set(char(1));
        f.set(short(10));
        f.set(char(1));
        f.set(int(2));
        f.set(int(13));
        f.set(dashed);
        f.set(char(3));
        f.set(short(11));
        f.set(char(1));
        f.set(int(3));
        f.set(int(18));
        f.set(CString(L"HIDDEN"));
        f.set(AcDbObjectId());
        f.set(2.5);
        f.set(char(4));
        f.set(short(0x113));
        f.set(char(1));
        f.set(int(4));
        f.set(int(20));
        f.set(CString(L"X"));
        f.set(0.5);
        CGeomLayerInfo info(1, 5, VrexDb::LineWeight(30), L"CENTER", 3.0);
        f.set(char(5));
        info.Save(&f);
        // In an item of version 5 the kind follows the layer info, whereas the older items have it
        // in front.
        f.set(char(26));
    });
    CVrexLayerTable old;
    CVrexFiler in(&v0);
    ASSERT_EQ(1, old.Open(&in));
    const CGeomLayerSet* pSet = old.getGeometry();
    EXPECT_EQ(kObjectDuct, pSet->m_nType);
    // Only five kinds were in the stream (9, 10, 11, 19 and 26); the other nine required ones are
    // filled in, in the required order.
    ExpectRequiredDuct(*pSet);
    const CGeomLayerParam* p9 = pSet->GetRecord(_OBJECTTYPE(9));
    EXPECT_EQ(0, p9->m_bVisible);
    EXPECT_EQ(1, p9->m_nColor);
    // An item of version 0 stores no lineweight, linetype or scale, so these are the defaults.
    EXPECT_EQ(VrexDb::kLnWtByLayer, p9->m_nLineWeight);
    EXPECT_TRUE(p9->m_strLineType.IsEmpty());
    EXPECT_EQ(1.0, p9->m_fLineTypeScale);
    // The item held only an object id, which is turned into the name of the linetype record added
    // at the start of the test.
    EXPECT_EQ(CString(L"DASHED"), pSet->GetRecord(_OBJECTTYPE(10))->m_strLineType);
    EXPECT_EQ(CString(L"HIDDEN"), pSet->GetRecord(_OBJECTTYPE(11))->m_strLineType);
    EXPECT_EQ(2.5, pSet->GetRecord(_OBJECTTYPE(11))->m_fLineTypeScale);
    EXPECT_EQ(0.5, pSet->GetRecord(_OBJECTTYPE(19))->m_fLineTypeScale);  // the low byte of 0x113
    EXPECT_EQ(CString(L"CENTER"), pSet->GetRecord(_OBJECTTYPE(26))->m_strLineType);

    // Unknown item kinds and versions fail.
    HostDwgFiler bad;
    Write(bad, [](CVrexFiler& f) {
        f.set(char(1));
        f.set(char(36));
        f.set(int(1));
        // Item version 6 is beyond those read above, so Open answers 0 for the whole table and not
        // just for the item.
        f.set(char(6));
    });
    CVrexFiler inBad(&bad);
    EXPECT_EQ(0, old.Open(&inBad));
    HostDwgFiler v4;
    Write(v4, [](CVrexFiler& f) { f.set(char(4)); });
    CVrexFiler in4(&v4);
    EXPECT_EQ(0, old.Open(&in4));

    // Version 2: records of their own; a pipe table keeps its one required kind.
    HostDwgFiler v2;
    Write(v2, [](CVrexFiler& f) {
        f.set(char(2));
        f.set(char(36));
        f.set(int(2));
        // Kind 12 isn't required of this table and is dropped on reading; kind 11 is kept with its
        // stored colour 8.
        CGeomLayerParam(12, 1, 7, VrexDb::kLnWtByLayer, L"", 1.0).Save(&f);
        CGeomLayerParam(11, 0, 8, VrexDb::kLnWtByLayer, L"", 1.0).Save(&f);
    });
    CVrexFiler in2(&v2);
    ASSERT_EQ(1, old.Open(&in2));
    // old still held 14 duct records from the version 0 stream, so a successful Open replaces the
    // records instead of adding to them.
    ASSERT_EQ(1, old.getGeometry()->m_aRecord.length());
    EXPECT_EQ(8, old.getGeometry()->m_aRecord[0].m_nColor);
}

TEST_F(VrexLayerTableTest, PushAndPopTraits)
{
    // The mixed case is deliberate: the push below asks for DASHED and must still find this
    // record.
    const AcDbObjectId dashed = addLinetype(L"Dashed");
    const AcDbObjectId layer0 = layerZero();

    HostWorldDraw draw;
    AcGiSubEntityTraits& traits = draw.subEntityTraits();
    CVrexLayerTable table;
    // Traits without a layer push nothing.
    EXPECT_EQ(0, table.PushLayerTrait(CGeomLayerInfo(1, 3, VrexDb::LineWeight(50), L"", 2.0), traits));
    // The refused push saved nothing, so there is nothing to pop.
    EXPECT_EQ(0, table.PopLayerTrait(traits));

    traits.setLayer(layer0);
    traits.setColor(7);
    traits.setLineTypeScale(1.0);
    const AcDbObjectId before = traits.lineTypeId();
    ASSERT_EQ(1, table.PushLayerTrait(CGeomLayerInfo(1, 3, VrexDb::LineWeight(50), L"DASHED", 2.0), traits));
    EXPECT_EQ(3, traits.color());
    EXPECT_EQ(dashed, traits.lineTypeId());
    // A second push before the pop: the pop restores what the first push set.
    ASSERT_EQ(1, table.PushLayerTrait(CGeomLayerInfo(1, 4, VrexDb::LineWeight(70), L"MISSING", 3.0), traits));
    EXPECT_EQ(4, traits.color());
    EXPECT_EQ(dashed, traits.lineTypeId());
    ASSERT_EQ(1, table.PopLayerTrait(traits));
    EXPECT_EQ(3, traits.color());
    EXPECT_EQ(2.0, traits.lineTypeScale());
    EXPECT_EQ(dashed, traits.lineTypeId());  // the missing linetype was never set, so stays
    EXPECT_NE(before, traits.lineTypeId());

    // By kind: no record leaves the traits alone; a null table answers 0.
    EXPECT_EQ(1, table.PushLayerTrait(_OBJECTTYPE(9), traits));
    EXPECT_EQ(3, traits.color());
    EXPECT_EQ(0, CVrexLayerTable::PushLayerTrait(nullptr, _OBJECTTYPE(9), traits));
    EXPECT_EQ(0, CVrexLayerTable::PopLayerTrait(nullptr, _OBJECTTYPE(9), traits));
}

// A record read from elsewhere may hold any number as its lineweight: the traits get only weights
// the host has, and draw by layer for the rest.
TEST_F(VrexLayerTableTest, PushedLineweightsAreTheHostsOwn)
{
    // The traits need a layer, because without one each push would answer 0 and the assertion in
    // the loop would stop the test.
    const AcDbObjectId layer0 = layerZero();

    HostWorldDraw draw;
    AcGiSubEntityTraits& traits = draw.subEntityTraits();
    traits.setLayer(layer0);
    const struct
    {
        // An int, so that the cases can hold numbers outside the enumeration: 17 lies between two
        // host weights, and -4 is just below the special values -1 to -3.
        int nStored;
        AcDb::LineWeight expected;
    } aCases[] = {{50, AcDb::kLnWt050},     {211, AcDb::kLnWt211},           {0, AcDb::kLnWt000},
                  {-2, AcDb::kLnWtByBlock}, {-3, AcDb::kLnWtByLwDefault},    {17, AcDb::kLnWtByLayer},
                  {-4, AcDb::kLnWtByLayer}, {184549375, AcDb::kLnWtByLayer}, {INT_MIN, AcDb::kLnWtByLayer}};
    for (const auto& c : aCases) {
        CVrexLayerTable table;
        // No case expects a weight of 1.00 mm, so a push that left the weight alone would show,
        // and so would a pop that didn't restore it.
        traits.setLineWeight(AcDb::kLnWt100);
        ASSERT_EQ(
            1, table.PushLayerTrait(CGeomLayerInfo(1, 3, VrexDb::LineWeight(c.nStored), L"", 1.0), traits));
        EXPECT_EQ(c.expected, traits.lineWeight()) << c.nStored;
        ASSERT_EQ(1, table.PopLayerTrait(traits));
        EXPECT_EQ(AcDb::kLnWt100, traits.lineWeight());
    }
}

TEST_F(VrexLayerTableTest, HostLayersAndResolution)
{
    // The layer doesn't exist, so it's created, and without an info its colour follows from the
    // kind: 121 for a duct, 55 for a wall in the next test.
    AcDbObjectId created = CVrexLayerTable::GetLayerId(L"DUCT", kObjectDuct, nullptr);
    ASSERT_FALSE(created.isNull());
    AcDbLayerTableRecord* pLayer = nullptr;
    ASSERT_EQ(Acad::eOk, acdbOpenObject(pLayer, created, AcDb::kForRead));
    EXPECT_EQ(121, pLayer->color().colorIndex());
    const ACHAR* pName = nullptr;
    pLayer->getName(pName);
    EXPECT_STREQ(L"DUCT", pName);
    pLayer->close();
    CGeomLayerInfo info(1, 9, VrexDb::kLnWtByLayer, L"continuous", 1.0);
    // Names match in any case, and an existing layer is returned as it is: info asks for colour 9,
    // yet DUCT still resolves to 121 below.
    EXPECT_EQ(created, CVrexLayerTable::GetLayerId(L"duct", kObjectDuct, &info));
    AcDbObjectId withInfo = CVrexLayerTable::GetLayerId(L"PIPE", kObjectPipe, &info);
    ASSERT_EQ(Acad::eOk, acdbOpenObject(pLayer, withInfo, AcDb::kForRead));
    EXPECT_EQ(9, pLayer->color().colorIndex());
    pLayer->close();

    CVrexEntity* pEntity = new CVrexEntity();
    pEntity->setLayer(created);
    addEntity(pEntity);
    int nColor = 1;
    // An explicit colour is left alone and answers 0; only 256, ByLayer, is replaced by the
    // layer's colour and answers 1.
    EXPECT_EQ(0, CVrexLayerTable::AbsoluteColor(pEntity, nColor));
    EXPECT_EQ(1, nColor);
    nColor = 256;
    EXPECT_EQ(1, CVrexLayerTable::AbsoluteColor(pEntity, nColor));
    EXPECT_EQ(121, nColor);
    // A layer is made Continuous; one without a linetype resolves nothing.
    ASSERT_EQ(Acad::eOk, acdbOpenObject(pLayer, created, AcDb::kForWrite));
    EXPECT_FALSE(pLayer->linetypeObjectId().isNull());
    pLayer->setLinetypeObjectId(AcDbObjectId::kNull);
    pLayer->close();
    // The failed call leaves the string as it was, so the same bylayer is resolved again after the
    // entity moves to the PIPE layer.
    CString linetype = L"bylayer";
    EXPECT_EQ(0, CVrexLayerTable::AbsoluteLineType(pEntity, linetype));
    EXPECT_EQ(CString(L"bylayer"), linetype);
    pEntity->upgradeOpen();
    pEntity->setLayer(withInfo);
    EXPECT_EQ(1, CVrexLayerTable::AbsoluteLineType(pEntity, linetype));
    // The name comes back as the linetype record spells it, not in the lower case that info was
    // given.
    EXPECT_EQ(CString(L"Continuous"), linetype);
    pEntity->close();

    CStringArray names;
    CVrexLayerTable::getLineTypeArray(names, nullptr);
    const INT_PTR nTypes = names.GetSize();
    EXPECT_EQ(nTypes, CVrexLayerTable::getLineTypeArray(names, m_pDb));
    const ACHAR* styles[] = {L"2dWireframe", L"Realistic", L"Conceptual"};
    m_pDb->setVisualStyleNames(styles, 3);
    CStringArray visual;
    EXPECT_EQ(2, CVrexLayerTable::getVisualStyleArray(visual, m_pDb));
    // Names are added to what the array already holds, so the same two styles make 4 on the second
    // call; one of the three names set is left out. A caller wanting a fresh list must clear the
    // array first.
    EXPECT_EQ(4, CVrexLayerTable::getVisualStyleArray(visual, m_pDb));
    EXPECT_EQ(0, CVrexLayerTable::getVisualStyleArray(visual, nullptr));
    EXPECT_EQ(CString(L"0"), CVrexLayerTable::GetCurrentLayerName(nullptr));
}

TEST_F(VrexLayerTableTest, EntityLayerSetsAndColours)
{
    EXPECT_EQ(nullptr, CVrexLayerTable::AllocLayerSet(nullptr));
    const AcDbObjectId layer = CVrexLayerTable::GetLayerId(L"WALLS", kObjectWall, nullptr);
    CVrexEntity* pEntity = new CVrexEntity();
    pEntity->setLayer(layer);
    pEntity->setColorIndex(256);
    addEntity(pEntity);
    // The entity's own record, resolved against its layer.
    std::unique_ptr<CGeomLayerSet> pSet(CVrexLayerTable::AllocLayerSet(pEntity));
    ASSERT_NE(nullptr, pSet);
    ASSERT_EQ(1, pSet->m_aRecord.length());
    EXPECT_EQ(55, pSet->m_aRecord[0].m_nColor);
    EXPECT_EQ(0, pSet->m_aRecord[0].m_nType);

    CVrexLayerTable::InitGeometryColor(pEntity);
    EXPECT_EQ(55, pEntity->getGeometry()->m_pColor->getIndex());
    AcCmColor trueColor;
    trueColor.setRGB(1, 2, 3);
    pEntity->setColor(trueColor);
    CVrexLayerTable::InitGeometryColor(pEntity);
    // Red sits in the low byte: 1 + 2 * 256 + 3 * 65536 is 0x030201.
    EXPECT_EQ(0x030201ul, pEntity->getGeometry()->m_pColor->getRGB());
    pEntity->close();

    CStringArray names;
    AcMemArray<VrexDb::LineWeight> values;
    EXPECT_EQ(27, CVrexLayerTable::getLineWeightArray(names, values));
    EXPECT_EQ(27, values.length());
    EXPECT_EQ(CString(L"ByLayer"), names[0]);
    // Unlike the visual styles, the lineweights replace what the arrays held: a second call still
    // gives 27, not 54.
    EXPECT_EQ(27, CVrexLayerTable::getLineWeightArray(names, values));
    EXPECT_EQ(27, names.GetSize());
    EXPECT_TRUE(CVrexLayerTable::findLineType(L"", nullptr).isNull());
    EXPECT_FALSE(CVrexLayerTable::findLineType(L"continuous", nullptr).isNull());
}
