#pragma once
// One description of a host object's fields serves all four filing calls: the
// class lists its fields once through ZHostFields, and the adapters below
// write or read them through a DWG or a DXF filer.
//
// DXF is read by group code: a class's section runs from its subclass marker
// to the next one, and each field takes the first item of its code in that
// section not yet taken, wherever it stands (other programs order a section's
// items their own way). A field the section lacks keeps its value (or takes
// its default, for one DXF leaves out at its default). A list's elements
// follow its count, and the items of one element are taken only between the
// element's first item and the next element's. A record with no marker at all
// (older files) is one section for every class. What a read leaves of a
// section is kept with the object and written back after the section's own
// fields, but for an item that stood before one of the section's lists or in
// one of its elements, which goes back there (ZHostKeptPlace); a point's y and
// z go with its x. A section may gather
// items of its codes that later sections leave, or that stand before the
// record's first marker (gatherLater), and a class takes a field its section
// lacks from the items before the first marker (as dime writes an arc's centre
// there): the record is then read again, those items standing in it. What
// stood before the first marker and nothing read is kept there.

#include <cstring>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "host/filer.h"

class AcDbObject;
namespace zhost {
struct DimensionValues;
}

// What a drawing file held of an object that nothing of the stand-in reads:
// the DXF items of each class's section that no field read (by marker, in
// file order; for a record without markers, the last section's the class
// asked for), written back after the section's own fields (so that a field
// finds its own item first, and one left out at its default is written where
// an item of its code is kept); the
// sections of classes the stand-in does not have that stood between its own
// (an empty name, the text starting at their marker; the sections read then
// stand beside them even with nothing left, so that they go back in place);
// the items before its first section (reactors and the like); and those after
// the last section that nothing read. All as DXF text, written back as they
// stood.
// An item that stood before one of its section's lists, or within one of its
// elements, is kept in placed instead: written after the section's fields, it
// would stand on the other side of the list, where a reader of the list takes
// one of its codes for a field of the last element (DXF's readers take a list's
// items in order) and ezdxf stops reading a hatch's pattern lines at another;
// so it goes back where it stood, before the list's count or after the
// element's fields. A point's x, y and z are one item.
struct ZHostKeptPlace
{
    std::wstring section;  // the class's marker
    // Where: the list's place among the lists of the section (0 for the first), and for an item
    // within one of its elements the element's index, then the same within that element's lists;
    // a path of an odd length ends before a list, of an even one after an element's fields.
    std::vector<Adesk::Int32> path;
    std::string text;
};
struct ZHostKept
{
    std::string head;
    std::vector<std::pair<std::wstring, std::string>> sections;
    std::vector<ZHostKeptPlace> placed;  // in the order they stood
    std::string tail;
    // A block record's: the items of its block's begin and end entities.
    std::string blockBegin, blockEnd;
    // The layer and linetype names an entity's record gave (a layer's: its linetype's) where they
    // differ from the names of the records they name only in case: DXF compares names without
    // case, and a save writes them as they were read.
    std::wstring layerName, linetypeName;
    // What a drawing worked out of these items: a dimension's overrides of its style, or a style's
    // own values. Worked out once, as a dimension is drawn many times; dropped whenever the items
    // are handed out to be changed (keptForChange).
    mutable std::shared_ptr<const zhost::DimensionValues> dimensionValues;
    bool empty() const
    {
        return head.empty() && sections.empty() && placed.empty() && tail.empty() && blockBegin.empty() &&
               blockEnd.empty() && layerName.empty() && linetypeName.empty();
    }
};

class ZHostFields
{
public:
    virtual ~ZHostFields() = default;
    virtual bool reading() const = 0;
    virtual bool real(int code, double& v) = 0;
    virtual bool int16(int code, Adesk::Int16& v) = 0;
    virtual bool int32(int code, Adesk::Int32& v) = 0;
    virtual bool point(int code, AcGePoint3d& p) = 0;
    virtual bool point2d(int code, AcGePoint2d& p) = 0;
    virtual bool vector(int code, AcGeVector3d& v) = 0;
    virtual bool string(int code, std::wstring& s) = 0;
    virtual bool id(int code, AcDbObjectId& id) = 0;  // a hard pointer
    // A class's section: the DXF subclass marker (100); nothing in DWG.
    virtual bool subclass(const ACHAR* name) = 0;

    // DXF (either way) rather than the binary form.
    virtual bool dxf() const { return false; }
    // The layout DXF gives a class now; false for the binary form and for DXF
    // the stand-in wrote before it followed that layout (angles in radians,
    // references by handle), which a record shows in its entity section.
    virtual bool standard() const { return false; }
    // Reading DXF: the record is in that older layout. The section's items of the codes given (by
    // each call) are another field's there (a handle of the layer where the layout now has the
    // material, a 420 beside a colour that is not by rgb): for what it gathers, the section holds none
    // of the code.
    virtual void markOldLayout(int = -1) {}
    // Reading DXF: whether the section being read has an item of the code left.
    virtual bool present(int) { return false; }
    // Reading DXF: the same, before the next item of the other code left where it has one.
    virtual bool presentBefore(int, int) { return false; }
    // Reading DXF: whether the next item of the code left stands in the section itself, not among
    // those it gathers.
    virtual bool inSection(int) { return false; }
    // Reading DXF: whether the record has a section of the class ahead of those read (none for a
    // record without markers), holding an item of the code when one is given.
    virtual bool hasSection(const ACHAR*, int = -1) { return false; }
    // Reading DXF: what the section just opened keeps goes back in a section of this name (a class
    // whose marker is not the one the record has).
    virtual void keepAs(const ACHAR*) {}
    // Reading DXF: whether the record has no markers, one section for every class.
    virtual bool whole() const { return false; }
    // DXF: the items of these codes that stand before the record's first marker, or that the
    // sections read after the one just opened leave unread, are this section's, the first of each
    // code it holds none of (other programs write an entity's common fields before its markers or
    // after its class marker). Its fields find them from here to the next section; those nothing
    // reads are kept with it, and so are the others of those codes before the first marker. Writing,
    // see mayLeaveOut.
    virtual void gatherLater(const std::vector<int>&) {}
    // Reading DXF: the text of the section's next item of the code, left in place; false for none.
    // Writing DXF: the first of those the section being written keeps, written after its fields.
    virtual bool peekString(int, std::wstring&) { return false; }
    // Reading DXF: takes the section's next item of the code where it holds a whole number of any
    // size, a count the reading passes over (a save writes its own); false for none or other text.
    virtual bool passCount(int) { return false; }
    // Writing DXF: whether an item of the code may be left out of the section being written: the
    // items the object kept of that section hold none of the code, which a read would take for it,
    // nor, for a code the section gathers, those kept of the sections after it, nor, in a drawing's
    // save (which writes them there; a record filed alone has none), those kept before the record's
    // first marker (but in applications' groups), of which a read takes one for a field its section
    // lacks.
    virtual bool mayLeaveOut(int) { return false; }
    // Reading the binary form: whether the record has values left (one written before a field
    // joined its class ends before it).
    virtual bool more() { return false; }
    // Reading the binary form: whether the record's next value is a vector (one a class gained where
    // records filed before it hold what a class built on it files next).
    virtual bool nextIsVector() { return false; }
    // The database the record is read into or written from, or null.
    virtual AcDbDatabase* database() const { return nullptr; }

    // Checked values for what must not come back wild from a file.
    bool finite(int code, double& v);                 // a non-finite value fails the read
    bool positive(int code, double& v, double dflt);  // not above 0 reads as dflt
    bool unitVector(int code, AcGeVector3d& v);       // a zero vector reads as +z
    bool finitePoint(int code, AcGePoint3d& p);
    bool flag(int code, bool& b);
    // An angle kept in radians: in degrees in the standard DXF layout.
    bool angle(int code, double& radians);
    // A value DXF leaves out at its default: a write leaves it out there (where nothing kept would
    // be taken for it), a read of a section without it gives the default. The binary form always
    // holds it. field(v) files the value.
    template <class T, class Field>
    bool byDefault(int code, T& v, const T& dflt, Field field)
    {
        if (!dxf()) return field(v);
        if (reading()) {
            if (present(code)) return field(v);
            v = dflt;
            return true;
        }
        return (isDefault(v, dflt) && mayLeaveOut(code)) || field(v);
    }
    bool realOr(int code, double& v, double dflt)
    {
        return byDefault(code, v, dflt, [&](double& x) { return finite(code, x); });
    }
    bool int16Or(int code, Adesk::Int16& v, Adesk::Int16 dflt)
    {
        return byDefault(code, v, dflt, [&](Adesk::Int16& x) { return int16(code, x); });
    }
    bool angleOr(int code, double& radians)
    {
        return byDefault(code, radians, 0.0, [&](double& x) { return angle(code, x); });
    }
    // An extrusion direction, +z by default.
    bool normalOr(int code, AcGeVector3d& v)
    {
        return byDefault(code, v, AcGeVector3d::kZAxis, [&](AcGeVector3d& x) { return unitVector(code, x); });
    }
    // A reference DXF gives by the record's name (a block's, a style's): read as the record of the
    // name in the table (of the filer's database, else pDb) when there is one, else the name stays
    // an item the object keeps, as does an item of handleCode beside the name. Where the record
    // gives no name (or an empty one) but an item of handleCode (not 0), or is read outside a
    // drawing, by that handle (the stand-in's older records give one); written so, after an empty
    // name, for a record without a name or of another table.
    bool named(int nameCode, int handleCode, AcDbObjectId& id, AcDbObjectId (AcDbDatabase::*table)() const,
               AcDbDatabase* pDb);
    // A list: its count, then each element through fn(i) (appending while reading).
    // A negative count reads as empty; writing more than an Int32 holds fails,
    // and so does reading fewer elements than the count.
    bool list(int code, int count, const std::function<bool(int)>& fn);

protected:
    // Bit for bit: a value that only compares equal (-0 for 0) is written.
    static bool isDefault(double v, double dflt) { return std::memcmp(&v, &dflt, sizeof v) == 0; }
    static bool isDefault(const AcGeVector3d& v, const AcGeVector3d& dflt)
    {
        return isDefault(v.x, dflt.x) && isDefault(v.y, dflt.y) && isDefault(v.z, dflt.z);
    }
    template <class T>
    static bool isDefault(const T& v, const T& dflt)
    {
        return v == dflt;
    }
    // A list's count.
    virtual bool count(int code, Adesk::Int32& n) { return int32(code, n); }
    // Around each element of a list (reading DXF): false from enterElement
    // when no item is left for it, from leaveElement when it found nothing.
    virtual bool enterElement() { return true; }
    virtual bool leaveElement() { return true; }
};

namespace zhost {
typedef std::function<bool(ZHostFields&)> FieldsFn;
Acad::ErrorStatus dwgOut(AcDbDwgFiler* pFiler, const FieldsFn& fn);
Acad::ErrorStatus dwgIn(AcDbDwgFiler* pFiler, const FieldsFn& fn);
// pObj, when given, is the object filed: what a read of it leaves is kept
// with it, and what it keeps is written back.
Acad::ErrorStatus dxfOut(AcDbDxfFiler* pFiler, const FieldsFn& fn, const AcDbObject* pObj = nullptr);
Acad::ErrorStatus dxfIn(AcDbDxfFiler* pFiler, const FieldsFn& fn, AcDbObject* pObj = nullptr);
// A line weight read from a file: one of the host's values, else the nearest of them, noted in the
// drawing's state of pDb (when given) for the open to say.
AcDb::LineWeight lineWeightOf(int v, AcDbDatabase* pDb);
// The codes of an entity's common fields (layer, linetype, colour, lineweight, linetype scale,
// visibility, true colour, transparency, plot style, material, space, layout), which other programs
// write outside the entity's section too.
const std::vector<int>& entityCommonCodes();
// Whether the section of a class the stand-in reads (by its marker) defines the common field's code as
// a field of its own (a multi-line text's 48 is its columns' width): read or kept with that section,
// never gathered into the entity's.
bool sectionOwnsCode(const std::wstring& section, int code);
// What the object keeps of the file it was read from, to read (null when nothing).
const ZHostKept* keptOf(const AcDbObject* pObj);
// The same, to change (made when create is set): what was worked out of it (its dimension values)
// is dropped, since the items may change under it.
ZHostKept* keptForChange(AcDbObject* pObj, bool create = false);
void dropKept(AcDbObject* pObj);
// A field a class gained after the binary form had filed its records: one filed before holds, among
// the items it kept of the DXF file it came from, the value of that field. The first item of the code
// in a kept section of the names given that reads as a finite number leaves the kept items and becomes
// the value; false, the value untouched, where there is none.
bool takeKeptReal(AcDbObject* pObj, std::initializer_list<const wchar_t*> sections, int code, double& value);
// Keeps (or forgets) in what the object keeps the name a file gave for the record: kept where it
// is the record's name but for case.
void keepSpelling(AcDbObject* pObj, std::wstring ZHostKept::*which, const std::wstring& read,
                  AcDbObjectId record);
// The name to write for the record: the one kept, while it is the record's name but for case;
// else the record's own (empty for none).
std::wstring nameAsRead(const AcDbObject* pObj, std::wstring ZHostKept::*which, AcDbObjectId record);
// Degrees as DXF stores angles, to fifteen digits: a value read and written
// again is the same text.
double degreesOf(double radians);
double radiansOf(double degrees);
}  // namespace zhost

// A host class's part of the chain: its base's fields, its section, its own.
#define ZHOST_DEFINE_FILING(CLASS, BASE)                                            \
    bool CLASS::zhostFileFields(ZHostFields& f)                                     \
    {                                                                               \
        return BASE::zhostFileFields(f) && f.subclass(L"" #CLASS) && fileFields(f); \
    }
// The same for a class whose fields name their sections themselves (DXF gives
// it other markers than its class name).
#define ZHOST_DEFINE_FILING_SECTIONS(CLASS, BASE)         \
    bool CLASS::zhostFileFields(ZHostFields& f)           \
    {                                                     \
        return BASE::zhostFileFields(f) && fileFields(f); \
    }
