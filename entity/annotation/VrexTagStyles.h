#pragma once

// The drawing's styles a tag reads (dimension styles, multileader styles), each table, record and
// dictionary opened for read and closed again on every path. Internal to the tag's sources.

#include "host/db.h"
#include "host/leader.h"

// An object opened for read, closed when the guard goes.
template <class T>
class CVrexReadOpen
{
public:
    CVrexReadOpen() = default;
    ~CVrexReadOpen()
    {
        if (m_p != nullptr) m_p->close();
    }
    CVrexReadOpen(const CVrexReadOpen&) = delete;
    CVrexReadOpen& operator=(const CVrexReadOpen&) = delete;
    T*& ref() { return m_p; }
    T* get() const { return m_p; }

private:
    T* m_p = nullptr;
};

// Calls use(style) with the drawing's multileader style of that name while it is open; false, not
// calling, when the drawing, its dictionary or the style is missing or the entry is no
// multileader style.
template <class Use>
bool WithMLeaderStyle(AcDbDatabase* pDb, const wchar_t* szName, Use use)
{
    CVrexReadOpen<AcDbDictionary> dict;
    if (pDb == nullptr || pDb->getMLeaderStyleDictionary(dict.ref(), AcDb::kForRead) != Acad::eOk ||
        dict.get() == nullptr)
        return false;
    CVrexReadOpen<AcDbObject> entry;
    if (dict.get()->getAt(szName, entry.ref(), AcDb::kForRead) != Acad::eOk || entry.get() == nullptr)
        return false;
    const AcDbMLeaderStyle* pStyle = AcDbMLeaderStyle::cast(entry.get());
    if (pStyle == nullptr) return false;
    use(*pStyle);
    return true;
}
