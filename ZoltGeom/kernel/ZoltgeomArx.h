#pragma once

// The module descriptor, the request record and ZoltGeom's module object.
//
// Each of ZoltGeom, ZoltEntity and ZoltVariable has one module object derived from
// tagARXDESCRIPTION. The product's outside application hands every library its
// request callback through Init; the libraries ask it things (the current view,
// the size of a text cell, grip moves...) through SendRequest. Without a callback
// every request answers 0 and each sender falls back on its own.

#include "ZoltGeomExport.h"
#include "wintypes.h"

// Object type codes (defined with the settings); only passed through here.
enum _OBJECTTYPE : int;

// What a request asks. The data pointer of each kind is described at the kind.
enum _ARXREQUESTTYPE : int
{
    ARXREQ_ISCONNECTED = 3,  // subject 3; data: the sender's tagARXREQUESTDATA
    ARXREQ_GRIPMOVE = 4,     // subject: the object's type; data: tagARXREQUESTDATA
    ARXREQ_GRIPCOMMAND = 5,  // subject 3, 36, 47 or 51; data: tagARXREQUESTDATA
    ARXREQ_SETPROPERTY = 6,  // subject 0; data: tagARXPROPERTYDATA
    ARXREQ_VIEWAXIS = 9,     // subject 0; data: the CGeomAxis to set to the current view
    ARXREQ_CELLSIZE = 10,    // subject 0; data: the CGeomCell whose width and height are wanted
    ARXREQ_CONNECTION = 20,  // subject 3; data: a record of the sender
};

// One request. The sender owns the data; it lives on the sender's stack for the call.
struct tagARXREQUEST
{
    int m_nType;     // _ARXREQUESTTYPE
    int m_nSubject;  // an _OBJECTTYPE or 0, as the kind says
    void* m_pData;
};

// The data of kinds 3, 4, 5 and 20. What each field holds on the way out and on the way back is
// fixed by each sender.
struct tagARXREQUESTDATA
{
    void* m_pObject;
    __int64 m_nValue;
    int m_nIndex;
};

// Answers a request: nonzero when it handled it.
typedef int (*ARXREQUESTPROC)(tagARXREQUEST* pRequest);

// The module descriptor. Its virtual operations keep this slot order:
// Init, Done, IsReady, Reset, SendRequest. It has no virtual destructor: module
// objects live for the whole life of their library and are never deleted through it.
struct ZOLTGEOM_API tagARXDESCRIPTION
{
    int m_nValue;                 // the outside application's; only stored
    void* m_pValue;               // the outside application's; only stored
    ARXREQUESTPROC m_pfnRequest;  // null until the outside application calls Init

    tagARXDESCRIPTION() : m_nValue(0), m_pValue(nullptr), m_pfnRequest(nullptr) {}

    // Copies value, pointer and callback from pDesc; 1 (0 for a null pDesc, which changes nothing).
    virtual int Init(tagARXDESCRIPTION* pDesc);
    virtual void Done();
    virtual int IsReady();
    virtual void Reset();
    // 0 without a callback, else the callback's answer.
    virtual int SendRequest(tagARXREQUEST* pRequest);
};

// ZoltGeom's module object: created when the library loads; the library's entry
// routine stores the module handle, through which the other libraries load
// ZoltGeom's string tables.
class ZOLTGEOM_API CZoltgeomArx : public tagARXDESCRIPTION
{
public:
    CZoltgeomArx() : m_hInstance(nullptr) {}
    CZoltgeomArx(const CZoltgeomArx&) = default;
    CZoltgeomArx(CZoltgeomArx&&) = default;
    CZoltgeomArx& operator=(const CZoltgeomArx&) = default;
    CZoltgeomArx& operator=(CZoltgeomArx&&) = default;

    // Full-application start: the outside application hands over its descriptor.
    int Init(tagARXDESCRIPTION* pDesc) override;
    void Done() override;

    // The one module object of ZoltGeom.
    static CZoltgeomArx* GetArx();

    // Colour index a new host layer gets for objects of this type when no layer
    // display record gives one; 256 (by layer) for the types not listed.
    static int GetLayerColorIndex(_OBJECTTYPE nType);

    HINSTANCE m_hInstance;
};
