// An entity's common fields (layer, colour, lineweight, material...) where other programs put them
// in the record, outside the entity's section: read as the entity's, saved once in their place, and
// a save read again saves the same.

#include <gtest/gtest.h>

#include <string>

#include "OneEntityDrawing.h"
#include "host/entities.h"
#include "host/filer.h"
#include "host/services.h"

namespace {

const char kLine[] = "10 0.0;20 0.0;30 0.0;11 30.0;21 0.0;31 0.0";
const char kLineSaved[] = "10 0;20 0;30 0;11 30;21 0;31 0";

}  // namespace

// QGIS writes every entity's layer, colour and lineweight before its first marker, among the items of
// its head, as ezdxf reads them: they are the entity's, the last of each code there (as ezdxf and GDAL
// take them) where the entity's section has none, and the save writes them in the entity's section,
// once. One the entity's section gives is its own, in the stand-in's older layout too: the head's of
// that code stays in the head, before the owner, where a reader of the save takes the section's again
// (not after the entity's fields, where ezdxf takes the last of a code for the entity's). The head's
// come before those after the class's marker; an application's group keeps what it holds in the head.
TEST(EntityCommonFields, FieldsBeforeTheMarkersAreTheEntitys)
{
    const std::string line = kLine, saved = kLineSaved;
    const struct
    {
        const char* what;
        std::string entity, saved;
        const wchar_t* layer;
        Adesk::UInt16 color;
        AcDb::LineWeight weight;
    } cases[] = {
        {"QGIS's line", "0 LINE;5 80;8 Roads;62 1;370 35;100 AcDbEntity;100 AcDbLine;" + line,
         "5 80;330 B1;100 AcDbEntity;8 Roads;62 1;370 35;100 AcDbLine;" + saved, L"Roads", 1, AcDb::kLnWt035},
        {"the entity's own layer", "0 LINE;5 80;8 Roads;370 35;100 AcDbEntity;8 0;100 AcDbLine;" + line,
         "5 80;8 Roads;330 B1;100 AcDbEntity;8 0;370 35;100 AcDbLine;" + saved, L"0", 256, AcDb::kLnWt035},
        {"the entity's own colour and lineweight",
         "0 LINE;5 80;62 5;370 50;100 AcDbEntity;8 Roads;62 1;370 35;100 AcDbLine;" + line,
         "5 80;62 5;370 50;330 B1;100 AcDbEntity;8 Roads;62 1;370 35;100 AcDbLine;" + saved, L"Roads", 1,
         AcDb::kLnWt035},
        {"the older layout's own colour and lineweight",
         "0 LINE;5 80;62 5;370 50;100 AcDbEntity;347 A1;62 1;63 195;370 35;100 AcDbLine;" + line,
         "5 80;62 5;370 50;330 B1;100 AcDbEntity;8 Roads;62 1;370 35;100 AcDbLine;" + saved, L"Roads", 1,
         AcDb::kLnWt035},
        {"two layers in the head", "0 LINE;5 80;8 0;8 Roads;100 AcDbEntity;100 AcDbLine;" + line,
         "5 80;8 0;330 B1;100 AcDbEntity;8 Roads;100 AcDbLine;" + saved, L"Roads", 256, AcDb::kLnWtByLayer},
        {"a layer after the class's marker too",
         "0 LINE;5 80;8 Roads;100 AcDbEntity;100 AcDbLine;8 0;" + line,
         "5 80;330 B1;100 AcDbEntity;8 Roads;100 AcDbLine;" + saved + ";8 0", L"Roads", 256,
         AcDb::kLnWtByLayer},
        {"an application's group",
         "0 LINE;5 80;102 {ZOLT;62 3;102 };8 Roads;100 AcDbEntity;100 AcDbLine;" + line,
         "5 80;102 {ZOLT;62 3;102 };330 B1;100 AcDbEntity;8 Roads;100 AcDbLine;" + saved, L"Roads", 256,
         AcDb::kLnWtByLayer},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AcDbDatabase db(false, true);
        EXPECT_EQ(c.saved, entityOf(savedSettled(db, drawingOf(c.entity))));
        lookAtTheEntity(db, [&c](AcDbEntity& entity) {
            ACHAR* layer = entity.layer();
            EXPECT_STREQ(c.layer, layer);
            acutDelBuffer(layer);
            EXPECT_EQ(c.color, entity.colorIndex());
            EXPECT_EQ(c.weight, entity.lineWeight());
        });
    }
}

// A code that the section of the entity's class defines as its own field (a multi-line text's 48, its
// columns' width) is that class's, kept in its section where the stand-in does not read it: it is not
// gathered into the entity's fields as the linetype scale, and a save leaves the entity's scale out
// where it is 1, as the file did. A class whose section has no field of the code still gathers it.
TEST(EntityCommonFields, CodesTheClasssSectionDefinesStayItsOwn)
{
    const std::string line = kLine, saved = kLineSaved;
    const std::string text =
        "10 0.0;20 0.0;30 0.0;40 2.5;41 100.0;71 1;1 Hello;75 2;76 2;78 0;79 0;48 50.0;49 5.0";
    const std::string textSaved =
        "10 0;20 0;30 0;40 2.5;41 100;71 1;1 Hello;75 2;76 2;78 0;79 0;48 50.0;49 5.0";
    const struct
    {
        const char* what;
        std::string entity, saved;
        double scale;
    } cases[] = {
        {"a multi-line text's columns", "0 MTEXT;5 80;100 AcDbEntity;8 0;100 AcDbMText;" + text,
         "5 80;330 B1;100 AcDbEntity;8 0;100 AcDbMText;" + textSaved, 1.0},
        {"beside the entity's own scale", "0 MTEXT;5 80;100 AcDbEntity;8 0;48 2.0;100 AcDbMText;" + text,
         "5 80;330 B1;100 AcDbEntity;8 0;48 2;100 AcDbMText;" + textSaved, 2.0},
        {"beside a scale before the markers", "0 MTEXT;5 80;48 2.0;100 AcDbEntity;8 0;100 AcDbMText;" + text,
         "5 80;330 B1;100 AcDbEntity;8 0;48 2;100 AcDbMText;" + textSaved, 2.0},
        {"a line's scale after its class's marker",
         "0 LINE;5 80;100 AcDbEntity;8 0;100 AcDbLine;" + line + ";48 2.0",
         "5 80;330 B1;100 AcDbEntity;8 0;48 2;100 AcDbLine;" + saved, 2.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AcDbDatabase db(false, true);
        EXPECT_EQ(c.saved, entityOf(savedSettled(db, drawingOf(c.entity))));
        lookAtTheEntity(db, [&c](AcDbEntity& entity) { EXPECT_EQ(c.scale, entity.linetypeScale()); });
    }
}

// A record of the stand-in's older layout gives its colour's method (63) and a 420 beside the index,
// whatever the method. Where the colour is not by rgb, another 420 the record gives the entity (after
// the class's marker, or a second in the entity's section) is its true colour, as the current layout
// reads a 420 there, the index kept beside it as read: the save read again saves the same.
TEST(EntityCommonFields, TrueColourBesideAnIndexOfTheOlderLayoutSavesTheSameTwice)
{
    const std::string line = kLine, saved = kLineSaved;
    const struct
    {
        const char* what;
        std::string entity, saved;
    } cases[] = {
        {"after the class's marker",
         "0 LINE;5 80;100 AcDbEntity;347 A1;62 1;63 195;420 0;100 AcDbLine;" + line + ";420 255",
         "5 80;330 B1;100 AcDbEntity;8 Roads;420 255;62 1;100 AcDbLine;" + saved},
        {"none in the entity's section",
         "0 LINE;5 80;100 AcDbEntity;347 A1;62 1;63 195;100 AcDbLine;" + line + ";420 255",
         "5 80;330 B1;100 AcDbEntity;8 Roads;420 255;62 1;100 AcDbLine;" + saved},
        {"a second in the entity's section",
         "0 LINE;5 80;100 AcDbEntity;347 A1;62 1;63 195;420 0;420 255;100 AcDbLine;" + line,
         "5 80;330 B1;100 AcDbEntity;8 Roads;420 255;62 1;100 AcDbLine;" + saved},
        {"by layer",
         "0 LINE;5 80;100 AcDbEntity;347 A1;62 256;63 192;420 0;100 AcDbLine;" + line + ";420 255",
         "5 80;330 B1;100 AcDbEntity;8 Roads;420 255;62 256;100 AcDbLine;" + saved},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AcDbDatabase db(false, true);
        EXPECT_EQ(c.saved, entityOf(savedSettled(db, drawingOf(c.entity))));
        lookAtTheEntity(db, [](AcDbEntity& entity) {
            EXPECT_EQ(AcCmEntityColor(0, 0, 255), entity.color().entityColor());
        });
    }
}

// A record that names no layer but holds material items (347): none is lost, no vertex either, and
// a save read again saves the same. A missing layer is layer 0, as DXF has it. The stand-in's older
// layout named the layer by handle under the material's code, but a 347 alone does not make a record
// of it: only what that layout alone wrote (its colour's method, 63, in the entity's section) does,
// and it always wrote markers. So the first 347 is the entity's material, one more stays in the
// class's section, before the leader's vertices where it stood before them; in a section of that
// layout without a layer handle of its own, the one after the class's marker is still the material.
TEST(EntityCommonFields, MaterialItemsOfARecordWithoutALayerSaveTheSameTwice)
{
    const std::string line = kLine, saved = kLineSaved;
    const struct
    {
        const char* what;
        std::string entity, saved;
    } cases[] = {
        {"line without markers", "0 LINE;5 80;347 1;347 ;" + line,
         "5 80;330 B1;100 AcDbEntity;8 0;347 1;100 AcDbLine;" + saved + ";347 "},
        {"leader without markers", "0 LEADER;5 80;347 1;347 ;76 2;10 0.0;20 0.0;30 0.0;10 1.0;20 1.0;30 0.0",
         "5 80;330 B1;100 AcDbEntity;8 0;347 1;100 AcDbLeader;347 ;76 2;10 0;20 0;30 0;10 1;20 1;30 0"},
        {"line with markers", "0 LINE;5 80;100 AcDbEntity;347 1;100 AcDbLine;" + line + ";347 ",
         "5 80;330 B1;100 AcDbEntity;8 0;347 1;100 AcDbLine;" + saved + ";347 "},
        {"leader with markers",
         "0 LEADER;5 80;100 AcDbEntity;347 1F;100 AcDbLeader;3 Standard;73 3;76 3;10 0.0;20 0.0;30 0.0;"
         "10 2.0;20 2.0;30 0.0;10 4.0;20 2.0;30 0.0",
         "5 80;330 B1;100 AcDbEntity;8 0;347 1F;100 AcDbLeader;3 Standard;73 3;76 3;10 0;20 0;30 0;10 2;"
         "20 2;30 0;10 4;20 2;30 0"},
        {"line of the older layout without its layer",
         "0 LINE;5 80;100 AcDbEntity;62 1;63 195;100 AcDbLine;" + line + ";347 A1",
         "5 80;330 B1;100 AcDbEntity;8 0;62 1;347 A1;100 AcDbLine;" + saved},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AcDbDatabase db(false, true);
        EXPECT_EQ(c.saved, entityOf(savedSettled(db, drawingOf(c.entity))));
    }
}

// Every common field of a read comes from the record or takes its default, in DXF's layout and in the
// stand-in's older one: an entity read before from another record keeps none of that record's layer,
// linetype, colour, lineweight, scale or visibility. A record without a 63 is DXF's, its first 420 the
// true colour, whatever 347 it holds.
TEST(EntityCommonFields, ReadAgainKeepsNothingOfTheRecordReadBefore)
{
    const std::string line = ";100 AcDbLine;" + std::string(kLine);
    const struct
    {
        const char* what;
        std::string record;
        const wchar_t* layer;  // null for none
        AcCmEntityColor color;
    } cases[] = {
        {"true colours and a material", "100 AcDbEntity;420 5;420 7;347 1" + line, L"0",
         AcCmEntityColor(0, 0, 5)},
        {"nothing but markers", "100 AcDbEntity" + line, L"0", AcCmEntityColor()},
        {"the older layout's method alone", "100 AcDbEntity;63 195" + line, nullptr, AcCmEntityColor()},
        {"the older layout's index", "100 AcDbEntity;62 4;63 195" + line, nullptr, AcCmEntityColor(4)},
    };
    const std::string before =
        "100 AcDbEntity;8 Roads;6 Dashed;62 3;370 50;48 2.0;60 1;100 AcDbLine;" + std::string(kLine);
    AcDbDatabase db;
    auto read = [&db](AcDbLine& entity, const std::string& record) {
        HostDxfFiler in(AcDb::kFileFiler, &db);
        ASSERT_TRUE(in.setText(dxfOf(record)));
        ASSERT_EQ(Acad::eOk, entity.dxfInFields(&in));
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AcDbLine fresh, again;
        read(fresh, c.record);
        read(again, before);
        ASSERT_EQ(3, again.colorIndex());
        read(again, c.record);
        for (const AcDbLine* pEntity : {&fresh, &again}) {
            ACHAR* layer = pEntity->layer();
            EXPECT_STREQ(c.layer ? c.layer : L"", layer);
            acutDelBuffer(layer);
            EXPECT_TRUE(c.color == pEntity->color().entityColor()) << pEntity->colorIndex();
        }
        EXPECT_EQ(fresh.linetypeId(), again.linetypeId());
        EXPECT_EQ(fresh.lineWeight(), again.lineWeight());
        EXPECT_EQ(fresh.linetypeScale(), again.linetypeScale());
        EXPECT_EQ(fresh.visibility(), again.visibility());
    }
}

// An item of the head of a common field's code that stays there (the section gives one of the code, or
// a later one of the head was taken) is no field of the entity: the entity's section writes its own
// even at its default, so that a read of the save does not take the head's for it (as ezdxf took a
// DASHED or a colour 5 beside the section's ByLayer or 256), and the save read again saves the same.
TEST(EntityCommonFields, HeadItemsBesideTheEntitysOwnStayInTheHead)
{
    const std::string line = ";100 AcDbLine;" + std::string(kLine),
                      saved = ";100 AcDbLine;" + std::string(kLineSaved);
    const struct
    {
        const char* what;
        std::string entity, saved;
        const wchar_t* linetype;
        Adesk::UInt16 color;
    } cases[] = {
        {"two empty linetypes", "0 LINE;5 80;6 ;6 ;100 AcDbEntity;8 Roads" + line,
         "5 80;6 ;330 B1;100 AcDbEntity;8 Roads;6 ByLayer" + saved, L"ByLayer", 256},
        {"a linetype beside the section's ByLayer",
         "0 LINE;5 80;6 DASHED;100 AcDbEntity;8 Roads;6 ByLayer" + line,
         "5 80;6 DASHED;330 B1;100 AcDbEntity;8 Roads;6 ByLayer" + saved, L"ByLayer", 256},
        {"a colour beside the section's 256", "0 LINE;5 80;62 5;100 AcDbEntity;8 Roads;62 256" + line,
         "5 80;62 5;330 B1;100 AcDbEntity;8 Roads;62 256" + saved, L"ByLayer", 256},
        {"an empty linetype beside DASHED", "0 LINE;5 80;6 ;6 DASHED;100 AcDbEntity;8 Roads" + line,
         "5 80;6 ;330 B1;100 AcDbEntity;8 Roads;6 DASHED" + saved, L"DASHED", 256},
        {"two colours in the head", "0 LINE;5 80;62 5;62 256;100 AcDbEntity;8 Roads" + line,
         "5 80;62 5;330 B1;100 AcDbEntity;8 Roads;62 256" + saved, L"ByLayer", 256},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AcDbDatabase db(false, true);
        EXPECT_EQ(c.saved, entityOf(savedSettled(db, drawingOf(c.entity))));
        lookAtTheEntity(db, [&c](AcDbEntity& entity) {
            ACHAR* linetype = entity.linetype();
            EXPECT_STREQ(c.linetype, linetype);
            acutDelBuffer(linetype);
            EXPECT_EQ(c.color, entity.colorIndex());
        });
    }
}

// A record whose only markers are another program's (a layer's, or an empty one) has no section of the
// entity's classes: a common field of its head is the entity's, read once, and what the head holds
// beside it stays in the head. The read kept the whole record from its first item on as well, the
// field's item too, which the save wrote after the line's fields, where the read of the save took it
// for the line's and the next save left it out (370 -1, 62 256, two empty linetypes beside it), wrote
// it twice (370 25), or kept an item of the head twice (71 9). Each save read again saves the same.
TEST(EntityCommonFields, HeadItemsBeforeAnotherProgramsMarkerAreReadOnce)
{
    // The line's own points stand in the other program's section, which is kept as it stood.
    const std::string line = kLine, lineSaved = "100 AcDbLine;10 0;20 0;30 0;11 0;21 0;31 0;100 ";
    const struct
    {
        const char* what;
        std::string head, marker, saved;
        AcDb::LineWeight weight;
        Adesk::UInt16 color;
    } cases[] = {
        {"a lineweight by layer", "370 -1", "AcDbLayerTableRecord", "5 80;330 B1;100 AcDbEntity;8 0;",
         AcDb::kLnWtByLayer, 256},
        {"a colour by layer", "62 256", "AcDbLayerTableRecord", "5 80;330 B1;100 AcDbEntity;8 0;",
         AcDb::kLnWtByLayer, 256},
        {"two empty linetypes and a lineweight", "6 ;6 ;370 -1", "AcDbLayerTableRecord",
         "5 80;6 ;330 B1;100 AcDbEntity;8 0;6 ByLayer;", AcDb::kLnWtByLayer, 256},
        {"a lineweight of its own", "370 25", "AcDbLayerTableRecord",
         "5 80;330 B1;100 AcDbEntity;8 0;370 25;", AcDb::kLnWt025, 256},
        {"an item nothing reads", "370 -1;71 9", "AcDbLayerTableRecord",
         "5 80;71 9;330 B1;100 AcDbEntity;8 0;", AcDb::kLnWtByLayer, 256},
        {"a colour before an empty marker", "62 5", "", "5 80;330 B1;100 AcDbEntity;8 0;62 5;",
         AcDb::kLnWtByLayer, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AcDbDatabase db(false, true);
        EXPECT_EQ(
            c.saved + lineSaved + c.marker + ";" + line,
            entityOf(savedSettled(db, drawingOf("0 LINE;5 80;" + c.head + ";100 " + c.marker + ";" + line))));
        lookAtTheEntity(db, [&c](AcDbEntity& entity) {
            EXPECT_EQ(c.weight, entity.lineWeight());
            EXPECT_EQ(c.color, entity.colorIndex());
        });
    }
}

// A record filed alone, outside a drawing, writes no head: a common field at its default is left out
// of its section where the head keeps an item of its code, as a record read without that head leaves
// it out, so that the record read again saves the same. It wrote the field there, and the record
// saved and read again left it out.
TEST(EntityCommonFields, RecordFiledAloneSavesTheSameBesideItsHead)
{
    const std::string line = ";100 AcDbLine;" + std::string(kLine);
    const std::string records[] = {"6 FOO;6 ;100 AcDbLayerTableRecord;10 17",
                                   "62 5;62 256;100 AcDbEntity;8 0" + line,
                                   "6 DASHED;100 AcDbEntity;8 0;6 ByLayer" + line};
    for (const std::string& record : records) {
        SCOPED_TRACE(record);
        HostDxfFiler in, out, again, saved;
        ASSERT_TRUE(in.setText(dxfOf(record)));
        AcDbLine read, fresh;
        ASSERT_EQ(Acad::eOk, read.dxfInFields(&in));
        ASSERT_EQ(Acad::eOk, read.dxfOutFields(&out));
        ASSERT_TRUE(again.setText(out.text()));
        ASSERT_EQ(Acad::eOk, fresh.dxfInFields(&again));
        ASSERT_EQ(Acad::eOk, fresh.dxfOutFields(&saved));
        EXPECT_EQ(out.text(), saved.text());
    }
}
