#pragma once
// Record pieces and connectors shared by the connector tests.

#include "GeomConnDuct.h"
#include "GeomConnPipe.h"
#include "MemoryFiler.h"
#include "StateGuard.h"

#include <initializer_list>

// An axis record with the default frame.
inline void putAxis(CMemoryFiler& f, const CGeomPoint3d& origin = CGeomPoint3d::kOrigin)
{
    f.put(FilerTok::Char(2)).put(FilerTok::Point3d(origin)).put(FilerTok::Vector3d(1, 0, 0));
    f.put(FilerTok::Vector3d(0, 0, 1));
}

// A shell record without vertices, faces or edges.
inline void putEmptyShell(CMemoryFiler& f)
{
    f.put(FilerTok::Char(3));
    putAxis(f);
    f.put(FilerTok::Short(0)).put(FilerTok::Short(0)).put(FilerTok::Short(0));
}

// A frame accessory record of the current version, without a display record.
inline void putFrameAcc(CMemoryFiler& f, double fWidth, const wchar_t* pszMate)
{
    f.put(FilerTok::Char(2));
    putEmptyShell(f);
    f.put(FilerTok::Int(256)).put(FilerTok::Double(fWidth)).put(FilerTok::String(pszMate));
    f.put(FilerTok::String(L"")).put(FilerTok::Char(0));
}

inline CGeomConnAcc makeFrame(double fWidth, const wchar_t* pszMate = L"F")
{
    CGeomConnAcc a;
    a.m_nKind = kConnAccFrame;
    a.m_fWidth = fWidth;
    a.m_strMateName = pszMate;
    return a;
}

inline CGeomConnAcc makeSleeve(double fOffset, double fLength, double fThickness)
{
    CGeomConnAcc a;
    a.m_nKind = kConnAccSleeve;
    a.m_fOffset = fOffset;
    a.m_fLength = fLength;
    a.m_fThickness = fThickness;
    return a;
}

// A connector of the given section with wall 0 named "W0".
inline CGeomConnDuct makeConn(int nShape, double w, double h)
{
    CGeomConnDuct c;
    c.m_nShape = nShape;
    c.m_fDimensionX = w;
    c.m_fDimensionY = h;
    c.m_strName[0] = L"W0";
    return c;
}

// Restores the five compatibility tables, which a test fills by hand.
class ConnTablesGuard
{
public:
    ConnTablesGuard()
        : m_rect(CGeomConnDuct::g_matConnectRect),
          m_round(CGeomConnDuct::g_matConnectRound),
          m_oval(CGeomConnDuct::g_matConnectOval),
          m_complement(CGeomConnDuct::g_matComplementRect),
          m_pipe(CGeomConnPipe::g_matConnect)
    {}

private:
    StateGuard<CGeomFitConnMatrix> m_rect;
    StateGuard<CGeomFitConnMatrix> m_round;
    StateGuard<CGeomFitConnMatrix> m_oval;
    StateGuard<CGeomComplementMatrix> m_complement;
    StateGuard<CGeomPipeJointMatrix> m_pipe;
};

// Replaces a table by the keys given, every cell set to the value.
template <class C>
void setTableKeys(CZoltOneKeyStringMatrix<C>& table, std::initializer_list<const wchar_t*> keys,
                  const C& value)
{
    table.SetSize(static_cast<int>(keys.size()), value);
    int i = 0;
    for (const wchar_t* k : keys) table.GetRow(i++)->m_key = k;
}

inline tagFITCONNLINKINFO fitCell(int nLink, int bPreferred = 0)
{
    tagFITCONNLINKINFO cell;
    cell.m_nLink = nLink;
    cell.m_bPreferred = bPreferred;
    return cell;
}

inline tagPIPEJOINTLINKINFO pipeCell(int nLink, int bPreferred = 0)
{
    tagPIPEJOINTLINKINFO cell;
    cell.m_nLink = nLink;
    cell.m_bPreferred = bPreferred;
    return cell;
}
