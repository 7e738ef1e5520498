// Tag records of the older versions 0 to 14, built by hand from the sample tag as the tag's suite
// builds them: the scripted filer never reaches the tag's own version byte.

#include <memory>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "OldTagRecords.h"

std::unique_ptr<AcDbObject> PopulatedCVrexTag();

std::vector<std::string> OldTagSeedRecords(FuzzWay way)
{
    std::vector<std::string> records;
    std::unique_ptr<AcDbObject> pObject = PopulatedCVrexTag();
    // The seed maker registers no class, so the host's cast cannot tell a tag.
    CVrexTag* pTag = dynamic_cast<CVrexTag*>(pObject.get());
    if (pTag == nullptr || pTag->setGeom() == nullptr) return records;
    // What the later layouts file beside the internal block: two leader vertices, a frame record,
    // a full reference.
    CGeomEntTag& tag = *pTag->setGeom();
    while (tag.m_pLeader->m_aVertex.length() < 2) tag.m_pLeader->m_aVertex.append(CGeomPoint3d(-4, 3, 0));
    CGeomAccTagFrameRec rec;
    rec.m_strShape = L"Hexagon";
    tag.m_pFrame->m_aRecords.append(rec);
    tag.m_pTagId->m_idSub.set(0x2B);
    tag.m_pTagId->m_nIndex = 1;
    // The short layouts: two rows, an oval size label, a rectangular frame, a turn.
    OldTagRecords::Short old;
    CGeomAccTagGenRow row;
    row.m_strName = L"Name";
    row.m_strLabel = L"Tag";
    old.aRows.assign(2, row);
    old.nKind = 1;
    old.strSize = L"OVAL 24x12";
    old.nFrame = 1;
    old.nRotation = 2;
    old.fAngle = 0.3;
    old.ptP = CGeomPoint3d(2, 1, 0);
    old.ptQ = CGeomPoint3d(3, 4, 0);
    for (int nVersion = 0; nVersion <= 14; ++nVersion) {
        if (way == kFuzzDwg) {
            HostDwgFiler dwg;
            if (OldTagRecords::WriteTag(dwg, nVersion, *pTag, old))
                records.emplace_back(dwg.data().begin(), dwg.data().end());
        } else {
            HostDxfFiler dxf;
            if (OldTagRecords::WriteTag(dxf, nVersion, *pTag, old)) records.push_back(dxf.text());
        }
    }
    return records;
}
