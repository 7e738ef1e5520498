#pragma once

// ZoltDBX's application object: on the host's messages it loads ZoltGeom, ZoltEntity and
// ZoltVariable from its own folder, starts them, hands ZoltEntity every drawing the host loads,
// and stops and frees them at unload. It links against none of them: libraries are found by
// file name and operations by export name.

#include "host/dbxapp.h"
#include "windows.h"

class CZoltDBXApp : public AcRxDbxApp
{
public:
    explicit CZoltDBXApp(const HINSTANCE* phModule);

    // Base initialisation, then LoadModules; answers the base's result whatever the loading did.
    AcRx::AppRetCode On_kInitAppMsg(void* pkt) override;
    // UnloadModules, then the base unload.
    AcRx::AppRetCode On_kUnloadAppMsg(void* pkt) override;
    // ZoltEntity's "LoadAsDbx", when it is loaded.
    AcRx::AppRetCode On_kLoadDwgMsg(void* pkt) override;

    // Loads the three libraries from this module's folder, in link order, then calls the
    // "InitAsDbx" of ZoltEntity and then of ZoltVariable. Nothing is loaded again while any
    // of them is loaded. A library that is not found is skipped.
    void LoadModules();
    // "DoneAsDbx" of ZoltVariable, then of ZoltEntity; then frees ZoltVariable, ZoltEntity
    // and ZoltGeom.
    void UnloadModules();

    HMODULE m_hZoltGeom;
    HMODULE m_hZoltEntity;
    HMODULE m_hZoltVariable;
};
