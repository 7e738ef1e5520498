// Filing adapters of the host's own object data.
#include "Fields.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <memory>
#include <set>
#include <tuple>

#include "HostInternal.h"
#include "host/services.h"

bool ZHostFields::finite(int code, double& v)
{
    return real(code, v) && std::isfinite(v);
}
bool ZHostFields::positive(int code, double& v, double dflt)
{
    if (!real(code, v)) return false;
    if (!(v > 0.0) || !std::isfinite(v)) v = dflt;
    return true;
}
bool ZHostFields::unitVector(int code, AcGeVector3d& v)
{
    if (!vector(code, v)) return false;
    if (v.isZeroLength() || !std::isfinite(v.length())) v = AcGeVector3d::kZAxis;
    if (!v.isUnitLength()) v.normalize();  // a unit vector reads back bit for bit
    return true;
}
bool ZHostFields::finitePoint(int code, AcGePoint3d& p)
{
    return point(code, p) && std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}
bool ZHostFields::flag(int code, bool& b)
{
    Adesk::Int16 v = b ? 1 : 0;
    if (!int16(code, v)) return false;
    b = v != 0;
    return true;
}
bool ZHostFields::angle(int code, double& radians)
{
    if (!standard()) return finite(code, radians);
    if (!reading()) {
        double degrees = zhost::degreesOf(radians);
        return finite(code, degrees);
    }
    if (!present(code)) return true;
    double degrees = 0.0;
    if (!finite(code, degrees)) return false;
    radians = zhost::radiansOf(degrees);
    return true;
}
namespace {

// The record of the name in the table of the database (null for none).
AcDbObjectId recordNamed(AcDbDatabase* pDb, AcDbObjectId (AcDbDatabase::*table)() const,
                         const std::wstring& name)
{
    AcDbObjectId found;
    AcDbObject* pObj = nullptr;
    if (!pDb || acdbOpenAcDbObject(pObj, (pDb->*table)(), AcDb::kForRead) != Acad::eOk) return found;
    AcDbSymbolTable* pTable = AcDbSymbolTable::cast(pObj);
    if (!pTable || pTable->getAt(name.c_str(), found) != Acad::eOk) found = AcDbObjectId();
    pObj->close();
    return found;
}

}  // namespace

bool ZHostFields::named(int nameCode, int handleCode, AcDbObjectId& id,
                        AcDbObjectId (AcDbDatabase::*table)() const, AcDbDatabase* pDb)
{
    if (database()) pDb = database();
    std::wstring name;
    // The name decides: a handle beside it (a damaged file's may name another object) stays an item
    // the object keeps. A record of no name, and one read outside a drawing, go by the handle.
    auto byName = [&]() { return pDb && peekString(nameCode, name) && !name.empty(); };
    if (!reading()) {
        // A record of another table (a damaged file's handle may name one) goes as one without a
        // name: its name would give a record of this table, or none.
        const AcDbObject* pRecord = id.isNull() ? nullptr : zhost::objectOf(id.asOldId());
        const bool ofTable = !pDb || (pRecord && pRecord->ownerId() == (pDb->*table)());
        const ACHAR* pName = ofTable ? ZHostRecordAccess::name(id.asOldId()) : nullptr;
        name = pName ? pName : L"";
        // A record without a name: an empty name (which a read by handle takes), then the handle. A
        // reference of none writes nothing where the items kept with the section read as none: their
        // name is one no record has, or, without a name, they hold no item of the handle's code.
        if (!name.empty()) return string(nameCode, name);
        if (handleCode == 0 ||
            (id.isNull() && (byName() ? recordNamed(pDb, table, name).isNull() : mayLeaveOut(handleCode))))
            return true;
        name.clear();
        return string(nameCode, name) && this->id(handleCode, id);
    }
    if (!byName() && handleCode != 0 && present(handleCode))
        return this->id(handleCode, id) && (!present(nameCode) || string(nameCode, name));
    id = recordNamed(pDb, table, name);
    return id.isNull() || string(nameCode, name);
}
bool ZHostFields::list(int code, int count, const std::function<bool(int)>& fn)
{
    if (!reading() && count < 0) return false;  // more than a count can hold
    Adesk::Int32 n = count;
    if (!this->count(code, n)) return false;
    if (n < 0) n = 0;
    for (Adesk::Int32 i = 0; i < n; ++i) {
        if (!enterElement()) return false;
        const bool ok = fn(int(i));
        if (!leaveElement() || !ok) return false;
    }
    return true;
}

namespace {

// Whether the UTF-8 text is the name's: an ASCII name (a class's, always) is compared where the text
// stands, another through its UTF-8.
bool isTextOf(std::string_view text, const ACHAR* name)
{
    size_t i = 0;
    for (; name[i] != 0 && static_cast<unsigned>(name[i]) < 128; ++i)
        if (i == text.size() || text[i] != char(name[i])) return false;
    return name[i] == 0 ? i == text.size() : text == zhost::toUtf8(name);
}

// Whether an item of the code is a point's x, its y and z following under code + 10 and + 20.
bool isPointCode(int code)
{
    return (code >= 10 && code <= 18) || (code >= 110 && code <= 112) || code == 210 ||
           (code >= 1010 && code <= 1013);
}

class DwgOut : public ZHostFields
{
public:
    explicit DwgOut(AcDbDwgFiler* f) : m(f) {}
    bool reading() const override { return false; }
    bool real(int, double& v) override { return m->writeDouble(v) == Acad::eOk; }
    bool int16(int, Adesk::Int16& v) override { return m->writeInt16(v) == Acad::eOk; }
    bool int32(int, Adesk::Int32& v) override { return m->writeInt32(v) == Acad::eOk; }
    bool point(int, AcGePoint3d& p) override { return m->writePoint3d(p) == Acad::eOk; }
    bool point2d(int, AcGePoint2d& p) override { return m->writePoint2d(p) == Acad::eOk; }
    bool vector(int, AcGeVector3d& v) override { return m->writeVector3d(v) == Acad::eOk; }
    bool string(int, std::wstring& s) override { return m->writeString(s.c_str()) == Acad::eOk; }
    bool id(int, AcDbObjectId& id) override { return m->writeHardPointerId(id) == Acad::eOk; }
    bool subclass(const ACHAR*) override { return true; }
    AcDbDatabase* database() const override { return m->database(); }

private:
    AcDbDwgFiler* m;
};

class DwgIn : public ZHostFields
{
public:
    explicit DwgIn(AcDbDwgFiler* f) : m(f) {}
    bool reading() const override { return true; }
    bool real(int, double& v) override { return m->readDouble(&v) == Acad::eOk; }
    bool int16(int, Adesk::Int16& v) override { return m->readInt16(&v) == Acad::eOk; }
    bool int32(int, Adesk::Int32& v) override { return m->readInt32(&v) == Acad::eOk; }
    bool point(int, AcGePoint3d& p) override { return m->readPoint3d(&p) == Acad::eOk; }
    bool point2d(int, AcGePoint2d& p) override { return m->readPoint2d(&p) == Acad::eOk; }
    bool vector(int, AcGeVector3d& v) override { return m->readVector3d(&v) == Acad::eOk; }
    bool string(int, std::wstring& s) override
    {
        ACHAR* p = nullptr;
        if (m->readString(&p) != Acad::eOk) return false;
        s = p ? p : L"";
        acutDelBuffer(p);
        return true;
    }
    bool id(int, AcDbObjectId& id) override
    {
        AcDbHardPointerId h;
        if (m->readHardPointerId(&h) != Acad::eOk) return false;
        id = h;
        return true;
    }
    bool subclass(const ACHAR*) override { return true; }
    AcDbDatabase* database() const override { return m->database(); }
    bool more() override
    {
        const HostDwgFiler* p = dynamic_cast<const HostDwgFiler*>(m);
        return !p || !p->atEnd();
    }
    bool nextIsVector() override
    {
        const HostDwgFiler* p = dynamic_cast<const HostDwgFiler*>(m);
        return !p || p->nextIs(HostDwgFiler::kTVector3d);
    }

private:
    AcDbDwgFiler* m;
};

class DxfOut : public ZHostFields
{
public:
    DxfOut(AcDbDxfFiler* f, const ZHostKept* pKept)
        : m(f),
          mpHost(dynamic_cast<HostDxfFiler*>(f)),
          mpKept(pKept && !(pKept->sections.empty() && pKept->placed.empty() && pKept->head.empty())
                     ? pKept
                     : nullptr)
    {
        if (!mpKept) return;
        mWritten.assign(mpKept->sections.size(), false);
        mPlacedWritten.assign(mpKept->placed.size(), false);
    }
    bool reading() const override { return false; }
    bool dxf() const override { return true; }
    bool standard() const override { return true; }
    AcDbDatabase* database() const override { return m->database(); }
    bool real(int c, double& v) override { return m->writeDouble(AcDb::DxfCode(c), v) == Acad::eOk; }
    bool int16(int c, Adesk::Int16& v) override { return m->writeInt16(AcDb::DxfCode(c), v) == Acad::eOk; }
    bool int32(int c, Adesk::Int32& v) override { return m->writeInt32(AcDb::DxfCode(c), v) == Acad::eOk; }
    bool point(int c, AcGePoint3d& p) override { return m->writePoint3d(AcDb::DxfCode(c), p) == Acad::eOk; }
    bool point2d(int c, AcGePoint2d& p) override { return m->writePoint2d(AcDb::DxfCode(c), p) == Acad::eOk; }
    bool vector(int c, AcGeVector3d& v) override
    {
        return m->writeVector3d(AcDb::DxfCode(c), v) == Acad::eOk;
    }
    bool string(int c, std::wstring& s) override
    {
        return m->writeString(AcDb::DxfCode(c), s.c_str()) == Acad::eOk;
    }
    bool id(int c, AcDbObjectId& id) override { return m->writeObjectId(AcDb::DxfCode(c), id) == Acad::eOk; }
    bool subclass(const ACHAR* name) override
    {
        if (!flush()) return false;
        mCurrent = name ? name : L"";
        mbInSection = true;
        mGathered.clear();
        mAnswers.clear();
        placeIn(mCurrent);
        // What stood before the section in the file (sections passed over when it was read) goes
        // back before it.
        for (size_t i = 0; mpKept && !mCurrent.empty() && i < mpKept->sections.size(); ++i) {
            if (mWritten[i] || mpKept->sections[i].first != mCurrent) continue;
            for (size_t k = 0; k < i; ++k)
                if (!mWritten[k] && !write(k)) return false;
            break;
        }
        return m->writeString(AcDb::kDxfSubclass, name) == Acad::eOk;
    }
    // The kept items of the last section, then of the sections no field named.
    bool finish()
    {
        if (!flush()) return false;
        for (size_t i = 0; mpKept && i < mpKept->sections.size(); ++i)
            if (!mWritten[i] && !write(i)) return false;
        for (size_t i = 0; mpKept && i < mpKept->placed.size(); ++i) {
            if (mPlacedWritten[i]) continue;
            const ZHostKeptPlace& p = mpKept->placed[i];
            if (!p.section.empty() && m->writeString(AcDb::kDxfSubclass, p.section.c_str()) != Acad::eOk)
                return false;
            // The others of its section follow it, under the one marker.
            for (size_t k = i; k < mpKept->placed.size(); ++k)
                if (!mPlacedWritten[k] && mpKept->placed[k].section == p.section) {
                    mPlacedWritten[k] = true;
                    if (!append(mpKept->placed[k].text)) return false;
                }
        }
        return true;
    }

protected:
    // A list's count: first what the section kept that stood before the list.
    bool count(int code, Adesk::Int32& n) override
    {
        if (!mLevels.empty()) {
            Level& level = mLevels.back();
            mPath.push_back(level.lists);
            const bool ok = writePlaced();
            mPath.pop_back();
            if (!ok) return false;
            level.current = level.lists++;
            level.elements = 0;
        }
        return int32(code, n);
    }
    bool enterElement() override
    {
        if (mLevels.empty()) return true;
        Level& level = mLevels.back();
        mPath.push_back(level.current);
        mPath.push_back(level.elements++);
        mLevels.emplace_back();
        return true;
    }
    // After an element's fields, what the section kept that stood in it.
    bool leaveElement() override
    {
        if (mLevels.size() < 2) return true;
        const bool ok = writePlaced();
        mLevels.pop_back();
        mPath.resize(mPath.size() - 2);
        return ok;
    }

private:
    // A kept section no field named, with its marker (a section passed over keeps its own).
    bool write(size_t i)
    {
        mWritten[i] = true;
        const auto& s = mpKept->sections[i];
        if (!s.first.empty() && m->writeString(AcDb::kDxfSubclass, s.first.c_str()) != Acad::eOk)
            return false;
        return append(s.second);
    }
    // Whether a write comes to place a (a path of ZHostKeptPlace) before place b: by the first step
    // they differ in, and where one leads on from the other, the start of a list (the shorter, of an
    // odd length) before its elements, the end of an element (the shorter, of an even length) after
    // what is in it.
    static bool writtenBefore(const std::vector<Adesk::Int32>& a, const std::vector<Adesk::Int32>& b)
    {
        const size_t n = std::min(a.size(), b.size());
        for (size_t k = 0; k < n; ++k)
            if (a[k] != b[k]) return a[k] < b[k];
        if (a.size() == b.size()) return false;
        const bool listStart = n % 2 == 1;
        return (a.size() < b.size()) == listStart;
    }
    // The section's items that go back among its lists, in the order the write comes to them, and
    // their codes.
    void placeIn(const std::wstring& section)
    {
        mPlaced.clear();
        mNextPlaced = 0;
        mPlacedCodes.clear();
        mPath.clear();
        mLevels.assign(1, Level());
        for (size_t i = 0; mpKept && i < mpKept->placed.size(); ++i) {
            if (mPlacedWritten[i] || mpKept->placed[i].section != section) continue;
            mPlaced.push_back(i);
            HostDxfFiler items;
            const bool readable = items.readText(mpKept->placed[i].text);
            for (size_t k = 0; readable && k < items.itemCount(); ++k)
                mPlacedCodes.push_back(items.itemCode(k));
        }
        std::stable_sort(mPlaced.begin(), mPlaced.end(), [this](size_t a, size_t b) {
            return writtenBefore(mpKept->placed[a].path, mpKept->placed[b].path);
        });
        std::sort(mPlacedCodes.begin(), mPlacedCodes.end());
        mPlacedCodes.erase(std::unique(mPlacedCodes.begin(), mPlacedCodes.end()), mPlacedCodes.end());
        if (mPlaced.empty()) mLevels.clear();  // nothing to place: the lists need not be followed
    }
    // The items placed where the write stands (mPath). Those whose places it passed (an object changed
    // since it was read has fewer elements) go after the section's fields.
    bool writePlaced()
    {
        while (mNextPlaced < mPlaced.size() &&
               writtenBefore(mpKept->placed[mPlaced[mNextPlaced]].path, mPath))
            ++mNextPlaced;
        for (; mNextPlaced < mPlaced.size() && mpKept->placed[mPlaced[mNextPlaced]].path == mPath;
             ++mNextPlaced) {
            mPlacedWritten[mPlaced[mNextPlaced]] = true;
            if (!append(mpKept->placed[mPlaced[mNextPlaced]].text)) return false;
        }
        return true;
    }
    // After a section's own fields, the items it kept.
    bool flush()
    {
        for (size_t k = 0; mbInSection && k < mPlaced.size(); ++k)
            if (!mPlacedWritten[mPlaced[k]]) {
                mPlacedWritten[mPlaced[k]] = true;
                if (!append(mpKept->placed[mPlaced[k]].text)) return false;
            }
        mPlaced.clear();
        mLevels.clear();
        for (size_t i = 0; mpKept && mbInSection && i < mpKept->sections.size(); ++i)
            if (!mWritten[i] && mpKept->sections[i].first == mCurrent) {
                mWritten[i] = true;
                return append(mpKept->sections[i].second);
            }
        return true;
    }
    bool append(const std::string& text) { return text.empty() || (mpHost && mpHost->appendText(text)); }
    void gatherLater(const std::vector<int>& codes) override
    {
        mGathered = codes;
        mAnswers.clear();
    }
    bool mayLeaveOut(int code) override
    {
        if (!mpKept || !mbInSection) return true;
        // Asked for every field at its default, a list's for each element: the section's answers
        // are kept until the next section or what it gathers changes them.
        for (const auto& a : mAnswers)
            if (a.first == code) return a.second;
        // The kept items flush() writes after the section's own fields, and for a code the section
        // gathers, those of the sections written after it but another program's classes' and those
        // a section defines as its own (a read gathers the first of them where the section holds none
        // of the code).
        const bool gathered = std::find(mGathered.begin(), mGathered.end(), code) != mGathered.end();
        bool own = true, may = true;
        for (size_t i = 0; may && i < mpKept->sections.size(); ++i) {
            const auto& s = mpKept->sections[i];
            if (mWritten[i]) continue;
            const bool current = own && s.first == mCurrent;
            own = own && !current;
            if (current || (gathered && !s.first.empty() && !zhost::sectionOwnsCode(s.first, code)))
                may = !keptHas(i, code);
        }
        // Those that go back among the lists of the section, and for a code it gathers among those of
        // the sections after it; and those before the record's first marker, which a read takes for a
        // field its section lacks (a drawing's save writes them there; a record filed alone has none).
        for (size_t i = 0; may && gathered && i < mpKept->placed.size(); ++i) {
            const ZHostKeptPlace& p = mpKept->placed[i];
            if (!mPlacedWritten[i] && p.section != mCurrent && !zhost::sectionOwnsCode(p.section, code))
                may = !placedHas(i, code);
        }
        may = may && !std::binary_search(mPlacedCodes.begin(), mPlacedCodes.end(), code) &&
              !(m->database() && headHas(code));
        mAnswers.emplace_back(code, may);
        return may;
    }
    // Whether kept section i has an item of the code (any code, for text that does not read as
    // items). Its codes are read once for the record.
    bool keptHas(size_t i, int code)
    {
        if (mCodes.empty()) mCodes.resize(mpKept->sections.size());
        KeptCodes& c = mCodes[i];
        if (!c.read) {
            c.read = true;
            HostDxfFiler items;
            c.readable = items.readText(mpKept->sections[i].second);
            const size_t n = c.readable ? items.itemCount() : 0;
            zhost::countLookupSteps(n);
            for (size_t k = 0; k < n; ++k) c.codes.push_back(items.itemCode(k));
            std::sort(c.codes.begin(), c.codes.end());
            c.codes.erase(std::unique(c.codes.begin(), c.codes.end()), c.codes.end());
        }
        return !c.readable || std::binary_search(c.codes.begin(), c.codes.end(), code);
    }
    // Whether kept place i has an item of the code (any code, for text that does not read as items).
    bool placedHas(size_t i, int code) const
    {
        HostDxfFiler items;
        if (!items.readText(mpKept->placed[i].text)) return true;
        for (size_t k = 0; k < items.itemCount(); ++k)
            if (items.itemCode(k) == code) return true;
        return false;
    }
    // Whether the items kept before the record's first marker have one of the code outside the
    // applications' groups (a group runs to its first close; one not closed is its opening alone).
    bool headHas(int code)
    {
        if (!mbHeadRead) {
            mbHeadRead = true;
            HostDxfFiler items;
            mbHeadReadable = items.readText(mpKept->head);
            const size_t n = mbHeadReadable ? items.itemCount() : 0;
            for (size_t k = 0; k < n; ++k) {
                const HostDxfFiler::Item item = items.item(k);
                if (item.code != 102 || item.value.empty() || item.value[0] != '{') {
                    mHeadCodes.push_back(item.code);
                    continue;
                }
                size_t close = k + 1;
                while (close < n && !(items.itemCode(close) == 102 && items.item(close).value == "}"))
                    ++close;
                if (close < n) k = close;
            }
            std::sort(mHeadCodes.begin(), mHeadCodes.end());
        }
        return !mbHeadReadable || std::binary_search(mHeadCodes.begin(), mHeadCodes.end(), code);
    }
    // The first item of the code among those flush() writes after the section's own fields.
    bool peekString(int code, std::wstring& s) override
    {
        for (size_t i = 0; mpKept && mbInSection && i < mpKept->sections.size(); ++i) {
            if (mWritten[i] || mpKept->sections[i].first != mCurrent) continue;
            HostDxfFiler items;
            if (!items.readText(mpKept->sections[i].second)) return false;
            for (size_t k = 0; k < items.itemCount(); ++k)
                if (items.itemCode(k) == code) {
                    s = zhost::dxfText(items.item(k).value);
                    return true;
                }
            return false;
        }
        return false;
    }

    AcDbDxfFiler* m;
    HostDxfFiler* mpHost;
    const ZHostKept* mpKept;
    std::vector<bool> mWritten;
    std::wstring mCurrent;
    bool mbInSection = false;  // nothing is kept before the first section
    std::vector<int> mGathered;
    std::vector<std::pair<int, bool>> mAnswers;  // mayLeaveOut's in the section, by code
    struct KeptCodes
    {
        bool read = false, readable = true;
        std::vector<int> codes;  // sorted, each once
    };
    std::vector<KeptCodes> mCodes;  // by kept section, once asked
    bool mbHeadRead = false, mbHeadReadable = true;
    std::vector<int> mHeadCodes;  // sorted
    // Where the write of the section stands among its lists: the path of ZHostKeptPlace, and for the
    // section and each element being written, the lists begun in it, the one being written and the
    // elements of that begun.
    std::vector<Adesk::Int32> mPath;
    struct Level
    {
        Adesk::Int32 lists = 0, current = 0, elements = 0;
    };
    std::vector<Level> mLevels;
    std::vector<size_t> mPlaced;  // the section's kept places (in mpKept->placed), in write order
    size_t mNextPlaced = 0;
    std::vector<int> mPlacedCodes;  // their codes, sorted, each once
    std::vector<bool> mPlacedWritten;
};

// Reads by group code (see Fields.h) over the items of the record from the filer's position to the
// end of the object.
class DxfIn : public ZHostFields
{
public:
    // The record is looked through only as far as the sections asked for: an object's part of a
    // record is read without passing over the parts of the classes derived from it.
    explicit DxfIn(HostDxfFiler& f) : m(f), mStart(f.position()), mnItems(f.itemCount()), mNext(mStart)
    {
        mScopes.push_back(Scope{mStart, mStart, mStart, -1, false, mStart});  // nothing until a section opens
        // The items before the first marker; none in a record without markers, one section.
        mLeadEnd = mStart;
        while (mLeadEnd < mnItems && m.itemCode(mLeadEnd) != 0 && m.itemCode(mLeadEnd) != AcDb::kDxfSubclass)
            ++mLeadEnd;
        if (mLeadEnd == mnItems || m.itemCode(mLeadEnd) == 0) mLeadEnd = mStart;
        mTaken.resize(mLeadEnd - mStart, false);
        for (size_t i = mStart; i < mLeadEnd; ++i) mLeadCodes.push_back(m.itemCode(i));
        std::sort(mLeadCodes.begin(), mLeadCodes.end());
        mLeadCodes.erase(std::unique(mLeadCodes.begin(), mLeadCodes.end()), mLeadCodes.end());
    }
    // A read again of the record, the items strays() gave standing in the section that gathers them,
    // and those lead() gave in their classes' sections.
    DxfIn(HostDxfFiler& f, std::vector<size_t> strays,
          std::vector<std::pair<size_t, std::wstring>> leadFields)
        : DxfIn(f)
    {
        mbAgain = true;
        mStrays = std::move(strays);
        mLeadFields = std::move(leadFields);
        for (size_t at : mStrays)
            if (mTaken.size() < at + 1 - mStart) mTaken.resize(at + 1 - mStart, false);
    }
    bool reading() const override { return true; }
    bool dxf() const override { return true; }
    bool standard() const override { return !mbOld; }
    void markOldLayout(int otherField) override
    {
        mbOld = true;
        if (otherField >= 0) mOtherFields.push_back(otherField);
    }
    AcDbDatabase* database() const override { return m.database(); }

    bool subclass(const ACHAR* name) override
    {
        mScopes.resize(1);
        mResume.clear();
        mbGathering = false;
        mAsked = name ? name : L"";
        if (!mbWhole) {
            // The next marker of the name: other classes' sections on the way are passed over.
            const ACHAR* const wanted = name ? name : L"";
            bool marker = mNext > mStart;
            size_t k = mNext;
            for (; k < mnItems && m.itemCode(k) != 0; ++k) {
                if (m.itemCode(k) != AcDb::kDxfSubclass) continue;
                marker = true;
                if (!isTextOf(m.item(k).value, wanted)) continue;
                // Sections passed over on the way (another program's classes between ours) are
                // kept whole, marker and all.
                for (size_t at = mNext; at < k; at = sectionEnd(at + 1))
                    if (m.itemCode(at) == AcDb::kDxfSubclass)
                        mPassed.push_back(Section{at, sectionEnd(at + 1), L""});
                const size_t end = sectionEnd(k + 1);
                open(k + 1, end, name ? name : L"");
                mNext = end;
                mbOpened = true;
                return true;
            }
            // A record without any marker is one section for every class.
            mbWhole = !marker;
            if (mbWhole) mEnd = k;
        }
        if (mbWhole) {
            open(mStart, mEnd, L"");
            mWholeName = name ? name : L"";
            return true;
        }
        // A class the record has no section of: its fields keep their values.
        mScopes[0] = Scope{mNext, mNext, mNext, -1, false, mNext};
        mbOpened = false;
        return true;
    }
    bool present(int code) override { return asked(code, find(code, false)) != kNone; }
    bool inSection(int code) override
    {
        const size_t at = find(code, false);
        return at != kNone && at >= mScopes.back().lo && at < mScopes.back().hi;
    }
    bool presentBefore(int code, int other) override
    {
        // The other code is looked for only up to the item found: a list's elements each ask.
        const size_t at = find(code, false);
        return at != kNone && find(other, false, at) == kNone;
    }
    bool hasSection(const ACHAR* name, int code) override
    {
        for (size_t k = mNext; !mbWhole && k < mnItems && m.itemCode(k) != 0; ++k) {
            if (m.itemCode(k) != AcDb::kDxfSubclass || !isTextOf(m.item(k).value, name ? name : L""))
                continue;
            if (code < 0) return true;
            for (size_t i = k + 1; i < sectionEnd(k + 1); ++i)
                if (m.itemCode(i) == code) return true;
        }
        return false;
    }
    bool whole() const override { return mbWhole; }
    void gatherLater(const std::vector<int>& codes) override
    {
        if (mScopes.size() != 1) return;
        mbGathering = !mStrays.empty();
        mbHomeOpened = mbOpened && !mbWhole;
        mHomeName = mAsked;
        mHome = mScopes[0].lo;
        mHomeEnd = mScopes[0].hi;
        mGathered = codes;
    }
    // After a read: for each code the section gathers where it holds none, the last item of it that
    // stands before the first marker (the one other readers keep of a record's head), else the first
    // that a section read after it left unread, in file order; none where the section gathers nothing.
    // Sections passed over are another program's classes, whose items are their own, and so are the
    // items of a code a section read defines as its own.
    std::vector<size_t> strays() const
    {
        std::vector<size_t> out;
        if (mGathered.empty() || mbWhole) return out;
        std::vector<int> wanted;
        for (int code : mGathered) {
            size_t i = mHome;
            while (i < mHomeEnd && m.itemCode(i) != code) ++i;
            if (i == mHomeEnd ||
                (mbOld && std::find(mOtherFields.begin(), mOtherFields.end(), code) != mOtherFields.end()))
                wanted.push_back(code);
        }
        auto gather = [&](size_t first, size_t end, const std::wstring& section) {
            for (size_t i = first; i < end && !wanted.empty(); ++i) {
                if (mTaken[i - mStart]) continue;
                const auto code = std::find(wanted.begin(), wanted.end(), m.itemCode(i));
                if (code == wanted.end() || zhost::sectionOwnsCode(section, *code)) continue;
                out.push_back(i);
                wanted.erase(code);
            }
        };
        for (size_t i = mLeadEnd; i-- > mStart && !wanted.empty();) gather(i, i + 1, std::wstring());
        for (const Section& s : mSections)
            if (s.first > mHome) gather(s.first, s.end, s.name);
        std::sort(out.begin(), out.end());
        return out;
    }
    // What a read makes of the items before the first marker: those that are fields of one of the
    // record's classes whose section (or the record) holds no item of their code, each the last of its
    // code there (as other readers take a record's head), with its class (those of a code the section
    // that gathers takes, strays, are left to it); and those of a code more than one class lacks, or
    // that a list reads, which cannot be told to be any one field: a save leaves them out (a point's
    // with its y and z), and the open says so.
    struct Lead
    {
        std::vector<std::pair<size_t, std::wstring>> fields;
        std::vector<size_t> leftOut;  // in file order
        std::vector<int> untold;      // the codes left out
    };
    Lead lead() const
    {
        Lead out;
        if ((mLacked.empty() && mListCodes.empty()) || mbWhole) return out;
        std::vector<std::pair<int, std::wstring>> lacked = mLacked;
        std::sort(lacked.begin(), lacked.end());
        std::set<int> done;
        for (size_t i = mLeadEnd; i-- > mStart;) {
            const int code = m.itemCode(i);
            if (mTaken[i - mStart] || std::find(mGathered.begin(), mGathered.end(), code) != mGathered.end())
                continue;
            const auto classes = std::equal_range(lacked.begin(), lacked.end(), code, ByCode{});
            const bool list = std::find(mListCodes.begin(), mListCodes.end(), code) != mListCodes.end();
            if (list || classes.second - classes.first > 1) {
                if (done.insert(code).second) out.untold.push_back(code);
                out.leftOut.push_back(i);
                for (size_t k = i + 1, y = 1;
                     y <= 2 && k < mLeadEnd && isPointCode(code) && m.itemCode(k) == code + 10 * int(y);
                     ++k, ++y)
                    out.leftOut.push_back(k);
            } else if (classes.first != classes.second && done.insert(code).second) {
                out.fields.emplace_back(i, classes.first->second);
            }
        }
        std::sort(out.fields.begin(), out.fields.end());
        std::sort(out.leftOut.begin(), out.leftOut.end());
        out.leftOut.erase(std::unique(out.leftOut.begin(), out.leftOut.end()), out.leftOut.end());
        return out;
    }
    // The items before the first marker that a save leaves out (lead()), and the codes they are of.
    void leaveOut(std::vector<size_t> items, std::vector<int> codes)
    {
        mLeftOut = std::move(items);
        mUntold = std::move(codes);
    }
    // The items nothing read that go back with the section that gathers, in file order: the strays
    // nothing read, or in a record without markers (which a save writes in sections, a read of it
    // then gathering) the first item of each code the section gathers where it read none. Those
    // before the first marker that no field read go back there (finish).
    std::vector<size_t> keptWithHome() const
    {
        std::vector<size_t> out;
        if (!mbWhole) {
            for (size_t i : mStrays)
                if (!mTaken[i - mStart]) out.push_back(i);
            std::sort(out.begin(), out.end());
            return out;
        }
        std::vector<size_t> first(mGathered.size(), kNone);
        std::vector<bool> read(mGathered.size(), false);
        for (size_t i = mStart; i < mEnd; ++i) {
            const auto at = std::find(mGathered.begin(), mGathered.end(), m.itemCode(i));
            if (at == mGathered.end()) continue;
            const size_t k = size_t(at - mGathered.begin());
            if (first[k] == kNone) first[k] = i;
            read[k] = read[k] || mTaken[i - mStart];
        }
        for (size_t k = 0; k < first.size(); ++k)
            if (first[k] != kNone && !read[k]) out.push_back(first[k]);
        std::sort(out.begin(), out.end());
        return out;
    }
    void keepAs(const ACHAR* name) override
    {
        if (mbWhole) mWholeName = name ? name : L"";
        for (Section& s : mSections)
            if (!mbWhole && s.first == mScopes[0].lo) s.name = name ? name : L"";
    }
    bool peekString(int code, std::wstring& s) override
    {
        const size_t at = asked(code, find(code, false));
        if (at == kNone) return false;
        s = zhost::dxfText(m.item(at).value);
        return true;
    }
    bool passCount(int code) override
    {
        const size_t at = find(code, true);
        if (at == kNone || !zhost::dxfWhole(m.item(at).value)) return false;
        taken(at, at + 1);
        return true;
    }

    bool real(int c, double& v) override
    {
        if (!take(c)) return mbOk;
        v = rb.resval.rreal;
        return true;
    }
    bool int16(int c, Adesk::Int16& v) override
    {
        if (!take(c)) return mbOk;
        v = rb.resval.rint;
        return true;
    }
    bool int32(int c, Adesk::Int32& v) override
    {
        if (!take(c)) return mbOk;
        const Adesk::Int64 n = rb.resval.mnLongLong;
        if (n < INT32_MIN || n > INT32_MAX) return false;
        v = Adesk::Int32(n);
        return true;
    }
    bool point(int c, AcGePoint3d& p) override
    {
        if (!take(c)) return mbOk;
        p.set(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
        return true;
    }
    bool point2d(int c, AcGePoint2d& p) override
    {
        if (!take(c)) return mbOk;
        p.set(rb.resval.rpoint[0], rb.resval.rpoint[1]);
        return true;
    }
    bool vector(int c, AcGeVector3d& v) override
    {
        if (!take(c)) return mbOk;
        v.set(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
        return true;
    }
    bool string(int c, std::wstring& s) override
    {
        if (!take(c)) return mbOk;
        s = rb.resval.rstring ? rb.resval.rstring : L"";
        return true;
    }
    bool id(int c, AcDbObjectId& id) override
    {
        if (!take(c)) return mbOk;
        id.setFromOldId(Adesk::Int64(rb.resval.rlname[0]));
        return true;
    }

    // Leaves the filer where the next class's part starts: at the marker after the last section
    // read, or at the end of the record; where it read no section, at the first marker, since what
    // stands before it was read as fields or goes back before it (kept again after the fields, a
    // field's item was written twice, or taken by the read of the save for another). What the
    // sections read held beyond their fields is kept.
    void finish(AcDbObject* pObj)
    {
        const size_t to = mSections.empty() ? mLeadEnd : mbWhole ? mEnd : mNext;
        m.setPosition(to);
        if (mbRanOut && m.filerStatus() == Acad::eOk) m.setFilerStatus(Acad::eEndOfObject);
        if (!pObj) return;
        ZHostKept* pKept = zhost::keptForChange(pObj);
        if (pKept) pKept->sections.clear(), pKept->placed.clear(), pKept->head.clear();
        // What stood before the first marker and nothing read goes back there, but for the strays the
        // section that gathers keeps and what cannot be told to be one field, which the open names.
        HostDxfFiler lead;
        for (size_t i = mStart; i < mLeadEnd; ++i)
            if (!mTaken[i - mStart] && std::find(mStrays.begin(), mStrays.end(), i) == mStrays.end() &&
                !std::binary_search(mLeftOut.begin(), mLeftOut.end(), i))
                lead.appendItem(m.item(i).code, m.item(i).value);
        if (AcDbDatabase* pDb = m.database())
            zhost::drawingState(pDb).untoldLeadCodes.insert(mUntold.begin(), mUntold.end());
        if (lead.itemCount() != 0) {
            if (!pKept) pKept = zhost::keptForChange(pObj, true);
            pKept->head = lead.takeText();
        }
        // In file order. Where sections were passed over, the sections read stand beside them even
        // with nothing left, so that a write puts the passed ones back where they stood.
        std::vector<Section> all = mSections;
        all.insert(all.end(), mPassed.begin(), mPassed.end());
        // What goes back after the fields of the section that gathers: where the record has no
        // section of its class, in one of their own where it would stand.
        const std::vector<size_t> home = keptWithHome();
        if (!home.empty() && !mbHomeOpened) all.push_back(Section{mHome, mHome, mHomeName, true});
        std::sort(all.begin(), all.end(), [](const Section& a, const Section& b) {
            return a.first != b.first ? a.first < b.first : a.gathers && !b.gathers;
        });
        std::unique_ptr<ListTree> pTree;  // made for the first item kept of a section read
        for (const Section& s : all) {
            const bool passed = s.name.empty() && !mbWhole;
            HostDxfFiler rest;
            // Those of a code a list of the section reads, by where they stood among its lists (in a
            // record without markers, among the lists of the class that read them).
            std::vector<std::wstring> classes;
            std::vector<std::pair<ZHostKeptPlace, std::vector<size_t>>> placed;
            auto kept = [&](size_t i) {
                return passed || !(mTaken[i - mStart] || std::binary_search(home.begin(), home.end(), i));
            };
            for (size_t i = s.first; i < s.end; ++i) {
                if (!kept(i)) continue;
                // A point's y and z that follow its x are one item with it: kept or placed, they go
                // together (a reader takes an x without its y for damage).
                size_t last = i;
                while (last + 1 < s.end && last < i + 2 && isPointCode(m.itemCode(i)) &&
                       m.itemCode(last + 1) == m.itemCode(last) + 10 && kept(last + 1))
                    ++last;
                if (!passed && !mLists.empty() && !pTree) pTree.reset(new ListTree(listTree()));
                if (pTree && classes.empty())
                    classes = mbWhole ? classesOf(*pTree, s.first) : std::vector{s.name};
                ZHostKeptPlace place;
                for (size_t k = 0; !passed && place.path.empty() && k < classes.size(); ++k) {
                    place.section = classes[k];
                    place.path = placeOf(*pTree, s.first, mbWhole ? classes[k] : std::wstring(), i);
                }
                if (place.path.empty()) {
                    for (size_t k = i; k <= last; ++k) rest.appendItem(m.item(k).code, m.item(k).value);
                } else {
                    auto at = std::find_if(placed.begin(), placed.end(), [&](const auto& p) {
                        return p.first.section == place.section && p.first.path == place.path;
                    });
                    if (at == placed.end())
                        at = placed.emplace(placed.end(), std::move(place), std::vector<size_t>());
                    for (size_t k = i; k <= last; ++k) at->second.push_back(k);
                }
                i = last;
            }
            for (auto& p : placed) {
                HostDxfFiler items;
                for (size_t i : p.second) items.appendItem(m.item(i).code, m.item(i).value);
                p.first.text = items.takeText();
                if (!pKept) pKept = zhost::keptForChange(pObj, true);
                pKept->placed.push_back(std::move(p.first));
            }
            if (!passed && (s.gathers || (mbHomeOpened && s.first == mHome)))
                for (size_t i : home) rest.appendItem(m.item(i).code, m.item(i).value);
            std::string text = rest.takeText();
            if (text.empty() && mPassed.empty()) continue;
            if (!pKept) pKept = zhost::keptForChange(pObj, true);
            // What a record without markers kept goes back after the last section's fields, as that
            // section's.
            pKept->sections.emplace_back(mbWhole && !s.gathers ? mWholeName : s.name, std::move(text));
        }
    }
    bool ranOut() const { return mbRanOut; }

protected:
    bool count(int code, Adesk::Int32& n) override
    {
        asked(code, kNone, true);
        mTook = kNone;
        if (!int32(code, n)) return false;
        Scope& s = mScopes.back();
        // A list's elements follow its count: an item of their codes before it stands outside the list.
        const size_t at = mTook >= s.lo && mTook < s.hi ? mTook : kNone;
        if (at != kNone) s.next = std::max(s.next, at + 1);
        mLists.push_back(ListRead{mScopes[0].lo, mAsked, s.list, s.element, s.lists++, code, at, {}});
        s.lastList = mLists.size() - 1;
        return true;
    }
    bool enterElement() override
    {
        const Scope& parent = mScopes.back();
        // An element starts at an item not yet taken; none left, the list has ended.
        size_t i = parent.next;
        while (i < parent.hi && mTaken[i - mStart]) ++i;
        if (i >= parent.hi) {
            mbRanOut = true;
            return false;
        }
        Scope element{parent.next, parent.hi, parent.next, -1, false, parent.next};
        element.list = parent.lastList;
        if (element.list != kNone) element.element = Adesk::Int32(mLists[element.list].elements.size());
        element.lateFrom = mLate.size();
        mScopes.push_back(element);
        return true;
    }
    bool leaveElement() override
    {
        const Scope s = mScopes.back();
        mScopes.pop_back();
        if (s.found && s.list != kNone) mLists[s.list].elements.emplace_back(s.lo, s.end);
        Scope& parent = mScopes.back();
        if (s.found) {
            parent.next = std::max(parent.next, s.end);
            parent.end = std::max(parent.end, s.end);
            parent.found = true;
        } else {
            mbRanOut = true;
        }
        return s.found;
    }

private:
    static constexpr size_t kNone = size_t(-1);
    struct Scope
    {
        size_t lo, hi;  // the items the scope reads
        size_t next;    // where its next element starts
        int key;        // an element's first code, once read
        bool found;     // something was read in it
        size_t end;     // past the last item read in it
        // An element's list (in mLists) and its index there.
        size_t list = kNone;
        Adesk::Int32 element = -1;
        Adesk::Int32 lists = 0;   // the lists begun in it
        size_t lastList = kNone;  // the last of them, whose elements are being read
        size_t lateFrom = 0;      // its codes asked after a list of it began: in mLate from here
    };
    // A list a read of DXF met: its place among the lists of its section or element, and where its
    // count and each element stood. What the section keeps goes back where it stood among them
    // (placeOf).
    struct ListRead
    {
        size_t section;    // the section's first item
        std::wstring cls;  // the class that read it (a record without markers is one section for all)
        size_t parent;     // the list of the element it stands in; kNone for the section's own
        Adesk::Int32 parentElement, ordinal;
        int countCode;
        size_t countAt;                                   // kNone where the count was not found
        std::vector<std::pair<size_t, size_t>> elements;  // each one's first item, and past its last read
    };
    // A code a section or element asked for after a list of it began: an item kept before that list
    // or in it, written back there, would be taken for this field, which a save writes after it.
    struct LateAsk
    {
        size_t section, list;  // the element's list (kNone for the section itself)
        Adesk::Int32 element, listsBegun;
        int code;
    };
    struct ListTree
    {
        // By list, where its last element ends: at the first item read after the last one read in it
        // (its parent's next field, or the next list's count), else at the end of the record read. A
        // save writes what the element kept after its fields and before that item, where a read of the
        // save finds it again.
        std::vector<size_t> lastEnds;
        std::vector<std::vector<size_t>> children;    // by list, the lists in its elements in file order
        std::vector<std::pair<size_t, size_t>> tops;  // the sections' own lists: (section, list), in order
        std::vector<LateAsk> late;                    // mLate in the order of lateKey
    };
    static std::tuple<size_t, size_t, Adesk::Int32, int> lateKey(const LateAsk& a)
    {
        return std::make_tuple(a.section, a.list, a.element, a.code);
    }
    ListTree listTree() const
    {
        ListTree t;
        t.children.resize(mLists.size());
        t.lastEnds.assign(mLists.size(), kNone);
        // The first item read at or after each item: one pass for every list.
        std::vector<size_t> nextTaken(mTaken.size() + 1, mStart + mTaken.size());
        for (size_t k = mTaken.size(); k-- > 0;) nextTaken[k] = mTaken[k] ? mStart + k : nextTaken[k + 1];
        for (size_t l = 0; l < mLists.size(); ++l) {
            const auto& e = mLists[l].elements;
            if (!e.empty()) t.lastEnds[l] = nextTaken[std::min(e.back().second - mStart, mTaken.size())];
        }
        for (size_t l = 0; l < mLists.size(); ++l) {
            if (mLists[l].parent != kNone)
                t.children[mLists[l].parent].push_back(l);
            else
                t.tops.emplace_back(mLists[l].section, l);
        }
        std::sort(t.tops.begin(), t.tops.end());
        t.late = mLate;
        std::sort(t.late.begin(), t.late.end(),
                  [](const LateAsk& a, const LateAsk& b) { return lateKey(a) < lateKey(b); });
        return t;
    }
    // The classes whose lists the section from `section` holds, in the order they were read.
    std::vector<std::wstring> classesOf(const ListTree& t, size_t section) const
    {
        std::vector<std::wstring> out;
        const auto tops = std::equal_range(t.tops.begin(), t.tops.end(), section, ByFirst{});
        for (auto at = tops.first; at != tops.second; ++at)
            if (std::find(out.begin(), out.end(), mLists[at->second].cls) == out.end())
                out.push_back(mLists[at->second].cls);
        return out;
    }
    // Whether the scope of the list asked for the code after the list (of ordinal asked.listsBegun)
    // began.
    static bool askedLater(const ListTree& t, const LateAsk& asked)
    {
        const auto by = [](const LateAsk& a, const LateAsk& b) { return lateKey(a) < lateKey(b); };
        const auto same = std::equal_range(t.late.begin(), t.late.end(), asked, by);
        return std::any_of(same.first, same.second,
                           [&asked](const LateAsk& a) { return a.listsBegun > asked.listsBegun; });
    }
    // Where item i of the section from `section`, which nothing read, goes back among the section's
    // lists (a path of ZHostKeptPlace), on the side of each list where it stood: before the first list
    // it stood before, or in the element of a list it stood in (an element running up to the next one,
    // the last up to ListTree::lastEnds), there the same among the element's lists, else after the
    // element's fields. Empty for an item that goes back after the section's fields: one after its
    // lists, or one a field asked for after the list, or the list's count, would take first.
    std::vector<Adesk::Int32> placeOf(const ListTree& t, size_t section, const std::wstring& cls,
                                      size_t i) const
    {
        std::vector<Adesk::Int32> path;
        const int code = m.itemCode(i);
        size_t parent = kNone;
        Adesk::Int32 element = -1;
        std::vector<size_t> lists;
        const auto tops = std::equal_range(t.tops.begin(), t.tops.end(), section, ByFirst{});
        for (auto at = tops.first; at != tops.second; ++at)
            if (cls.empty() || mLists[at->second].cls == cls) lists.push_back(at->second);
        for (;;) {
            size_t into = kNone;
            for (size_t l : lists) {
                const ListRead& list = mLists[l];
                if (list.parentElement != element) continue;
                const auto& e = list.elements;
                const size_t start = !e.empty()              ? e.front().first
                                     : list.countAt != kNone ? list.countAt + 1
                                                             : kNone;
                const bool before = start != kNone && i < start;
                size_t k = 0;
                if (!before) {
                    const auto after = std::upper_bound(e.begin(), e.end(), std::make_pair(i, kNone));
                    if (after == e.begin()) continue;
                    k = size_t(after - e.begin()) - 1;
                    if (after == e.end() && i >= t.lastEnds[l]) continue;
                }
                // Before the list or in it, where a field asked for after the list began, or the list's
                // count, would not take it first.
                if (askedLater(t, LateAsk{section, parent, element, list.ordinal, code}) ||
                    (before && code == list.countCode))
                    return path;
                path.push_back(list.ordinal);
                if (before) return path;
                path.push_back(Adesk::Int32(k));
                into = l;
                element = Adesk::Int32(k);
                break;
            }
            if (into == kNone) return path;
            parent = into;
            lists = t.children[into];
        }
    }
    struct Section
    {
        size_t first, end;
        std::wstring name;
        bool gathers = false;  // what goes back with a section that gathers, where the record has none
    };

    // Where a section from first ends: at the next marker or the end of the record.
    size_t sectionEnd(size_t first) const
    {
        size_t k = first;
        while (k < mnItems && m.itemCode(k) != 0 && m.itemCode(k) != AcDb::kDxfSubclass) ++k;
        return k;
    }
    void open(size_t first, size_t end, const std::wstring& name)
    {
        if (mTaken.size() < end - mStart) mTaken.resize(end - mStart, false);
        if (first > mStart) mTaken[first - 1 - mStart] = true;  // the marker
        mScopes[0] = Scope{first, end, first, -1, false, first};
        mScopes[0].lateFrom = mLate.size();
        for (const Section& s : mSections)
            if (s.first == first) return;
        mSections.push_back(Section{first, end, name});
    }
    // Whether an item of the code starts an element of a list being read (so ends the elements
    // inside it).
    bool startsElement(int code) const
    {
        for (size_t k = 1; k < mScopes.size(); ++k)
            if (mScopes[k].key == code) return true;
        return false;
    }
    // The first item of the code not yet taken in the innermost scope (before item limit). In an
    // element the search stops at the next element's first item, but for the element's own first
    // code repeated (the corners of a box); an element's first read fixes where it starts.
    size_t find(int code, bool fix, size_t limit = kNone)
    {
        Scope& s = mScopes.back();
        const bool element = mScopes.size() > 1;
        noteAsked(s, code);
        // In a section, outside the elements of a list, only the section's end ends a search: a
        // search for a code goes on from the item of the code the last one found, every item of
        // the code before it being taken, so that a section of many items of a code (a
        // dictionary's entries) reads in steps in proportion to them.
        size_t* pResume = element ? nullptr : &resumeAt(code);
        const size_t from = pResume ? std::max(s.lo, *pResume) : s.lo;
        size_t i = from;
        for (const size_t hi = std::min(s.hi, limit); i < hi; ++i) {
            if (mTaken[i - mStart]) continue;
            const int c = m.itemCode(i);
            if (!(element && c == code && s.key == code) && startsElement(c)) break;
            if (c != code) continue;
            if (fix && element && s.key < 0) {
                s.key = code;
                s.lo = s.next = i;
            }
            zhost::countLookupSteps(i - from + 1);
            if (pResume) *pResume = i;
            return i;
        }
        zhost::countLookupSteps(i - from);
        if (pResume) *pResume = i;
        // Past the section's own items, those it gathers from later sections.
        for (size_t k = 0; mbGathering && !element && limit == kNone && k < mStrays.size(); ++k)
            if (m.itemCode(mStrays[k]) == code && !mTaken[mStrays[k] - mStart]) return mStrays[k];
        // And the fields of its class that stand before the record's markers.
        for (size_t k = 0; !element && limit == kNone && k < mLeadFields.size(); ++k)
            if (m.itemCode(mLeadFields[k].first) == code && mLeadFields[k].second == mAsked &&
                !mTaken[mLeadFields[k].first - mStart])
                return mLeadFields[k].first;
        return kNone;
    }
    struct ByFirst
    {
        bool operator()(const std::pair<size_t, size_t>& a, size_t first) const { return a.first < first; }
        bool operator()(size_t first, const std::pair<size_t, size_t>& a) const { return first < a.first; }
    };
    struct ByCode
    {
        bool operator()(const std::pair<int, std::wstring>& a, int code) const { return a.first < code; }
        bool operator()(int code, const std::pair<int, std::wstring>& a) const { return code < a.first; }
    };
    // What a field's search found (at) at the top of a section, or of a class the record has no section
    // of: where it found nothing, the section holding no item of the code, and an item of it stands
    // before the record's first marker, the class lacks the code (lead); a code a list reads
    // (its count or its elements' items) is no single field's. Noted on the first read.
    size_t asked(int code, size_t at, bool listCount = false)
    {
        if (mbAgain || mbWhole || !std::binary_search(mLeadCodes.begin(), mLeadCodes.end(), code)) return at;
        if (listCount || mScopes.size() != 1) {
            if (std::find(mListCodes.begin(), mListCodes.end(), code) == mListCodes.end())
                mListCodes.push_back(code);
            return at;
        }
        if (at != kNone) return at;
        const std::pair<int, std::wstring> key(code, mAsked);
        if (std::find(mLacked.begin(), mLacked.end(), key) != mLacked.end() ||
            std::find(mHeld.begin(), mHeld.end(), key) != mHeld.end())
            return at;
        const Scope& s = mScopes[0];
        size_t i = s.lo;
        while (i < s.hi && m.itemCode(i) != code) ++i;
        zhost::countLookupSteps(i - s.lo);
        (i < s.hi ? mHeld : mLacked).push_back(key);
        return at;
    }
    // Where the section's next search for the code starts.
    size_t& resumeAt(int code)
    {
        for (auto& r : mResume)
            if (r.first == code) return r.second;
        mResume.emplace_back(code, mScopes[0].lo);
        return mResume.back().second;
    }
    // Notes a code the scope asked for after a list of it began.
    void noteAsked(const Scope& s, int code)
    {
        if (s.lists == 0) return;
        const size_t section = mScopes[0].lo;
        for (size_t k = s.lateFrom; k < mLate.size(); ++k) {
            LateAsk& a = mLate[k];
            if (a.code == code && a.list == s.list && a.element == s.element && a.section == section) {
                a.listsBegun = s.lists;
                return;
            }
        }
        mLate.push_back(LateAsk{section, s.list, s.element, s.lists, code});
    }
    // Reads the next item of the code into rb; false when there is none (mbOk true) or when it
    // does not read (mbOk false).
    bool take(int code)
    {
        mbOk = true;
        const size_t at = asked(code, find(code, true));
        if (at == kNone) return false;
        mTook = at;
        m.setPosition(at);
        rb = resbuf();
        if (m.readResBuf(&rb) != Acad::eOk) {
            mbOk = false;
            return false;
        }
        // A stray is one item (the codes gathered are of one item each); a field before the markers
        // (a point) may take more, up to the first marker.
        const size_t end = at < mLeadEnd ? mLeadEnd : mScopes[0].hi;
        taken(at, at < end ? std::min(m.position(), end) : at + 1);
        return true;
    }
    // Items [at, end) were read.
    void taken(size_t at, size_t end)
    {
        for (size_t i = at; i < end; ++i) mTaken[i - mStart] = true;
        for (Scope& s : mScopes) {
            s.found = true;
            s.end = std::max(s.end, end);
        }
    }

    HostDxfFiler& m;
    const size_t mStart;
    const size_t mnItems;
    size_t mEnd = 0;           // a record without markers: where it ends
    bool mbWhole = false;      // it is one section for every class
    std::wstring mWholeName;   // then the last class's section that was asked for
    std::vector<bool> mTaken;  // items from mStart, as far as the sections read
    size_t mNext;              // where the search for the next section starts
    std::vector<Scope> mScopes;
    std::vector<std::pair<int, size_t>> mResume;  // the section's searches by code (find)
    std::vector<Section> mSections;
    std::vector<Section> mPassed;  // from their markers
    std::wstring mAsked;           // the class asked for last
    bool mbOpened = false;         // it has a section in the record
    // What a section gathers (gatherLater): its class and place, the codes, the items found after it.
    std::wstring mHomeName;
    size_t mHome = 0, mHomeEnd = 0;
    bool mbHomeOpened = false;
    std::vector<int> mGathered;
    std::vector<size_t> mStrays;  // in file order
    // The codes of the items before the first marker (sorted, each once); on a first read, the codes
    // each class asked for and lacked, or held; on a read again, the items before the first marker
    // that are fields of a class, with the class.
    std::vector<int> mLeadCodes;
    std::vector<std::pair<int, std::wstring>> mLacked, mHeld;
    std::vector<int> mListCodes;
    std::vector<std::pair<size_t, std::wstring>> mLeadFields;
    std::vector<size_t> mLeftOut;
    std::vector<int> mUntold;
    bool mbAgain = false;
    size_t mLeadEnd;           // the items before the first marker end here
    bool mbGathering = false;  // the section that gathers them is the one being read
    bool mbOld = false;
    std::vector<int> mOtherFields;  // then markOldLayout's codes
    bool mbOk = true;
    bool mbRanOut = false;         // a list had fewer elements than its count
    size_t mTook = kNone;          // the item take() read last
    std::vector<ListRead> mLists;  // in the order they began
    std::vector<LateAsk> mLate;
    resbuf rb;
};

template <class Filer>
Acad::ErrorStatus finish(Filer* pFiler, bool ok, Acad::ErrorStatus failed)
{
    if (ok) return pFiler->filerStatus();
    return pFiler->filerStatus() != Acad::eOk ? pFiler->filerStatus() : failed;
}

}  // namespace

namespace zhost {

Acad::ErrorStatus dwgOut(AcDbDwgFiler* pFiler, const FieldsFn& fn)
{
    if (!pFiler) return Acad::eNullObjectPointer;
    DwgOut f(pFiler);
    return finish(pFiler, fn(f), Acad::eNotApplicable);
}
Acad::ErrorStatus dwgIn(AcDbDwgFiler* pFiler, const FieldsFn& fn)
{
    if (!pFiler) return Acad::eNullObjectPointer;
    DwgIn f(pFiler);
    return finish(pFiler, fn(f), Acad::eDwgObjectImproperlyRead);
}
Acad::ErrorStatus dxfOut(AcDbDxfFiler* pFiler, const FieldsFn& fn, const AcDbObject* pObj)
{
    if (!pFiler) return Acad::eNullObjectPointer;
    DxfOut f(pFiler, pObj ? keptOf(pObj) : nullptr);
    const bool ok = fn(f) && f.finish();
    return finish(pFiler, ok, Acad::eNotApplicable);
}
Acad::ErrorStatus dxfIn(AcDbDxfFiler* pFiler, const FieldsFn& fn, AcDbObject* pObj)
{
    if (!pFiler) return Acad::eNullObjectPointer;
    HostDxfFiler* pHost = dynamic_cast<HostDxfFiler*>(pFiler);
    if (!pHost) return Acad::eNotApplicable;
    const size_t start = pHost->position();
    DxfIn f(*pHost);
    bool ok = fn(f);
    std::vector<size_t> strays = ok ? f.strays() : std::vector<size_t>();
    DxfIn::Lead lead = ok ? f.lead() : DxfIn::Lead();
    if (strays.empty() && lead.fields.empty()) {
        f.leaveOut(std::move(lead.leftOut), std::move(lead.untold));
        f.finish(ok ? pObj : nullptr);
        return finish(pFiler, ok, Acad::eDwgObjectImproperlyRead);
    }
    // Items of a section's fields standing after later markers, or of a class's before the markers:
    // the record is read again with them in that section, so that the fields take them before the
    // later sections are read.
    pHost->setPosition(start);
    DxfIn again(*pHost, std::move(strays), std::move(lead.fields));
    again.leaveOut(std::move(lead.leftOut), std::move(lead.untold));
    ok = fn(again);
    again.finish(ok ? pObj : nullptr);
    return finish(pFiler, ok, Acad::eDwgObjectImproperlyRead);
}

AcDb::LineWeight lineWeightOf(int v, AcDbDatabase* pDb)
{
    static const int kWidths[] = {0,  5,  9,  13, 15, 18,  20,  25,  30,  35,  40,  50,
                                  53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};
    if (v == AcDb::kLnWtByLayer || v == AcDb::kLnWtByBlock || v == AcDb::kLnWtByLwDefault)
        return AcDb::LineWeight(v);
    const int* pAbove = std::lower_bound(std::begin(kWidths), std::end(kWidths), v);
    if (v >= 0 && pAbove != std::end(kWidths) && *pAbove == v) return AcDb::LineWeight(v);
    // Other programs write any hundredth of a millimetre (pcb-rnd its pen widths): the nearest width,
    // the heavier of two as near, the heaviest past it; a negative value is no width, and takes the
    // default one.
    int taken = AcDb::kLnWtByLwDefault;
    if (v >= 0) taken = pAbove == std::end(kWidths) || v - pAbove[-1] < *pAbove - v ? pAbove[-1] : *pAbove;
    if (pDb) drawingState(pDb).weightsTaken.emplace(v, taken);
    return AcDb::LineWeight(taken);
}

namespace {
const double kDegreesPerRadian = 180.0 / 3.14159265358979323846;
}

double degreesOf(double radians)
{
    // To fifteen digits: a whole number of degrees is written as one (30, not 29.999999999999996),
    // and what is read and written again is the same text.
    const double degrees = radians * kDegreesPerRadian;
    char buf[32];
    std::to_chars_result r = std::to_chars(buf, buf + sizeof buf, degrees, std::chars_format::general, 15);
    double rounded = degrees;
    if (r.ec == std::errc() && std::isfinite(degrees)) std::from_chars(buf, r.ptr, rounded);
    return rounded;
}

double radiansOf(double degrees)
{
    return degrees / kDegreesPerRadian;
}

}  // namespace zhost
