#pragma once

// The grips an entity of ZoltEntity offers, as plain values: their type and index from the pooled
// grip data, and their point. The host's grips are deleted as they are read.

#include <gtest/gtest.h>

#include <vector>

#include "GeomPoint3d.h"
#include "VrexGeomMap.h"
#include "VrexGripData.h"
#include "host/db.h"
#include "host/grip.h"

struct tagGRIP
{
    int nType;
    int nIndex;
    CGeomPoint3d pt;
};

inline std::vector<tagGRIP> Grips(const AcDbEntity& entity, Acad::ErrorStatus esExpected = Acad::eOk)
{
    AcDbGripDataPtrArray grips;
    EXPECT_EQ(esExpected, entity.getGripPoints(grips, 1.0, 5, AcGeVector3d(0, 0, 1), 0));
    std::vector<tagGRIP> out;
    for (int i = 0; i < grips.length(); ++i) {
        const CVrexGripData* pData = static_cast<const CVrexGripData*>(grips[i]->appData());
        EXPECT_NE(nullptr, pData);
        if (pData != nullptr)
            out.push_back(
                {int(pData->GetType()), pData->GetIndex(), CVrexGeomMap::point(grips[i]->gripPoint())});
        delete grips[i];
    }
    return out;
}
