#pragma once

// The texts an object produces for display, in order. The note owns them; a
// filed note holds at most 127 texts.

#include "ZoltGeomExport.h"
#include "GeomArray.h"

class CGeomText;
class CGeomWorld;
class IGeomFiler;

class ZOLTGEOM_API CGeomNote
{
public:
    CGeomNote() {}
    CGeomNote(const CGeomNote& other);
    CGeomNote& operator=(const CGeomNote& other);

    virtual ~CGeomNote();
    virtual int Open(IGeomFiler* pFiler);
    // 0 for more than 127 texts, which the record's count cannot hold.
    virtual int Save(IGeomFiler* pFiler) const;

    int IsEmpty() const { return m_aTexts.length() == 0 ? 1 : 0; }
    // Each text in order; true when there is at least one.
    bool worldDraw(CGeomWorld* pWorld) const;

    AcMemArray<CGeomText*> m_aTexts;

private:
    void deleteTexts();
};
