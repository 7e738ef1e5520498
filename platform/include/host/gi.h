#pragma once

// Drawing contexts of the CAD host. Only their classes exist so far: the
// system tests which kind of context it was handed.

#include "host/rx.h"

class AcGiSubEntityTraits;

class PLATFORM_API AcGiCommonDraw : public AcRxObject
{
    ZHOST_RX_DECLARE_MEMBERS(AcGiCommonDraw)
public:
    ~AcGiCommonDraw() override;

protected:
    AcGiCommonDraw();
};

class PLATFORM_API AcGiWorldDraw : public AcGiCommonDraw
{
    ZHOST_RX_DECLARE_MEMBERS(AcGiWorldDraw)
public:
    ~AcGiWorldDraw() override;

protected:
    AcGiWorldDraw();
};

class PLATFORM_API AcGiViewportDraw : public AcGiCommonDraw
{
    ZHOST_RX_DECLARE_MEMBERS(AcGiViewportDraw)
public:
    ~AcGiViewportDraw() override;

protected:
    AcGiViewportDraw();
};
