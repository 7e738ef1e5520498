#pragma once

// The keys of the duct display table that are no object type of their own. The body (kObjectDuct)
// and each accessory list (its object type) complete the table.

#include "GeomObjectType.h"

const _OBJECTTYPE kDuctPartConnector = static_cast<_OBJECTTYPE>(9);
const _OBJECTTYPE kDuctPartInner = static_cast<_OBJECTTYPE>(10);
const _OBJECTTYPE kDuctPartGap = static_cast<_OBJECTTYPE>(11);
const _OBJECTTYPE kDuctPartConnAccessory = static_cast<_OBJECTTYPE>(46);
