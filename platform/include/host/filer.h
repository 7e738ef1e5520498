#pragma once

// The host's DWG and DXF filers and the stand-in's concrete filers.
//
// HostDwgFiler writes a binary stream of typed values: each value is a type
// tag followed by its bytes, so a read of another type fails. HostDxfFiler
// writes DXF group-code text (a group code line, then a value line) and reads
// it back strictly in order. Its numbers are decimals, a real finite and an
// integer within its group's range: any other text where one is read fails the
// read (eWrongDataType). Neither form of a drawing holds a real that is not a
// finite number: both refuse to write one (eInvalidInput, which sets their
// status), and the binary filer fails the read of one as of another type (a
// copy filer carries any value). Both run over memory and can be saved to and
// loaded from a file. Both can be told to fail at the N-th call, with or
// without setting their error status, and reading past the end of the data
// sets the status eEndOfObject.

#include <cstring>
#include <iosfwd>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "host/ge.h"
#include "host/handletable.h"
#include "host/idtypes.h"
#include "host/rx.h"

class PLATFORM_API AcDbDwgFiler : public AcRxObject
{
    ZHOST_RX_DECLARE_MEMBERS(AcDbDwgFiler)
public:
    ~AcDbDwgFiler() override;
    virtual Acad::ErrorStatus filerStatus() const = 0;
    virtual AcDb::FilerType filerType() const = 0;
    virtual void setFilerStatus(Acad::ErrorStatus es) = 0;
    virtual void resetFilerStatus() = 0;
    virtual AcDbDatabase* database() const;

    virtual Acad::ErrorStatus readInt8(Adesk::Int8* p) = 0;
    virtual Acad::ErrorStatus writeInt8(Adesk::Int8 v) = 0;
    virtual Acad::ErrorStatus readInt16(Adesk::Int16* p) = 0;
    virtual Acad::ErrorStatus writeInt16(Adesk::Int16 v) = 0;
    virtual Acad::ErrorStatus readInt32(Adesk::Int32* p) = 0;
    virtual Acad::ErrorStatus writeInt32(Adesk::Int32 v) = 0;
    virtual Acad::ErrorStatus readInt64(Adesk::Int64* p) = 0;
    virtual Acad::ErrorStatus writeInt64(Adesk::Int64 v) = 0;
    virtual Acad::ErrorStatus readUInt8(Adesk::UInt8* p) = 0;
    virtual Acad::ErrorStatus writeUInt8(Adesk::UInt8 v) = 0;
    virtual Acad::ErrorStatus readUInt16(Adesk::UInt16* p) = 0;
    virtual Acad::ErrorStatus writeUInt16(Adesk::UInt16 v) = 0;
    virtual Acad::ErrorStatus readUInt32(Adesk::UInt32* p) = 0;
    virtual Acad::ErrorStatus writeUInt32(Adesk::UInt32 v) = 0;
    virtual Acad::ErrorStatus readUInt64(Adesk::UInt64* p) = 0;
    virtual Acad::ErrorStatus writeUInt64(Adesk::UInt64 v) = 0;
    virtual Acad::ErrorStatus readBool(bool* p) = 0;
    virtual Acad::ErrorStatus writeBool(bool v) = 0;
    virtual Acad::ErrorStatus readDouble(double* p) = 0;
    virtual Acad::ErrorStatus writeDouble(double v) = 0;
    // The string is allocated by the filer; the caller frees it with acutDelBuffer.
    virtual Acad::ErrorStatus readString(ACHAR** pp) = 0;
    virtual Acad::ErrorStatus writeString(const ACHAR* s) = 0;
    virtual Acad::ErrorStatus readBytes(void* p, Adesk::UIntPtr n) = 0;
    virtual Acad::ErrorStatus writeBytes(const void* p, Adesk::UIntPtr n) = 0;
    virtual Acad::ErrorStatus readPoint2d(AcGePoint2d* p) = 0;
    virtual Acad::ErrorStatus writePoint2d(const AcGePoint2d& v) = 0;
    virtual Acad::ErrorStatus readPoint3d(AcGePoint3d* p) = 0;
    virtual Acad::ErrorStatus writePoint3d(const AcGePoint3d& v) = 0;
    virtual Acad::ErrorStatus readVector2d(AcGeVector2d* p) = 0;
    virtual Acad::ErrorStatus writeVector2d(const AcGeVector2d& v) = 0;
    virtual Acad::ErrorStatus readVector3d(AcGeVector3d* p) = 0;
    virtual Acad::ErrorStatus writeVector3d(const AcGeVector3d& v) = 0;
    virtual Acad::ErrorStatus readSoftPointerId(AcDbSoftPointerId* p) = 0;
    virtual Acad::ErrorStatus writeSoftPointerId(const AcDbSoftPointerId& id) = 0;
    virtual Acad::ErrorStatus readHardPointerId(AcDbHardPointerId* p) = 0;
    virtual Acad::ErrorStatus writeHardPointerId(const AcDbHardPointerId& id) = 0;
    virtual Acad::ErrorStatus readSoftOwnershipId(AcDbSoftOwnershipId* p) = 0;
    virtual Acad::ErrorStatus writeSoftOwnershipId(const AcDbSoftOwnershipId& id) = 0;
    virtual Acad::ErrorStatus readHardOwnershipId(AcDbHardOwnershipId* p) = 0;
    virtual Acad::ErrorStatus writeHardOwnershipId(const AcDbHardOwnershipId& id) = 0;

protected:
    AcDbDwgFiler();
};

class PLATFORM_API AcDbDxfFiler : public AcRxObject
{
    ZHOST_RX_DECLARE_MEMBERS(AcDbDxfFiler)
public:
    ~AcDbDxfFiler() override;
    virtual Acad::ErrorStatus filerStatus() const = 0;
    virtual AcDb::FilerType filerType() const = 0;
    virtual void setFilerStatus(Acad::ErrorStatus es) = 0;
    virtual void resetFilerStatus() = 0;
    virtual AcDbDatabase* database() const;

    // Reads the next item, whatever its group code. Strings and binary data
    // stay the filer's and are valid until the next read.
    virtual Acad::ErrorStatus readResBuf(resbuf* pRb) = 0;
    virtual Acad::ErrorStatus writeResBuf(const resbuf& rb) = 0;
    // Makes the item last read the next one again.
    virtual void pushBackItem() = 0;
    virtual bool atEOF() = 0;
    virtual bool atEndOfObject() = 0;
    // True, and the item consumed, when the next item is the subclass marker (100) with this name.
    virtual bool atSubclassData(const ACHAR* subClassName) = 0;

    virtual Acad::ErrorStatus writeObjectId(AcDb::DxfCode code, const AcDbObjectId& id) = 0;
    virtual Acad::ErrorStatus writeInt8(AcDb::DxfCode code, Adesk::Int8 v) = 0;
    virtual Acad::ErrorStatus writeInt16(AcDb::DxfCode code, Adesk::Int16 v) = 0;
    virtual Acad::ErrorStatus writeInt32(AcDb::DxfCode code, Adesk::Int32 v) = 0;
    virtual Acad::ErrorStatus writeInt64(AcDb::DxfCode code, Adesk::Int64 v) = 0;
    virtual Acad::ErrorStatus writeUInt8(AcDb::DxfCode code, Adesk::UInt8 v) = 0;
    virtual Acad::ErrorStatus writeUInt16(AcDb::DxfCode code, Adesk::UInt16 v) = 0;
    virtual Acad::ErrorStatus writeUInt32(AcDb::DxfCode code, Adesk::UInt32 v) = 0;
    virtual Acad::ErrorStatus writeBool(AcDb::DxfCode code, bool v) = 0;
    virtual Acad::ErrorStatus writeDouble(AcDb::DxfCode code, double v, int precision = AcDb::kDfltPrec) = 0;
    virtual Acad::ErrorStatus writeString(AcDb::DxfCode code, const ACHAR* s) = 0;
    virtual Acad::ErrorStatus writePoint2d(AcDb::DxfCode code, const AcGePoint2d& v,
                                           int precision = AcDb::kDfltPrec) = 0;
    virtual Acad::ErrorStatus writePoint3d(AcDb::DxfCode code, const AcGePoint3d& v,
                                           int precision = AcDb::kDfltPrec) = 0;
    virtual Acad::ErrorStatus writeVector2d(AcDb::DxfCode code, const AcGeVector2d& v,
                                            int precision = AcDb::kDfltPrec) = 0;
    virtual Acad::ErrorStatus writeVector3d(AcDb::DxfCode code, const AcGeVector3d& v,
                                            int precision = AcDb::kDfltPrec) = 0;
    virtual Acad::ErrorStatus writeBChunk(AcDb::DxfCode code, const ads_binary& chunk) = 0;

protected:
    AcDbDxfFiler();
};

// Failure injection shared by the stand-in filers. Calls are counted from 1:
// every read and write (and every atSubclassData) is one call. The call
// chosen answers the given status without reading or writing anything; with
// setStatus the filer's status takes that value too.
class PLATFORM_API HostFilerFaults
{
public:
    HostFilerFaults();
    void failAt(int nthCall, Acad::ErrorStatus es = Acad::eFilerError, bool setStatus = true);
    // Every call from the N-th on fails.
    void failFrom(int nthCall, Acad::ErrorStatus es = Acad::eFilerError, bool setStatus = true);
    void clearFailure();
    int callCount() const { return mnCalls; }
    void resetCallCount() { mnCalls = 0; }
    // Reading a drawing file: the handles of the file become the ids of the
    // objects made for them; a handle the map lacks reads as the null id.
    typedef zhost::HandleTable<Adesk::Int64> HandleMap;
    void setHandleMap(const HandleMap* pMap) { mpHandleMap = pMap; }
    // Reading a drawing file in which several objects had one handle: a handle of the set that a
    // record names is noted with where it names it (the DXF group code and the item's place in the
    // record; in the binary form, code 0 and the offset of the value), so that the read can say how
    // it took the reference.
    struct HandleNamed
    {
        Adesk::Int64 handle;
        int code;
        size_t at;
    };
    typedef zhost::HandleTable<bool> HandleSet;
    void watchHandles(const HandleSet* pSet, std::vector<HandleNamed>* pNamed)
    {
        mpWatched = pSet;
        mpNamed = pNamed;
    }
    // Writing a drawing file: an id is written as the handle of its object (0 for an id without one).
    void setWriteHandles(bool on) { mbWriteHandles = on; }
    // Whether the filer refused to write a real that is not a finite number: a save names the object
    // that held it.
    bool refusedNonFinite() const { return mbRefusedNonFinite; }

protected:
    Adesk::Int64 mapHandle(Adesk::Int64 handle, int code, size_t at) const;
    Adesk::Int64 outHandle(Adesk::Int64 id) const;

    // Counts one call; answers eOk or the injected status. Inline: every value read or written
    // passes here, and nearly always nothing is to fail.
    Acad::ErrorStatus countCall(bool& setStatus)
    {
        ++mnCalls;
        setStatus = false;
        return mnFailAt <= 0 ? Acad::eOk : injectedFailure(setStatus);
    }
    // All ones while no call is set to fail, else 0: a read that masks its bound with it tests for
    // both at once, then counts itself with countUnfailedCall.
    size_t noFailureMask() const { return mnNoFailureMask; }
    void countUnfailedCall() { ++mnCalls; }
    void noteNonFinite() { mbRefusedNonFinite = true; }

private:
    Acad::ErrorStatus injectedFailure(bool& setStatus) const;

    int mnCalls;
    int mnFailAt;
    size_t mnNoFailureMask = ~size_t(0);  // mnFailAt > 0 ? 0 : all ones
    bool mbFailFrom;
    bool mbSetStatus;
    Acad::ErrorStatus mFailStatus;
    const HandleMap* mpHandleMap = nullptr;
    const HandleSet* mpWatched = nullptr;
    std::vector<HandleNamed>* mpNamed = nullptr;
    bool mbWriteHandles = false;
    bool mbRefusedNonFinite = false;
};

class PLATFORM_API HostDwgFiler : public AcDbDwgFiler, public HostFilerFaults
{
public:
    // Type tags of the stream.
    enum Type : unsigned char
    {
        kTInt8 = 1,
        kTInt16,
        kTInt32,
        kTInt64,
        kTUInt8,
        kTUInt16,
        kTUInt32,
        kTUInt64,
        kTBool,
        kTDouble,
        kTString,
        kTBytes,
        kTPoint2d,
        kTPoint3d,
        kTVector2d,
        kTVector3d,
        kTSoftPointerId,
        kTHardPointerId,
        kTSoftOwnershipId,
        kTHardOwnershipId,
    };

    explicit HostDwgFiler(AcDb::FilerType type = AcDb::kFileFiler, AcDbDatabase* pDb = nullptr);
    ~HostDwgFiler() override;

    Acad::ErrorStatus filerStatus() const override { return mStatus; }
    AcDb::FilerType filerType() const override { return mType; }
    void setFilerStatus(Acad::ErrorStatus es) override { mStatus = es; }
    void resetFilerStatus() override { mStatus = Acad::eOk; }
    AcDbDatabase* database() const override { return mpDb; }

    Acad::ErrorStatus readInt8(Adesk::Int8* p) override;
    Acad::ErrorStatus writeInt8(Adesk::Int8 v) override;
    Acad::ErrorStatus readInt16(Adesk::Int16* p) override;
    Acad::ErrorStatus writeInt16(Adesk::Int16 v) override;
    Acad::ErrorStatus readInt32(Adesk::Int32* p) override;
    Acad::ErrorStatus writeInt32(Adesk::Int32 v) override;
    Acad::ErrorStatus readInt64(Adesk::Int64* p) override;
    Acad::ErrorStatus writeInt64(Adesk::Int64 v) override;
    Acad::ErrorStatus readUInt8(Adesk::UInt8* p) override;
    Acad::ErrorStatus writeUInt8(Adesk::UInt8 v) override;
    Acad::ErrorStatus readUInt16(Adesk::UInt16* p) override;
    Acad::ErrorStatus writeUInt16(Adesk::UInt16 v) override;
    Acad::ErrorStatus readUInt32(Adesk::UInt32* p) override;
    Acad::ErrorStatus writeUInt32(Adesk::UInt32 v) override;
    Acad::ErrorStatus readUInt64(Adesk::UInt64* p) override;
    Acad::ErrorStatus writeUInt64(Adesk::UInt64 v) override;
    Acad::ErrorStatus readBool(bool* p) override;
    Acad::ErrorStatus writeBool(bool v) override;
    Acad::ErrorStatus readDouble(double* p) override;
    Acad::ErrorStatus writeDouble(double v) override;
    Acad::ErrorStatus readString(ACHAR** pp) override;
    Acad::ErrorStatus writeString(const ACHAR* s) override;
    Acad::ErrorStatus readBytes(void* p, Adesk::UIntPtr n) override;
    Acad::ErrorStatus writeBytes(const void* p, Adesk::UIntPtr n) override;
    Acad::ErrorStatus readPoint2d(AcGePoint2d* p) override;
    Acad::ErrorStatus writePoint2d(const AcGePoint2d& v) override;
    Acad::ErrorStatus readPoint3d(AcGePoint3d* p) override;
    Acad::ErrorStatus writePoint3d(const AcGePoint3d& v) override;
    Acad::ErrorStatus readVector2d(AcGeVector2d* p) override;
    Acad::ErrorStatus writeVector2d(const AcGeVector2d& v) override;
    Acad::ErrorStatus readVector3d(AcGeVector3d* p) override;
    Acad::ErrorStatus writeVector3d(const AcGeVector3d& v) override;
    Acad::ErrorStatus readSoftPointerId(AcDbSoftPointerId* p) override;
    Acad::ErrorStatus writeSoftPointerId(const AcDbSoftPointerId& id) override;
    Acad::ErrorStatus readHardPointerId(AcDbHardPointerId* p) override;
    Acad::ErrorStatus writeHardPointerId(const AcDbHardPointerId& id) override;
    Acad::ErrorStatus readSoftOwnershipId(AcDbSoftOwnershipId* p) override;
    Acad::ErrorStatus writeSoftOwnershipId(const AcDbSoftOwnershipId& id) override;
    Acad::ErrorStatus readHardOwnershipId(AcDbHardOwnershipId* p) override;
    Acad::ErrorStatus writeHardOwnershipId(const AcDbHardOwnershipId& id) override;

    // The stream.
    const std::vector<unsigned char>& data() const
    {
        own();
        return mData;
    }
    void setData(std::vector<unsigned char> data);  // and rewinds
    // As setData, without copying: the caller keeps the n bytes at p, unchanged, while the filer
    // reads them (a drawing's records are read where the file's bytes lie). Writing copies them first.
    void readData(const unsigned char* p, size_t n);
    std::vector<unsigned char> takeData();  // hands the stream over; the filer is left empty
    void rewind()
    {
        mPos = 0;
        mBytesDone = 0;
    }
    size_t position() const { return mPos; }
    bool atEnd() const { return mPos >= mnBytes; }
    // Whether the next value read is of the type (at the end, none is).
    bool nextIs(Type t) const { return mPos < mnBytes && mpBytes[mPos] == t; }
    // The type tags of the values in the stream, in order (empty when the stream is damaged).
    std::vector<Type> types() const;
    // Each value's type and the offset of its tag (empty when the stream is damaged).
    std::vector<std::pair<Type, size_t>> layout() const;
    bool saveToFile(const char* path) const;
    bool loadFromFile(const char* path);  // and rewinds

private:
    Acad::ErrorStatus room(Type t, size_t n, unsigned char*& pBytes);
    Acad::ErrorStatus put(Type t, const void* p, size_t n);
    Acad::ErrorStatus get(Type t, void* p, size_t n);
    Acad::ErrorStatus getCount(Type t, size_t unit, Adesk::UInt32& count);
    Acad::ErrorStatus fail(Acad::ErrorStatus es);
    Acad::ErrorStatus writeId(Type t, const AcDbObjectId& id);
    Acad::ErrorStatus readId(Type t, AcDbObjectId* p);

    // Bytes given to read in place (readData) become the filer's own before anything is written.
    void own() const
    {
        if (mbBorrowed) ownBorrowed();
    }
    void ownBorrowed() const;
    // After the filer's own bytes changed.
    void ownedChanged()
    {
        mpBytes = mData.data();
        mnBytes = mData.size();
    }

    // The stream read: the filer's own bytes (mData), or bytes it reads in place (mbBorrowed).
    mutable std::vector<unsigned char> mData;
    mutable const unsigned char* mpBytes = nullptr;
    mutable size_t mnBytes = 0;
    mutable bool mbBorrowed = false;
    size_t mPos;            // at most mnBytes
    size_t mBytesDone = 0;  // bytes of the current byte value read so far
    Acad::ErrorStatus mStatus;
    AcDb::FilerType mType;
    AcDbDatabase* mpDb;
};

// The text a DXF filer writes, item by item. Its room is grown ahead of what is written, so an
// item is formatted where it goes and nothing is called for it.
class PLATFORM_API HostWrittenText
{
public:
    const char* data() const { return mBuf.data(); }
    size_t size() const { return mnSize; }
    bool empty() const { return mnSize == 0; }
    void clear() { mnSize = 0; }  // keeps the room
    // Room for n more characters at the end; commit() says how many of them were written.
    char* room(size_t n)
    {
        if (mBuf.size() - mnSize < n) grow(n);
        return &mBuf[mnSize];
    }
    void commit(size_t n) { mnSize += n; }
    void append(const char* p, size_t n)
    {
        if (n != 0) std::memcpy(room(n), p, n);
        mnSize += n;
    }
    void append(std::string_view s) { append(s.data(), s.size()); }
    void push_back(char c)
    {
        *room(1) = c;
        ++mnSize;
    }
    // Takes the text over, with no copy.
    void assign(std::string&& text)
    {
        mBuf = std::move(text);
        mnSize = mBuf.size();
    }
    // Gives the text up, with no copy, and goes on empty.
    std::string take()
    {
        mBuf.resize(mnSize);
        std::string out;
        out.swap(mBuf);
        mnSize = 0;
        return out;
    }

private:
    void grow(size_t n);

    std::string mBuf;  // the text, then room: characters past mnSize are not the text's
    size_t mnSize = 0;
};

class PLATFORM_API HostDxfFiler : public AcDbDxfFiler, public HostFilerFaults
{
public:
    // One group-code line and its value line as they stand in the text. The value is a view of
    // the text the filer holds: valid until the filer is written to, given new text or destroyed.
    struct Item
    {
        int code;
        std::string_view value;
    };

    explicit HostDxfFiler(AcDb::FilerType type = AcDb::kFileFiler, AcDbDatabase* pDb = nullptr);
    ~HostDxfFiler() override;
    // Items may be views of another filer's text: a copy would share them unseen.
    HostDxfFiler(const HostDxfFiler&) = delete;
    HostDxfFiler& operator=(const HostDxfFiler&) = delete;

    Acad::ErrorStatus filerStatus() const override { return mStatus; }
    AcDb::FilerType filerType() const override { return mType; }
    void setFilerStatus(Acad::ErrorStatus es) override { mStatus = es; }
    void resetFilerStatus() override { mStatus = Acad::eOk; }
    AcDbDatabase* database() const override { return mpDb; }

    Acad::ErrorStatus readResBuf(resbuf* pRb) override;
    Acad::ErrorStatus writeResBuf(const resbuf& rb) override;
    void pushBackItem() override;
    bool atEOF() override;
    bool atEndOfObject() override;
    bool atSubclassData(const ACHAR* subClassName) override;

    Acad::ErrorStatus writeObjectId(AcDb::DxfCode code, const AcDbObjectId& id) override;
    Acad::ErrorStatus writeInt8(AcDb::DxfCode code, Adesk::Int8 v) override;
    Acad::ErrorStatus writeInt16(AcDb::DxfCode code, Adesk::Int16 v) override;
    Acad::ErrorStatus writeInt32(AcDb::DxfCode code, Adesk::Int32 v) override;
    Acad::ErrorStatus writeInt64(AcDb::DxfCode code, Adesk::Int64 v) override;
    Acad::ErrorStatus writeUInt8(AcDb::DxfCode code, Adesk::UInt8 v) override;
    Acad::ErrorStatus writeUInt16(AcDb::DxfCode code, Adesk::UInt16 v) override;
    Acad::ErrorStatus writeUInt32(AcDb::DxfCode code, Adesk::UInt32 v) override;
    Acad::ErrorStatus writeBool(AcDb::DxfCode code, bool v) override;
    Acad::ErrorStatus writeDouble(AcDb::DxfCode code, double v, int precision = AcDb::kDfltPrec) override;
    Acad::ErrorStatus writeString(AcDb::DxfCode code, const ACHAR* s) override;
    Acad::ErrorStatus writePoint2d(AcDb::DxfCode code, const AcGePoint2d& v,
                                   int precision = AcDb::kDfltPrec) override;
    Acad::ErrorStatus writePoint3d(AcDb::DxfCode code, const AcGePoint3d& v,
                                   int precision = AcDb::kDfltPrec) override;
    Acad::ErrorStatus writeVector2d(AcDb::DxfCode code, const AcGeVector2d& v,
                                    int precision = AcDb::kDfltPrec) override;
    Acad::ErrorStatus writeVector3d(AcDb::DxfCode code, const AcGeVector3d& v,
                                    int precision = AcDb::kDfltPrec) override;
    Acad::ErrorStatus writeBChunk(AcDb::DxfCode code, const ads_binary& chunk) override;

    // The items (views, see Item), their count and one of them.
    std::vector<Item> items() const;
    size_t itemCount() const
    {
        sync();
        return mnSlots;
    }
    Item item(size_t i) const
    {
        sync();
        return Item{mpSlots[i].code, valueOf(mpSlots[i])};
    }
    // item(i).code, for a walk over many items that asks their codes only.
    int itemCode(size_t i) const
    {
        sync();
        return mpSlots[i].code;
    }
    // The text ("%3d" group code line, value line, UTF-8).
    std::string text() const;
    // The text, leaving the filer without items.
    std::string takeText();
    // A long text written in pieces: once the text written is at least atLeast bytes long, hands
    // it (as text() gives it) to out and goes on from an empty text, its room kept; the items
    // written before are gone. False when out fails.
    bool flushTo(std::ostream& out, size_t atLeast = 0);
    // And rewinds; false (and no items) for malformed text, or text of 4 GiB or more.
    bool setText(std::string text);
    // As setText, without copying: the caller keeps the text, unchanged, while the filer reads it.
    bool readText(std::string_view text);
    // The number of items of a text, as readText would find them, and of its comments (group 999)
    // among them when asked; false for a text readText refuses.
    static bool countItems(std::string_view text, size_t& count, size_t* pComments = nullptr);
    // The length of the text through its first item of code 0 and value EOF, the item's line end
    // included; npos where none stands before the text ends or stops splitting into items.
    static size_t lengthThroughEof(std::string_view text);
    // Appends an item as it stands (no escaping, no call counted): a kept record written back.
    // The value is one line of text.
    void appendItem(int code, std::string_view value);
    // Appends the items of group-code text; false (and nothing appended) for malformed text.
    bool appendText(std::string_view text);
    // Reads items [first, last) of another filer without copying them; the other filer must
    // outlive this one unchanged. Rewinds.
    void readItemsOf(const HostDxfFiler& source, size_t first, size_t last);
    void rewind();
    size_t position() const { return mPos; }
    // The next item read is item i (at most the item count).
    void setPosition(size_t i)
    {
        sync();
        mPos = i < mnSlots ? i : mnSlots;
        mbCanPushBack = false;
    }
    bool saveToFile(const char* path) const;
    bool loadFromFile(const char* path);

private:
    // An item: its code and where its value stands in the text, in eight bytes (a drawing has
    // millions of items). A text is shorter than 4 GiB; a value too long for the size is measured
    // again when it is read.
    struct Slot
    {
        // Made in place, field by field: an item put together elsewhere and copied whole would
        // be read back as one word before its parts are stored, a stall for every item.
        Slot() = default;
        Slot(Adesk::UInt32 offsetIn, Adesk::Int16 codeIn, Adesk::UInt16 sizeIn)
            : offset(offsetIn), code(codeIn), size(sizeIn)
        {}
        Adesk::UInt32 offset;
        Adesk::Int16 code;
        Adesk::UInt16 size;
    };
    static constexpr Adesk::UInt16 kLongValue = 0xFFFF;

    std::string_view valueOf(const Slot& s) const
    {
        return s.size != kLongValue ? std::string_view(mpText + s.offset, s.size) : longValueOf(s);
    }
    std::string_view longValueOf(const Slot& s) const;
    // readResBuf's general way: every item but a plain 16-bit one, a real or a point, and every
    // read while a failure is to be injected or written text is still to be split into items.
    Acad::ErrorStatus readNextItem(resbuf* pRb);
    // The item at the read position, of the kind given, read into pRb (readResBuf's general way).
    Acad::ErrorStatus readItem(resbuf* pRb, const Slot& item, int kindOfItem);
    // The same for a real or a point (x, y and, when present, z).
    Acad::ErrorStatus readRealItem(resbuf* pRb, const Slot& item, bool bPoint);
    // Counts the call (inline: every value read or written begins here).
    Acad::ErrorStatus begin(bool& setStatus) { return countCall(setStatus); }
    Acad::ErrorStatus add(int code, std::string_view value);
    Acad::ErrorStatus addCoords(int code, const double* v, int n, int precision);
    // A number's item: formatValue(first, last) writes the value into [first, last) and answers
    // where it ends.
    template <class Format>
    Acad::ErrorStatus addNumber(int code, Format formatValue);
    Acad::ErrorStatus fail(Acad::ErrorStatus es);
    Acad::ErrorStatus refuseNonFinite();
    // Reads from the filer's own items again (copying borrowed ones first): called before every
    // write, which leaves the items to be split again before the quick read may take them.
    void own()
    {
        if (mbBorrowed) ownBorrowed();
        mnQuickSlots = 0;
    }
    void ownBorrowed();
    void refresh() const;
    bool tokenize(const char* base, size_t from, size_t to) const;
    // Written text is not split into items until something reads them.
    void sync() const
    {
        if (!mbBorrowed && mnTokenized != mText.size()) tokenizeWritten();
    }
    void tokenizeWritten() const;

    HostWrittenText mText;             // the filer's own text, which its own items are views of
    mutable std::vector<Slot> mSlots;  // its own items, of the text up to mnTokenized
    mutable size_t mnTokenized = 0;
    bool mbCanonical = true;  // mText is exactly what text() gives
    // The items reads walk: the filer's own, or views of text it does not own (readText,
    // readItemsOf), copied before anything is written.
    mutable const char* mpText = nullptr;
    mutable const char* mpTextEnd = nullptr;
    mutable const Slot* mpSlots = nullptr;
    mutable size_t mnSlots = 0;
    // The items readResBuf may take without asking sync(): mnSlots while they are current, 0 from
    // a write until they are split again.
    mutable size_t mnQuickSlots = 0;
    bool mbBorrowed = false;
    size_t mPos;
    size_t mLastItemStart;  // where the item last read began
    bool mbCanPushBack;
    std::wstring mLastString;  // storage of the string item last read
    std::vector<char> mLastBinary;
    Acad::ErrorStatus mStatus;
    AcDb::FilerType mType;
    AcDbDatabase* mpDb;
};
