#pragma once

// The cells of the connector compatibility tables and the answers of the compatibility and attach
// tests. The tables are process-wide; the outside application fills them.

#include "ZoltOneKeyStringMatrix.h"
#include "afx.h"

// A pair of duct connector names that fit: link 0 means no fit; any other value is handed back
// by the check (1 for an ordinary fit).
struct tagFITCONNLINKINFO
{
    int m_nLink = 0;
    int m_bPreferred = 0;
    CString m_strNote;  // kept for the outside application
};

// A pair of pipe joint names that fit: link 0 none, 1 fits, 2 fits only when asked for.
struct tagPIPEJOINTLINKINFO
{
    int m_nLink = 0;
    int m_bPreferred = 0;
    unsigned char m_aData[32] = {};  // kept for the outside application
};

typedef CZoltOneKeyStringMatrix<tagFITCONNLINKINFO> CGeomFitConnMatrix;
typedef CZoltOneKeyStringMatrix<tagPOINT> CGeomComplementMatrix;
typedef CZoltOneKeyStringMatrix<tagPIPEJOINTLINKINFO> CGeomPipeJointMatrix;

// 0: the names do not fit; otherwise the link value of the pair.
enum _FITCONNLINK : int
{
    kFitConnNone = 0,
    kFitConnLink = 1
};

enum _PIPEJOINTLINK : int
{
    kPipeJointNone = 0,
    kPipeJointLink = 1,
    kPipeJointOnRequest = 2
};

// Why two ends do not attach; 0 when they do.
enum _GEOMNODEATTACH : int
{
    kNodeAttachOk = 0,
    kNodeAttachShape = 1,
    kNodeAttachApart = 2,
    kNodeAttachDirection = 3,
    kNodeAttachRotation = 4,
    kNodeAttachName = 5,
    kNodeAttachNameTurned = 6,
    kNodeAttachSize = 7,
    kNodeAttachSizeTurned = 8,
    kNodeAttachSizeName = 9,
    kNodeAttachSizeNameTurned = 10,
    kNodeAttachUnsupported = 12
};

// The cell of keys i and j of a table, stored once in the lower triangle. Both indexes must be
// below the key count.
template <class C>
const C& GeomConnCellAt(const CZoltOneKeyStringMatrix<C>& mat, int i, int j)
{
    return i >= j ? *mat.GetRow(i)->GetCell(j) : *mat.GetRow(j)->GetCell(i);
}
