/*
 * Files a record that holds no data of its own: Save writes only a marker and version 0, and Open
 * succeeds only on reading both back.
 */
#include "VrexStub.h"

VREX_DEFINE_MEMBERS(CVrexStub, AcDbObject, L"VREX_STUB", CVrexRxClass::kProxyObject)

namespace {
const wchar_t kMarker[] = L"CVrexStub";
const char kVersion = 0;
}  // namespace

CVrexStub::CVrexStub() {}
CVrexStub::~CVrexStub() {}

int CVrexStub::Open(CVrexFiler* pFiler)
{
    char cVersion = 0;
    return pFiler != nullptr && pFiler->getHead(kMarker, cVersion) && cVersion == kVersion;
}

int CVrexStub::Save(CVrexFiler* pFiler) const
{
    return pFiler != nullptr && pFiler->setHead(kMarker, kVersion);
}
