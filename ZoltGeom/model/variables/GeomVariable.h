#pragma once

// A named value of the model: sizes, identification and catalogue data of every model object.
// It holds one value of one kind (int, double, text, or size with a unit letter) or nothing,
// and converts it to any other kind on request. The static operations remap names and values
// of a duct fitting turned so that its "Near", "Bottom" or "Far" side faces the plan view.

#include "ZoltGeomExport.h"
#include "afx.h"
#include "wintypes.h"

class IGeomFiler;

// The kind of a variable's value.
enum _MATHVARIABLE : int
{
    kMathNone = 0,
    kMathInteger = 1,
    kMathDouble = 2,
    kMathString = 3,
    kMathSize = 4,
};

// A size and the unit letter it was given in; a letter of 0 means none.
struct tagSIZEVAR
{
    double fSize;
    wchar_t cUnit;
};

// The result of a name remapping: the factor a numeric value takes when it moves from the
// source name to the displayed name, and an owned copy of the name (null when empty).
struct ZOLTGEOM_API tagINTTOSTRING
{
    tagINTTOSTRING();
    tagINTTOSTRING(int sign, const wchar_t* name);
    tagINTTOSTRING(const tagINTTOSTRING& other);
    tagINTTOSTRING& operator=(const tagINTTOSTRING& other);
    ~tagINTTOSTRING();

    int nSign;
    wchar_t* szName;
};

class ZOLTGEOM_API CGeomVariable
{
public:
    explicit CGeomVariable(const wchar_t* szName = nullptr);
    CGeomVariable(const wchar_t* szName, const wchar_t* szText);
    CGeomVariable(const wchar_t* szName, int nValue);
    CGeomVariable(const wchar_t* szName, double fValue);
    CGeomVariable(const wchar_t* szName, const tagSIZEVAR& size);
    CGeomVariable(const CGeomVariable& other);
    CGeomVariable& operator=(const CGeomVariable& other);
    // Takes the other's name and value; the other is left a variable without name or value.
    CGeomVariable(CGeomVariable&& other) noexcept;
    // Exchanges names and values with the other.
    CGeomVariable& operator=(CGeomVariable&& other) noexcept;
    virtual ~CGeomVariable();

    virtual int Open(IGeomFiler* pFiler);
    virtual int Save(IGeomFiler* pFiler) const;

    const wchar_t* getName() const { return m_strName; }
    void setName(const wchar_t* szName) { m_strName = szName ? szName : L""; }
    int getLock() const { return m_nLock; }
    void setLock(int nLock) { m_nLock = nLock; }
    _MATHVARIABLE getType() const { return m_nType; }

    // Conversions never fail: no value, or text that does not parse, reads as 0.
    int getInteger() const;
    double getDouble() const;
    CString getString() const;
    tagSIZEVAR getSize() const;

    void setInteger(int nValue);
    void setDouble(double fValue);
    void setString(const wchar_t* szText);
    void setSize(const tagSIZEVAR& size);
    // Converts the value held in place; any kind outside 1 to 4 drops the value.
    void setType(_MATHVARIABLE nType);
    // Takes the source's value into this variable's own kind; name and lock stay.
    void setValue(const CGeomVariable& src);

    // Compares two variables whose numeric values carry the signs of their name remappings.
    static int CompareVarsWithOrientation(const CGeomVariable* pVarA, int nSignA, const CGeomVariable* pVarB,
                                          int nSignB);

    static tagINTTOSTRING GetRotationDisplay(ULONG nKind, const wchar_t* szSide, const wchar_t* szName);
    static tagINTTOSTRING GetRotationSource(ULONG nKind, const wchar_t* szSide, const wchar_t* szName);
    static CString GetRotationValueDisplay(const wchar_t* szVarName, const wchar_t* szSide,
                                           const wchar_t* szValue);
    static CString GetRotationValueSource(const wchar_t* szVarName, const wchar_t* szSide,
                                          const wchar_t* szValue);

private:
    void freeValue();
    // Frees the value when the kind changes, then takes the new kind.
    void changeType(_MATHVARIABLE nType);

    CString m_strName;
    int m_nLock;
    _MATHVARIABLE m_nType;
    // The value, of m_nType's kind: numbers and sizes held in place (a drawing holds many
    // thousand variables), a text in storage of its own. None until set (m_bValue false).
    union
    {
        int m_nValue;
        double m_fValue;
        tagSIZEVAR m_size;
        wchar_t* m_szValue;
    };
    bool m_bValue;
};

// Texts compare ignoring case when both variables hold text; anything else compares the
// numeric values within 1e-6.
ZOLTGEOM_API bool operator==(const CGeomVariable& a, const CGeomVariable& b);
