// The variables of an entity by name and the display values the property palette shows.

#include <cmath>

#include "EntityFixture.h"
#include "GeomEntity.h"
#include "GeomMeasure.h"
#include "GeomShell.h"
#include "GeomVarDesc.h"
#include "GeomVarScope.h"
#include "VrexEntity.h"

namespace {

// Checks how an entity's variables are read, set, added and deleted by name, and how values come
// out in the drawing's units for display. The Prop and ExProp calls work on two separate scopes,
// so a name added to one is absent from the other. Reading from an entity without geometry gives a
// default and creates nothing. The display calls switch the current length unit and must restore
// it, which is checked through CGeomMeasure::CurLength.
class VrexEntityVarsTest : public CEntityFixture
{};

}  // namespace

TEST_F(VrexEntityVarsTest, SetChangesOnlyAnExistingVariableAndAddCreates)
{
    CVrexEntity e;
    EXPECT_EQ(0.0, e.GetPropDouble(L"Width"));
    EXPECT_EQ(nullptr, e.m_pGeometry);  // reading creates nothing

    // Set answers 0 for a name that is absent and does not add it, so the Add after it still
    // starts from nothing.
    EXPECT_EQ(0, e.SetPropDouble(L"Width", 3.0));
    EXPECT_EQ(1, e.AddPropDouble(L"Width", 3.0));
    // Names are matched without regard to case, in both scopes.
    EXPECT_EQ(1, e.SetPropDouble(L"width", 4.5));
    EXPECT_EQ(4.5, e.GetPropDouble(L"WIDTH"));
    // Set keeps the stored kind: a text given to a number is converted.
    EXPECT_EQ(1, e.SetPropString(L"Width", L"6"));
    EXPECT_EQ(6.0, e.GetPropDouble(L"Width"));
    EXPECT_EQ(1, e.DelProperty(L"Width"));
    EXPECT_EQ(0, e.DelProperty(L"Width"));

    EXPECT_EQ(0, e.SetExPropString(L"Zone", L"A"));
    EXPECT_EQ(1, e.AddExPropString(L"Zone", L"A"));
    EXPECT_EQ(1, e.SetExPropString(L"Zone", L"B"));
    EXPECT_EQ(CString(L"B"), e.GetExPropString(L"zone"));
    EXPECT_EQ(CString(), e.GetPropString(L"Zone"));  // the other scope
    tagSIZEVAR size = {8.0, L'"'};
    EXPECT_EQ(1, e.AddExPropSize(L"Neck", size));
    EXPECT_EQ(8.0, e.GetExPropSize(L"Neck").fSize);
    EXPECT_EQ(0.0, e.GetPropSize(L"Neck").fSize);
}

TEST_F(VrexEntityVarsTest, ComputedExtendedNamesAndReadOnly)
{
    CVrexEntity* pEntity = new CVrexEntity();
    addEntity(pEntity);
    CGeomVariable var;
    EXPECT_EQ(0, pEntity->GetExPropValue(L"groupname", var));
    ASSERT_EQ(1, pEntity->GetExPropValue(L"EntityId", var));
    AcDbHandle handle;
    pEntity->getAcDbHandle(handle);
    ACHAR szHandle[32];
    // The expected text is the entity's handle, which exists because the entity was added to the
    // drawing first.
    handle.getIntoAsciiBuffer(szHandle, 32);
    EXPECT_EQ(CString(szHandle), var.getString());
    EXPECT_FALSE(var.getString().IsEmpty());
    EXPECT_EQ(nullptr, pEntity->m_pGeometry);

    // An absent variable counts as read-only; once added it can be written until its lock is set.
    EXPECT_EQ(1, pEntity->IsExPropReadOnly(L"Floor"));  // absent
    pEntity->AddExPropString(L"Floor", L"2");
    EXPECT_EQ(0, pEntity->IsExPropReadOnly(L"Floor"));
    EXPECT_EQ(1, pEntity->IsExPropExist(L"FLOOR"));
    pEntity->setGeometry()->m_pIdentVars->Variable(L"Floor")->setLock(1);
    EXPECT_EQ(1, pEntity->IsExPropReadOnly(L"Floor"));
    pEntity->close();
}

TEST_F(VrexEntityVarsTest, DisplayPropExist)
{
    CVrexEntity e;
    tagVARDESCRIPTION width = DescriptionRow(L"Width", kVarKindLength);
    tagVARDESCRIPTION zone = DescriptionRow(L"Zone", kVarKindText, 1);
    EXPECT_EQ(1, e.IsDisplayPropExist(&width));  // no geometry
    e.AddPropDouble(L"Height", 2.0);
    EXPECT_EQ(0, e.IsDisplayPropExist(&width));
    // Zone is absent too, yet its row answers 1, so a missing variable does not by itself give 0.
    EXPECT_EQ(1, e.IsDisplayPropExist(&zone));
    e.AddPropDouble(L"Width", 2.0);
    EXPECT_EQ(1, e.IsDisplayPropExist(&width));
}

TEST_F(VrexEntityVarsTest, ElevationDisplayInTheDrawingUnits)
{
    CVrexEntity* pEntity = new CVrexEntity();
    pEntity->setGeometry()->m_pShell->createBox(CGeomPoint3d(0, 0, 10), CGeomVector3d(1, 0, 0),
                                                CGeomVector3d(0, 1, 0), 1.0);
    addEntity(pEntity);
    // The height as the entity stores it, in inches, serves as the base for both units.
    const double fInch = pEntity->GetElevation(kElevationTop);

    tagVARDESCRIPTION top = DescriptionRow(L"topabs", kVarKindLength);
    tagVARDESCRIPTION width = DescriptionRow(L"Width", kVarKindLength);
    const VrexDb::LengthValue nBefore = CGeomMeasure::CurLength();
    _variant_t value;
    m_pDb->setInsunits(AcDb::kUnitsInches);
    ASSERT_EQ(1, pEntity->GetDisplayElevValue(&top, value));
    EXPECT_EQ(VT_R8, value.vt);
    EXPECT_DOUBLE_EQ(fInch, value.dblVal);

    m_pDb->setInsunits(AcDb::kUnitsMillimeters);
    ASSERT_EQ(1, pEntity->GetDisplayElevValue(&top, value));
    // One inch is 25.4 mm; the tolerance allows for rounding in the conversion.
    EXPECT_NEAR(25.4 * fInch, value.dblVal, 1e-9);
    EXPECT_EQ(nBefore, CGeomMeasure::CurLength());

    // Starts as an integer, so a value written in spite of the 0 answer would show as a changed
    // type.
    _variant_t untouched(7);
    EXPECT_EQ(0, pEntity->GetDisplayElevValue(&width, untouched));
    EXPECT_EQ(VT_INT, untouched.vt);

    // The property values push and pop the drawing's unit as well.
    pEntity->AddPropDouble(L"Width", 2.0);
    ASSERT_EQ(1, pEntity->GetDisplayPropValue(&width, value));
    // The drawing is still in millimetres: 2.0 * 25.4 = 50.8.
    EXPECT_NEAR(50.8, value.dblVal, 1e-9);
    EXPECT_EQ(nBefore, CGeomMeasure::CurLength());
    pEntity->close();
}
