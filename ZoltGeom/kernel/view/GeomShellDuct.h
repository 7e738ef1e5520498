#pragma once

// The short-lived mesh a duct fitting is drawn with: a copy of the body mesh into which the meshes
// of its connector ends are merged (shared vertices become one, faces and edges re-indexed). It
// remembers which edges and faces the connectors brought, so that view drawing draws the body's
// edges first and the connectors' after them. Never filed: Open and Save are the shell's, and the
// two lists are not part of the record.

#include "ZoltGeomExport.h"
#include "GeomArray.h"
#include "GeomShell.h"

class ZOLTGEOM_API CGeomShellDuct : public CGeomShell
{
public:
    CGeomShellDuct();
    CGeomShellDuct(const CGeomShellDuct& other);
    // Takes the other's mesh and lists, leaving its search index behind.
    CGeomShellDuct(CGeomShellDuct&& other) noexcept;
    // A copy of the mesh with empty lists.
    explicit CGeomShellDuct(const CGeomShell& shell);
    CGeomShellDuct& operator=(const CGeomShellDuct& other);
    // Copies the mesh and empties both lists.
    CGeomShellDuct& operator=(const CGeomShell& shell);
    ~CGeomShellDuct() override;

    // The body's visible edges first, then the connectors', as two-point polylines.
    void viewportDraw(CGeomWorld* pWorld) const override;

    // Merges a connector mesh: its vertices through addPoint, its faces attached to a coplanar
    // neighbour or added, its edges completing an open edge or appended. Faces and edges naming a
    // vertex the connector mesh lacks are left out.
    void addConnShell(const CGeomShell& conn);

    // Indices of the edges the connectors added or completed, and of the faces they added.
    const AcMemArray<short>& getConnEdges() const { return m_aConnEdges; }
    const AcMemArray<short>& getConnFaces() const { return m_aConnFaces; }

private:
    AcMemArray<short> m_aConnEdges;
    AcMemArray<short> m_aConnFaces;
};
