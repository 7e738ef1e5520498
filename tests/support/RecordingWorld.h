#pragma once

// CRecordingWorld: a CGeomWorld that records every primitive drawn through it,
// with the colour in force at that moment, for drawing tests.
//
//   CRecordingWorld w;                    // world-draw mode, eye frame = default axis
//   w.setWorldDrawMode(false);            // isWorldDrawMode() answers 0 (viewport draw)
//   w.setEye(origin, xDir, zDir);         // the eye frame (the world's own CGeomAxis)
//   w.setInitialColor(0x0000FF);          // colour in force before any setColor
//   w.setPolylineResult(false);           // what polyline() answers (default true)
//   shape.worldDraw(&w);
//   ASSERT_EQ(w.count(CRecordingWorld::kPolyline), 1u);
//   const CRecordingWorld::Primitive& p = w.primitives()[0];
//   p.kind, p.color, p.points (shell vertices, polyline points, arc start/on/end,
//   text position, circle centre), p.faces (shell face list), p.normal, p.direction,
//   p.text, p.face, p.height (text), p.radius (circle), p.worldMode (mode in force).
//
// Colours: setColor pushes the colour in force and sets the new one; restoreColor
// pops (restoring without a matching setColor is counted in unbalancedRestores()).
// colorDepth() is 0 when every setColor was matched; setColorCalls() lists the
// values given to setColor in order. setLayer/setLineType calls are kept in
// layers() and lineTypes(). clear() drops everything recorded (settings stay).

#include <string>
#include <vector>

#include "GeomWorld.h"

class CRecordingWorld : public CGeomWorld
{
public:
    enum Kind
    {
        kShell,
        kPolyline,
        kArc,
        kText,
        kCircle
    };

    struct Primitive
    {
        Kind kind = kPolyline;
        unsigned long color = 0;
        bool worldMode = true;
        std::vector<CGeomPoint3d> points;
        std::vector<int> faces;
        CGeomVector3d normal;
        CGeomVector3d direction;
        std::wstring text;
        std::wstring face;
        double height = 0.0;
        double radius = 0.0;
    };

    CRecordingWorld();
    ~CRecordingWorld() override;

    // --- settings ---
    void setWorldDrawMode(bool bWorld) { m_bWorldMode = bWorld; }
    void setEye(const CGeomPoint3d& origin, const CGeomVector3d& x, const CGeomVector3d& z);
    void setInitialColor(unsigned long rgb) { m_clrCurrent = rgb; }
    void setPolylineResult(bool result) { m_bPolylineResult = result; }

    // --- CGeomWorld ---
    void setLayer(const wchar_t* pszLayer) override;
    void setColor(unsigned long rgb) override;
    void setLineType(const wchar_t* pszLineType) override;
    void restoreColor() override;
    int isWorldDrawMode() override { return m_bWorldMode ? 1 : 0; }
    void circle(const CGeomPoint3d& ptCentre, double fRadius, const CGeomVector3d& vNormal) override;
    void shell(int nVertices, const CGeomPoint3d* pVertices, int nFaceList, const int* pFaceList) override;
    bool polyline(int nPoints, const CGeomPoint3d* pPoints) override;
    void arc(const CGeomPoint3d& ptStart, const CGeomPoint3d& ptOnArc, const CGeomPoint3d& ptEnd) override;
    void text(const CGeomPoint3d& ptPosition, const CGeomVector3d& vNormal, const CGeomVector3d& vDirection,
              const wchar_t* pszText, const wchar_t* pszFace, double fHeight) override;

    // --- inspection ---
    const std::vector<Primitive>& primitives() const { return m_primitives; }
    size_t count(Kind kind) const;
    unsigned long currentColor() const { return m_clrCurrent; }
    size_t colorDepth() const { return m_colorStack.size(); }
    const std::vector<unsigned long>& setColorCalls() const { return m_setColors; }
    int unbalancedRestores() const { return m_nUnbalanced; }
    const std::vector<std::wstring>& layers() const { return m_layers; }
    const std::vector<std::wstring>& lineTypes() const { return m_lineTypes; }
    void clear();

private:
    Primitive& add(Kind kind);

    std::vector<Primitive> m_primitives;
    std::vector<unsigned long> m_colorStack;
    std::vector<unsigned long> m_setColors;
    std::vector<std::wstring> m_layers;
    std::vector<std::wstring> m_lineTypes;
    unsigned long m_clrCurrent;
    int m_nUnbalanced;
    bool m_bWorldMode;
    bool m_bPolylineResult;
};
