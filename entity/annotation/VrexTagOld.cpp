// CVrexTag: the records earlier releases filed, versions 0 to 14, read into the present tag.
//
// Versions 0 to 3 kept a tag as a list of text rows and one size label beside an offset and a
// second leader point; they become a tag info of the kind filed, a font from the variables and a
// two-vertex leader. Versions 4 to 14 hold the internal block with leader, frame, reference and
// font data beside it in layouts that changed version by version.

#include <cmath>

#include "GeomAccTagElev.h"
#include "GeomAccTagFrame.h"
#include "GeomAccTagGen.h"
#include "GeomAccTagLead.h"
#include "GeomAccTagProp.h"
#include "GeomAccTagSize.h"
#include "GeomShell.h"
#include "GeomTagId.h"
#include "VrexAccTagFrame.h"
#include "VrexFiler.h"
#include "VrexTag.h"

namespace {

const int kFirstBlockVersion = 4;  // from here the body starts with the internal block
const int kLastOldVersion = 14;

// The bodies of versions 0 to 3, in filing order, one letter per field:
//   p point list (dropped)   x dropped byte        r rows              k content kind
//   z size text              a alignment           f frame number      m rotation mode
//   g angle                  h font height         o tagged object     P Q points
const char* const kShortBodies[kFirstBlockVersion] = {
    "prkzaxfxxmgoP",     // 0
    "prkzaxfxxmghoPQ",   // 1
    "prkzaxfxxmghoPQ",   // 2
    "pxrkaxfxxmghzoPQ",  // 3
};

// The bodies of versions 4 to 14, after the internal block:
//   L leader record          F frame, old format   R frame record      o tagged object
//   s tagged sub-object      i sub-object index    T tag reference     P Q points
//   b leader flag            v dropped vector      y text style name   n font face name
//   t frame type name        h font height         c font record
const char* const kBlockBodies[kLastOldVersion + 1 - kFirstBlockVersion] = {
    "oPQb",       // 4
    "oPQbv",      // 5
    "oPQb",       // 6
    "osPQb",      // 7
    "osiPQb",     // 8
    "Losi",       // 9
    "LFosi",      // 10
    "LFosiynth",  // 11
    "LFTynth",    // 12
    "LFTct",      // 13
    "LRTct",      // 14
};

const wchar_t kFont[] = L"Font";
const wchar_t kFontSize[] = L"FontSize";
const wchar_t kTextAlign[] = L"TextAlign";
const wchar_t kTextStyle[] = L"TextStyle";
const wchar_t kFrameType[] = L"FrameType";

// Version 0 filed no font height.
const double kFirstFontHeight = 5.0;
const double kQuarterTurn = 1.5707963267948966;

// The old frame numbers: the name the outside application knows the frame by, kept in the
// "FrameType" variable, and the shape name the frame outline is built from.
struct OldFrame
{
    const wchar_t* szVariable;
    const wchar_t* szShape;
};

OldFrame FrameOfNumber(int nFrame)
{
    switch (nFrame) {
        case 1:
            // The outside application's name; the outline is only built for "Rectangular".
            return {L"Rectangle", L"Rectangular"};
        case 2:
            return {L"Circle", L"Circle"};
        case 3:
            return {L"Bubble", L"Bubble"};
        case 4:
            return {L"Hexagon", L"Hexagon"};
        default:
            return {L"No frame", L"No frame"};
    }
}

// The shape a frame type name read from the variables is drawn as: the outside application
// names the rectangular frame "Rectangle", which the frame outline does not know; taken as it
// stands, every rectangular tag of those versions would lose its outline.
CString ShapeOfFrameName(const CString& strName)
{
    return strName.CompareNoCase(FrameOfNumber(1).szVariable) == 0 ? CString(FrameOfNumber(1).szShape)
                                                                   : strName;
}

// What versions 0 to 3 filed beside the rows.
struct ShortTag
{
    CGeomAccTagGen gen;
    char cKind = 0;
    CString strSize;
    char cAlign = 0;
    char cFrame = 0;
    char cRotation = 0;
    double fAngle = 0.0;
    double fFontHeight = kFirstFontHeight;
    CGeomPoint3d ptP;
    CGeomPoint3d ptQ;
};

// A short count, then that many points read and dropped one at a time.
int SkipPoints(IGeomFiler* pFiler)
{
    short nCount = 0;
    if (!pFiler->get(&nCount)) return 0;
    for (int i = 0; i < nCount; ++i) {
        CGeomPoint3d pt;
        if (!pFiler->get(&pt)) return 0;
    }
    return 1;
}

int SkipByte(IGeomFiler* pFiler)
{
    char c = 0;
    return pFiler->get(&c);
}

// The rows of the general info; versions 0 and 1 filed no caption and show the variable's name.
int OpenRows(IGeomFiler* pFiler, int nVersion, CGeomAccTagGen& gen)
{
    short nCount = 0;
    if (!pFiler->get(&nCount)) return 0;
    for (int i = 0; i < nCount; ++i) {
        CGeomAccTagGenRow row;
        if (nVersion == 3 && !SkipByte(pFiler)) return 0;
        if (!pFiler->get(&row.m_strName)) return 0;
        if (nVersion >= 2) {
            if (!pFiler->get(&row.m_strLabel)) return 0;
        } else {
            row.m_strLabel = row.m_strName;
        }
        if (!pFiler->get(&row.m_strText) || !pFiler->get(&row.m_bShow) || !pFiler->get(&row.m_bLabel))
            return 0;
        gen.m_aRows.append(row);
    }
    return 1;
}

// The old size label into the size info and the property info: the first pattern of
// "OVAL ", "D ", "x" and the inch mark that occurs decides.
void ParseSizeText(const CString& strText, CGeomAccTagSize& size, CGeomAccTagProp& prop)
{
    typedef CGeomAccTagSizeRec Rec;
    int i = strText.Find(L"OVAL ");
    if (i >= 0) {
        CString* aText = size.m_aRec[CGeomAccTagSize::kOval].m_aText;
        aText[Rec::kPrefix] = L"OVAL ";
        aText[Rec::kName1] = L"MajorIn";
        aText[Rec::kName2] = L"MinorIn";
        aText[Rec::kSeparator] = L"x";
        const CString strRest = strText.Mid(i + 5);
        const int j = strRest.Find(L'x');
        if (j >= 0) {
            aText[Rec::kText1] = strRest.Left(j);
            aText[Rec::kText2] = strRest.Mid(j + 1);
        }
        size.m_nShape = 4;
        return;
    }
    i = strText.Find(L"D ");
    if (i >= 0) {
        CString* aText = size.m_aRec[CGeomAccTagSize::kRound].m_aText;
        aText[Rec::kPrefix] = L"D ";
        aText[Rec::kName1] = L"DiameterIn";
        aText[Rec::kText1] = strText.Mid(i + 2);
        size.m_nShape = 2;
        return;
    }
    i = strText.Find(L'x');
    if (i >= 0) {
        CString* aText = size.m_aRec[CGeomAccTagSize::kRect].m_aText;
        aText[Rec::kName1] = L"WidthIn";
        aText[Rec::kName2] = L"DepthIn";
        aText[Rec::kSeparator] = L"x";
        aText[Rec::kText1] = strText.Left(i);
        aText[Rec::kText2] = strText.Mid(i + 1);
        size.m_nShape = 1;
        return;
    }
    i = strText.Find(L'"');
    if (i >= 0) {
        prop.m_strName = L"Length";
        prop.m_strText = strText.Left(i);
    }
}

}  // namespace

int CVrexTag::OpenOld(CVrexFiler* pFiler, int nVersion)
{
    if (nVersion < 0 || nVersion > kLastOldVersion) return 0;
    return nVersion < kFirstBlockVersion ? OpenShort(pFiler, nVersion) : OpenBlock(pFiler, nVersion);
}

// ------------------------------------------------------------------ versions 0 to 3

int CVrexTag::OpenShort(CVrexFiler* pFiler, int nVersion)
{
    CGeomEntTag* pTag = setGeom();
    if (pTag == nullptr) return 0;
    // Beside the tagged object, what is read stays on the stack until the whole body is in.
    ShortTag old;
    for (const char* pField = kShortBodies[nVersion]; *pField != 0; ++pField) {
        int bRead = 0;
        switch (*pField) {
            case 'p':
                bRead = SkipPoints(pFiler);
                break;
            case 'x':
                bRead = SkipByte(pFiler);
                break;
            case 'r':
                bRead = OpenRows(pFiler, nVersion, old.gen);
                break;
            case 'k':
                bRead = pFiler->get(&old.cKind);
                break;
            case 'z':
                bRead = pFiler->get(&old.strSize);
                break;
            case 'a':
                bRead = pFiler->get(&old.cAlign);
                break;
            case 'f':
                bRead = pFiler->get(&old.cFrame);
                break;
            case 'm':
                bRead = pFiler->get(&old.cRotation);
                break;
            case 'g':
                bRead = pFiler->get(&old.fAngle);
                break;
            case 'h':
                bRead = pFiler->get(&old.fFontHeight);
                break;
            case 'o':
                bRead = pFiler->getAdesk(pTag->m_pTagId);
                break;
            case 'P':
                bRead = pFiler->get(&old.ptP);
                break;
            case 'Q':
                bRead = pFiler->get(&old.ptQ);
                break;
            default:
                break;
        }
        if (!bRead) return 0;
    }
    if (nVersion == 0) old.ptQ = old.ptP;

    CGeomAccTagLead& lead = *pTag->m_pLeader;
    lead.m_bLeader = 1;
    lead.m_strStyle.Empty();
    lead.m_bArrow = 0;

    // The offset moves the tag; the second leader point was filed relative to the moved tag.
    CGeomShell& axis = *pTag->m_pShell;
    axis.m_ptOrigin += old.ptP.asVector();
    const CGeomPoint3d ptQ = old.ptQ + axis.m_ptOrigin.asVector();

    AddPropString(kFont, L"Txt");
    AddPropDouble(kFontSize, old.fFontHeight);
    AddPropString(kTextAlign, old.cAlign == 0 ? L"Left" : L"Center");

    const double fTurn = old.cRotation == 0 ? 0.0 : old.cRotation == 1 ? kQuarterTurn : old.fAngle;
    // A damaged angle leaves the tag unturned rather than without directions.
    if (fTurn != 0.0 && std::isfinite(fTurn)) axis.m_vXDir.rotateBy(fTurn, axis.m_vZDir);

    const OldFrame frame = FrameOfNumber(static_cast<signed char>(old.cFrame));
    AddPropString(kFrameType, frame.szVariable);

    CGeomAccTagSize size;
    CGeomAccTagProp prop;
    ParseSizeText(old.strSize, size, prop);
    switch (old.cKind) {
        case 0:
            pTag->SetTagInfo(old.gen);
            break;
        case 1:
            pTag->SetTagInfo(size);
            break;
        case 2:
            pTag->SetTagInfo(CGeomAccTagElev());
            break;
        case 3:
            pTag->SetTagInfo(prop);
            break;
        default:
            break;
    }
    pTag->CreateInfoLayout();

    pTag->m_font.m_strStyle = GetPropString(kTextStyle);
    pTag->m_font.m_strFace = GetPropString(kFont);
    pTag->m_font.m_fHeight = GetPropDouble(kFontSize);
    // The byte's meaning is left or centre; the layout would read 2 as right.
    pTag->recalcLayout(old.cAlign == 0 ? 0 : 1);

    // The first vertex stays the raw offset, as earlier releases drew it.
    lead.m_aVertex.append(old.ptP);
    lead.m_aVertex.append(ptQ);
    pTag->m_strFrameType = frame.szShape;
    return 1;
}

// ------------------------------------------------------------------ versions 4 to 14

int CVrexTag::OpenBlock(CVrexFiler* pFiler, int nVersion)
{
    CGeomEntTag* pTag = setGeom();
    if (pTag == nullptr || !pTag->OpenInternal(pFiler)) return 0;
    CGeomAccTagLead& lead = *pTag->m_pLeader;
    CGeomTagId& id = *pTag->m_pTagId;
    CGeomPoint3d ptP, ptQ;
    int bLeader = 0;
    for (const char* pField = kBlockBodies[nVersion - kFirstBlockVersion]; *pField != 0; ++pField) {
        int bRead = 0;
        switch (*pField) {
            case 'L':
                bRead = lead.Open(pFiler);
                break;
            case 'F':
                bRead = CVrexAccTagFrame::Open(*pTag->m_pFrame, pFiler);
                break;
            case 'R':
                bRead = pTag->m_pFrame->Open(pFiler);
                break;
            case 'o':
                bRead = pFiler->getAdesk(&id);
                break;
            case 's':
                bRead = pFiler->getAdesk(&id.m_idSub);
                break;
            case 'i':
                bRead = pFiler->get(&id.m_nIndex);
                break;
            case 'T':
                bRead = id.Open(pFiler);
                break;
            case 'P':
                bRead = pFiler->get(&ptP);
                break;
            case 'Q':
                bRead = pFiler->get(&ptQ);
                break;
            case 'b':
                bRead = pFiler->get(&bLeader);
                break;
            case 'v': {
                CGeomVector3d vDropped;
                bRead = pFiler->get(&vDropped);
                break;
            }
            case 'y':
                bRead = pFiler->get(&pTag->m_font.m_strStyle);
                break;
            case 'n':
                bRead = pFiler->get(&pTag->m_font.m_strFace);
                break;
            case 't':
                bRead = pFiler->get(&pTag->m_strFrameType);
                break;
            case 'h':
                bRead = pFiler->get(&pTag->m_font.m_fHeight);
                break;
            case 'c':
                bRead = pTag->m_font.Open(pFiler);
                break;
            default:
                break;
        }
        if (!bRead) return 0;
    }
    if (nVersion <= 8) {
        // A switch the record files as one byte.
        lead.m_bLeader = bLeader != 0 ? 1 : 0;
        lead.m_strStyle.Empty();
        lead.m_bArrow = 0;
        lead.m_aVertex.append(ptP);
        lead.m_aVertex.append(ptQ);
    }
    if (nVersion <= 10) {
        pTag->m_font.m_strStyle = GetPropString(kTextStyle);
        pTag->m_font.m_strFace = GetPropString(kFont);
        pTag->m_font.m_fHeight = GetPropDouble(kFontSize);
        pTag->m_strFrameType = ShapeOfFrameName(GetPropString(kFrameType));
    }
    return 1;
}
