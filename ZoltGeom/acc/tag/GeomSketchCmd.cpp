#include "GeomSketchCmd.h"

#include "GeomFiler.h"
#include "GeomFilerField.h"

#include <type_traits>

static_assert(std::is_nothrow_move_assignable<CGeomSketchCmd>::value,
              "a field's commands move, not copy, as their list grows");

namespace {
const char kVersion = 1;

bool hasTwoStrings(int nKind)
{
    return nKind == CGeomSketchCmd::kValue || nKind == CGeomSketchCmd::kPair10 ||
           nKind == CGeomSketchCmd::kPair19;
}
}  // namespace

CGeomSketchCmd::CGeomSketchCmd() : m_nKind(0), m_nParam{0, 0, 0, 0}, m_fNumber(0.0) {}

CGeomSketchCmd::~CGeomSketchCmd() {}

CGeomSketchCmd CGeomSketchCmd::Number(double fValue, int nParam1)
{
    CGeomSketchCmd cmd;
    cmd.m_nKind = kNumber;
    cmd.m_nParam[0] = nParam1;
    cmd.m_fNumber = fValue;
    return cmd;
}

int CGeomSketchCmd::Open(IGeomFiler* pFiler)
{
    if (!pFiler) return 0;
    char cVersion = 0;
    if (!pFiler->get(&cVersion)) return 0;
    m_nKind = 0;
    if (cVersion == 0) {
        return GeomGetLowByte(pFiler, m_nKind) && pFiler->get(&m_strName) && pFiler->get(&m_strText) ? 1 : 0;
    }
    if (cVersion != kVersion || !GeomGetLowByte(pFiler, m_nKind)) return 0;
    if (m_nKind == kLiteral) {
        // The one string of a literal is its text; the name slot of older drawings held an
        // empty string or a neighbouring row's value name, never part of the literal.
        m_strName.Empty();
        return pFiler->get(&m_strText);
    }
    if (hasTwoStrings(m_nKind)) return pFiler->get(&m_strName) && pFiler->get(&m_strText) ? 1 : 0;
    if (m_nKind == kNumber) {
        for (int& nParam : m_nParam) {
            nParam = 0;
            if (!GeomGetLowByte(pFiler, nParam)) return 0;
        }
        return pFiler->get(&m_fNumber);
    }
    return 1;
}

int CGeomSketchCmd::Save(IGeomFiler* pFiler) const
{
    // A kind the byte cannot hold would read back as another kind with another layout.
    if (!pFiler || m_nKind < 0 || m_nKind > 255) return 0;
    if (!pFiler->set(kVersion) || !GeomSetByte(pFiler, m_nKind)) return 0;
    // A literal files its text: filing the name slot would lose every literal on the first save.
    if (m_nKind == kLiteral) return pFiler->set(m_strText);
    if (hasTwoStrings(m_nKind)) return pFiler->set(m_strName) && pFiler->set(m_strText) ? 1 : 0;
    if (m_nKind == kNumber) {
        for (int nParam : m_nParam) {
            if (!GeomSetByte(pFiler, nParam)) return 0;
        }
        return pFiler->set(m_fNumber);
    }
    return 1;
}
