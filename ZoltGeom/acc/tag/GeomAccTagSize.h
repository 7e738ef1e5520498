#pragma once

// Section-size tag content: one text built from one or two dimension values, with a record of
// texts for each section shape.

#include "GeomAccTagInfo.h"
#include "afx.h"

class ZOLTGEOM_API CGeomAccTagSizeRec
{
public:
    // Indexes of m_aText. The round record uses only the prefix, the suffix and the first
    // value's name and text.
    enum
    {
        kPrefix = 0,
        kSuffix = 1,
        kName1 = 2,
        kName2 = 3,
        kText1 = 4,
        kText2 = 5,
        kSeparator = 6,  // put between the two values
        kTextCount = 7,
    };

    CString m_aText[kTextCount];
};

class ZOLTGEOM_API CGeomAccTagSize : public CGeomAccTagInfo
{
public:
    // Indexes of m_aRec; bit (1 << index) of the shape mask.
    enum
    {
        kRect = 0,
        kRound = 1,
        kOval = 2,
        kShapeCount = 3,
    };

    CGeomAccTagSize() : m_nShape(0) {}
    CGeomAccTagSize(const CGeomAccTagSize& other) = default;
    CGeomAccTagSize& operator=(const CGeomAccTagSize& other) = default;

    ~CGeomAccTagSize() override;
    // Reads and writes version 0.
    int Open(IGeomFiler* pFiler) override;
    int Save(IGeomFiler* pFiler) const override;

    CGeomAccTagSizeRec m_aRec[kShapeCount];
    int m_nShape;  // bit 0 rectangular, bit 1 round, bit 2 oval
};
