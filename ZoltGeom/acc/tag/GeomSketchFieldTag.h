#pragma once

// A cell of a tag's grid: a grid cell with its box and text position in tag coordinates (x to
// the right, y up; rows run downward, so y is 0 or negative) and the recipe of its text. A new
// cell lies outside every grid (left, right and bottom -1) until a layout places it.

#include "GeomArray.h"
#include "GeomDouble2.h"
#include "GeomPoint2d.h"
#include "GeomSketchCmd.h"
#include "GeomSketchField.h"

class ZOLTGEOM_API CGeomSketchFieldTag : public CGeomSketchField
{
public:
    CGeomSketchFieldTag();
    CGeomSketchFieldTag(const CGeomSketchFieldTag& other) = default;
    CGeomSketchFieldTag& operator=(const CGeomSketchFieldTag& other) = default;
    CGeomSketchFieldTag(CGeomSketchFieldTag&&) = default;
    CGeomSketchFieldTag& operator=(CGeomSketchFieldTag&&) = default;

    ~CGeomSketchFieldTag() override;
    // Reads versions 0 to 7; writes version 7.
    int Open(IGeomFiler* pFiler) override;
    int Save(IGeomFiler* pFiler) const override;

    // Appends a copy and answers it.
    CGeomSketchCmd& AddCommand(const CGeomSketchCmd& cmd);
    void ClearCommand();
    // Command i, for i in 0 .. CommandSize() - 1; an empty command for any other index.
    const CGeomSketchCmd& Command(int i) const;
    int CommandSize() const { return m_aCommand.length(); }
    // An index outside the list does nothing.
    void DelCommand(int i);

    // Places the text of the measured size in the box: horizontally by the cell's alignment,
    // or nDefaultAlign when the cell has none of its own; centred vertically, the text hanging
    // down from its insertion point.
    void RecalcAlign(const tagDOUBLE2& size, int nDefaultAlign);

    CGeomPoint2d m_ptFirst;   // top-left corner of the box
    CGeomPoint2d m_ptSecond;  // bottom-right corner
    CGeomPoint2d m_ptText;    // left end of the text, at its top
    // Kept for the outside application.
    unsigned char m_cByteA;
    unsigned char m_cByteB;
    int m_nParam[4];
    // Set: the text position of a record of version 5 or 6 is stored upright.
    int m_nFlag1;
    int m_nFlag2;

private:
    int OpenCommands(IGeomFiler* pFiler);
    int SaveCommands(IGeomFiler* pFiler) const;
    int OpenPoints(IGeomFiler* pFiler);
    int OpenParams(IGeomFiler* pFiler);
    int OpenByte(IGeomFiler* pFiler, unsigned char& c);
    // Versions 0 to 3, which file the cell's fields inline.
    int OpenInline(IGeomFiler* pFiler, char cVersion);
    // Versions 4 to 7, which file the cell record.
    int OpenCurrent(IGeomFiler* pFiler, char cVersion);

    AcObjArray<CGeomSketchCmd> m_aCommand;
};
