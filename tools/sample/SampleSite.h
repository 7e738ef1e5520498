#pragma once

// CSampleSite: where a class's sample objects go, as the product's outside application puts
// objects into a drawing. Sizes are held in the internal unit (the inch) and points in the
// drawing's units; the current length unit of CGeomMeasure is the drawing's while a builder runs,
// so ScaleLength turns one into the other as the system itself does. Builders give their
// designer's numbers in millimetres.

#include <functional>
#include <map>
#include <string>

#include "GeomMeasure.h"
#include "GeomObjId.h"
#include "GeomPoint3d.h"

class AcDbDatabase;
class AcDbEntity;

class CSampleSite
{
public:
    CSampleSite() = default;
    virtual ~CSampleSite() = default;
    CSampleSite(const CSampleSite&) = delete;
    CSampleSite& operator=(const CSampleSite&) = delete;

    // A length given in millimetres as a size (internal unit) and in the drawing's units.
    static double Size(double fMillimetres) { return fMillimetres / 25.4; }
    static double Length(double fMillimetres) { return Size(fMillimetres) * CGeomMeasure::ScaleLength(); }

    // A point of the current place, in millimetres from its corner.
    CGeomPoint3d Pt(double x, double y, double z = 0.0) const
    {
        return CGeomPoint3d(Length(m_fOx + m_fX0 + x), Length(m_fOy + m_fY0 + y), Length(z));
    }
    // Where the whole set of places starts, in millimetres: a system built again beside the first
    // one moves its origin, and its builders place as before.
    void SetOrigin(double x, double y)
    {
        m_fOx = x;
        m_fOy = y;
    }
    // The corner of the place the next objects are built at, in millimetres.
    void MoveTo(double x, double y)
    {
        m_fX0 = x;
        m_fY0 = y;
    }

    // Takes an object built here with the label that names it, at the label's point (an empty
    // label for an object that names itself); false when the site takes no more objects, and the
    // object is then deleted.
    virtual bool Add(AcDbEntity* pEntity, const CGeomPoint3d& ptLabel, const wchar_t* szLabel) = 0;
    // The drawing the objects go into, for the records they refer to (a block's); none while the
    // objects are only collected.
    virtual AcDbDatabase* Drawing() const { return nullptr; }

    // How other objects refer to an object the site took: its id in the drawing. A site without a
    // drawing numbers its objects itself, so that the references between them still hold.
    virtual CGeomObjId IdOf(const AcDbEntity* pEntity) const;
    // Changes an object the site took, as the outside application does once the objects it links
    // have their ids: opened for write in the drawing (and closed again), else changed as it is.
    static void Change(AcDbEntity* pEntity, const std::function<void()>& fnChange);
    // Keeps an object the site took under a name, so that a later builder of the same system can
    // refer to it; the id of the object kept last under the name, the null id when there is none
    // (a class's objects built alone).
    void Keep(const wchar_t* szName, const AcDbEntity* pEntity) { m_aKept[szName] = pEntity; }
    CGeomObjId IdOfKept(const wchar_t* szName) const
    {
        const auto it = m_aKept.find(szName);
        return it != m_aKept.end() ? IdOf(it->second) : CGeomObjId();
    }

private:
    double m_fOx = 0.0, m_fOy = 0.0;
    double m_fX0 = 0.0, m_fY0 = 0.0;
    std::map<std::wstring, const AcDbEntity*> m_aKept;
};
