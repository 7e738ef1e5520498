/*
 * Reads report cells of five versions and writes the newest. Versions 0 to 2 are read field by
 * field through the base class's helpers. Versions 3 and 4 hold a whole base cell record, and
 * version 4 adds the report byte behind it. Open clears the text, borders and rectangle before it
 * reads the version, so a cell of unknown version ends up blank in these.
 */
#include "GeomSketchFieldRep.h"

#include "GeomFiler.h"
#include "GeomFilerField.h"

#include <type_traits>

static_assert(std::is_nothrow_move_assignable<CGeomSketchFieldRep>::value,
              "a report page's cells move, not copy, as its list grows");

namespace {
const char kVersion = 4;
}  // namespace

CGeomSketchFieldRep::CGeomSketchFieldRep() : m_cReport(0) {}

CGeomSketchFieldRep::~CGeomSketchFieldRep() {}

int CGeomSketchFieldRep::OpenAlignInt(IGeomFiler* pFiler)
{
    int nAlign = 0;
    if (!pFiler->get(&nAlign)) return 0;
    // An int of 258 gives 2, and -1 gives 255, which is none of the three alignments and so means
    // the owner's default.
    m_cAlign = static_cast<unsigned char>(static_cast<unsigned>(nAlign) & 0xFFu);
    return 1;
}

int CGeomSketchFieldRep::OpenOld(IGeomFiler* pFiler)
{
    m_nMode = 0;
    return GeomGetLowByte(pFiler, m_nMode) && OpenRectLTRB(pFiler) && OpenBorders(pFiler) &&
                   pFiler->get(&m_text.m_strText) && OpenAlignInt(pFiler)
               ? 1
               : 0;
}

int CGeomSketchFieldRep::Open(IGeomFiler* pFiler)
{
    if (!pFiler) return 0;
    m_text.m_strText.Empty();
    SetBorders(0);
    m_rcCell = {0, 0, 0, 0};
    char cVersion = 0;
    if (!pFiler->get(&cVersion)) return 0;
    switch (cVersion) {
        case 0:
            // The text comes first here, while OpenOld has it after the borders.
            return pFiler->get(&m_text.m_strText) && OpenRectLTRB(pFiler) && OpenBorders(pFiler) &&
                           OpenAlignInt(pFiler)
                       ? 1
                       : 0;
        case 1:
            return OpenOld(pFiler);
        case 2:
            // Version 2 is a version 1 record followed by the font's face and height, without a
            // style.
            return OpenOld(pFiler) && OpenInlineFont(pFiler, false) ? 1 : 0;
        case 3:
            return CGeomSketchField::Open(pFiler);
        case kVersion: {
            char cReport = 0;
            // The base record brings its own version byte, so two version bytes stand at the head
            // of the cell.
            if (!CGeomSketchField::Open(pFiler) || !pFiler->get(&cReport)) return 0;
            m_cReport = static_cast<unsigned char>(cReport);
            return 1;
        }
        default:
            return 0;
    }
}

int CGeomSketchFieldRep::Save(IGeomFiler* pFiler) const
{
    const char cReport = static_cast<char>(m_cReport);
    return pFiler && pFiler->set(kVersion) && CGeomSketchField::Save(pFiler) && pFiler->set(cReport) ? 1 : 0;
}
