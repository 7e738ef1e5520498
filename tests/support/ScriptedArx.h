#pragma once

// CScriptedArx: a scriptable outside application. While it lives it is the
// outside application of a module object (ZoltGeom's by default): it calls the
// module object's Init with its own descriptor, records every request that
// reaches its callback and answers per kind as the test sets it up. Its
// destructor puts the module object's descriptor back as it found it.
//
//   CScriptedArx app;                          // installed into CZoltgeomArx
//   app.answer(ARXREQ_CELLSIZE, 0);            // kind 10 answers 0, touches nothing
//   app.answerViewAxis(origin, x, z);          // kind 9 writes this frame into the axis, answers 1
//   app.answerCellSize(12.0, 3.0);             // kind 10 writes width and height into the cell, answers 1
//   app.on(ARXREQ_GRIPMOVE, [](tagARXREQUEST* r) { ...; return 1; });  // any handler
//   ... code under test ...
//   EXPECT_EQ(app.count(ARXREQ_VIEWAXIS), 1);
//   app.requests()[0].kind / .subject / .data  // every request in order
//
// Kinds without a script answer 0 (unhandled) and are still recorded. The
// callback is a plain function, so requests go to the most recently installed
// live instance; instances must be destroyed in reverse order of creation.

#include <functional>
#include <map>
#include <vector>

#include "GeomPoint3d.h"
#include "GeomVector3d.h"
#include "ZoltgeomArx.h"

class CScriptedArx
{
public:
    struct Request
    {
        int kind;
        int subject;
        void* data;
    };
    typedef std::function<int(tagARXREQUEST*)> Handler;

    explicit CScriptedArx(tagARXDESCRIPTION* pTarget = CZoltgeomArx::GetArx());
    ~CScriptedArx();
    CScriptedArx(const CScriptedArx&) = delete;
    CScriptedArx& operator=(const CScriptedArx&) = delete;

    void on(int kind, Handler handler) { m_handlers[kind] = std::move(handler); }
    void answer(int kind, int result);
    void answerViewAxis(const CGeomPoint3d& origin, const CGeomVector3d& x, const CGeomVector3d& z,
                        int result = 1);
    void answerCellSize(double width, double height, int result = 1);

    const std::vector<Request>& requests() const { return m_requests; }
    int count(int kind) const;

    // The callback handed to the module object.
    static int Callback(tagARXREQUEST* pRequest);

private:
    int handle(tagARXREQUEST* pRequest);

    tagARXDESCRIPTION* m_pTarget;
    int m_nSavedValue;
    void* m_pSavedValue;
    ARXREQUESTPROC m_pfnSaved;
    CScriptedArx* m_pPrevious;
    std::map<int, Handler> m_handlers;
    std::vector<Request> m_requests;
};
