#pragma once

// A node of a duct line's tree: one straight segment from its start point to its node point, with
// one cross-section kept in its size scope. It owns the duct pieces along the segment, optionally
// the fitting at its node point, the child nodes that continue the run from the node point and
// the taps that branch off its side. The root of a tree is a CGeomDuctBase, owned by its duct
// line; taps are CGeomDuctTap.
//
// Every walk of a subtree takes the node first, then each child's subtree in list order, then each
// tap's subtree in list order.
//
// The scope lists, the links and the kind code belong to the outside application: they are kept,
// copied, filed and deleted here, never interpreted.
//
// The virtual operations are the same slots, in this order, in all three node classes; do not
// reorder.

#include "GeomArray.h"
#include "GeomConnDuct.h"
#include "GeomNodeType.h"
#include "GeomObjId.h"
#include "GeomPoint3d.h"
#include "ZoltGeomExport.h"
#include "afx.h"
#include "wintypes.h"

class CGeomDuctTap;
class CGeomEntDuct;
class CGeomEntDuctline;
class CGeomMatrix3d;
class CGeomVarScope;
class IGeomFiler;

enum _DUCTNODETYPE : int
{
    kDuctNodeLine = 0,
    kDuctNodeBase = 1,
    kDuctNodeTap = 2,
};

// Kept for the outside application.
struct tagDUCTNODELINK
{
    _GUID guidFirst;
    _GUID guidSecond;
    int nValue;
};

class ZOLTGEOM_API CGeomDuctNode : public CGeomObjId
{
public:
    // An empty node hanging from the parent (which may be null); it is not added to the parent's
    // children.
    explicit CGeomDuctNode(const CGeomDuctNode* pParent = nullptr);
    // A deep copy that hangs from the source's parent until it is added somewhere.
    CGeomDuctNode(const CGeomDuctNode& other);
    // A deep copy of the source, which may be this node or lie in its subtree; the node keeps its
    // own parent.
    CGeomDuctNode& operator=(const CGeomDuctNode& other);

    virtual ~CGeomDuctNode();
    // Node records of versions 0 to 5; 0 for anything deeper than kMaxDepth nested nodes.
    virtual int Open(IGeomFiler* pFiler);
    // Writes version 5 and leaves the identifier a plain number. 0, with nothing written, when a
    // list of the subtree is too long for its count or the tree is deeper than kMaxDepth.
    virtual int Save(IGeomFiler* pFiler) const;
    virtual void transformBy(const CGeomMatrix3d& m);
    // Appends the ducts in list order, then the node fitting; answers the array's new length.
    virtual int getAllDuct(AcMemArray<CGeomEntDuct*>& aDuct) const;
    // "NODE" for the node fitting, "DUCT%d" by 1-based position for a duct, else empty.
    virtual CString getDuctName(const CGeomEntDuct* pDuct);
    // The parent's node point; the origin without a parent.
    virtual CGeomPoint3d getStartPoint() const;
    virtual _DUCTNODETYPE getNodeType() const;

    // The tree takes the node (or tap) over and becomes its parent; answers it.
    CGeomDuctNode* addNodeLine(CGeomDuctNode* pNode);
    CGeomDuctTap* addNodeTap(CGeomDuctTap* pTap);
    void clearNodeLine();
    void clearNodeTap();
    // Null for an index out of range.
    CGeomDuctNode* nodeLine(int i) const;
    CGeomDuctTap* nodeTap(int i) const;
    int sizeNodeLine() const { return m_aNodeLine.length(); }
    int sizeNodeTap() const { return m_aNodeTap.length(); }
    const CGeomDuctNode* parent() const { return m_pParent; }
    // The owner of the first root above this node; null when there is none.
    const CGeomEntDuctline* getDuctline() const;

    // The section, from the size scope: 0 and an empty shape for missing variables.
    double getSizeX() const;
    double getSizeY() const;
    _GEOMNODETYPE getShape() const;
    // The section as a duct end at the start (0) or at the node point (nonzero); its Z runs from
    // the start towards the node point either way.
    CGeomConnDuct getNodeConn(int bEnd) const;

    // Lookups over the subtree in walk order; null when nothing matches. Identifiers compare by
    // value only.
    const CGeomDuctNode* getNodeById(const CGeomObjId& id) const;
    const CGeomDuctNode* getNodeByPoint(const CGeomPoint3d& pt) const;
    CGeomDuctNode* findNodeByDuctId(const CGeomObjId& id);
    CGeomEntDuct* findDuctByDuctId(const CGeomObjId& id);
    // The same search over this node's own pieces only.
    CGeomEntDuct* getNodeDuct(const CGeomObjId& id);
    // The duct nearest to the point among those with at least two ends; of equal distances the
    // later duct. Null when none has two ends.
    CGeomEntDuct* getBaseForTap(const CGeomPoint3d& pt) const;

    // Append in walk order; the tree keeps the pointers.
    void receiveDuct(AcMemArray<CGeomEntDuct*>& aDuct) const;
    void receiveNode(AcMemArray<CGeomDuctNode*>& aNode);
    // Grows the box by the subtree's node points and meshes; the box is not reset first.
    void getExtents(CGeomPoint3d& ptMin, CGeomPoint3d& ptMax) const;

    // Deepest nesting of nodes (children and taps alike) a record may carry.
    static constexpr int kMaxDepth = 1000;

    int m_nKind;
    CGeomPoint3d m_ptNode;
    CGeomVarScope* m_pVars;  // never null
    AcMemArray<CGeomEntDuct*> m_aDuct;
    CGeomEntDuct* m_pNodeDuct;  // or null
    AcMemArray<CGeomVarScope*> m_aScopeList1;
    AcMemArray<CGeomVarScope*> m_aScopeList2;
    tagDUCTNODELINK* m_pLink1;  // or null
    tagDUCTNODELINK* m_pLink2;  // or null

protected:
    // How a record holds the object reference of a duct piece or fitting.
    enum RefForm
    {
        kRefAdesk,  // a host reference without flag byte (oldest records)
        kRefPlain,  // a plain 64-bit number; the reference becomes plain
        kRefObjId,  // a CGeomObjId with its flag byte
    };

    // Deep-copies the other node's contents into this empty node; the parent stays.
    void copyFrom(const CGeomDuctNode& other);
    // Empties everything the record reader fills; identifier, node point and size scope stay.
    void clearContents();
    // Exchanges everything but the parent with the other node, the children and taps following
    // their new owner.
    void swapContents(CGeomDuctNode& other);

    // The node record at nesting depth nDepth (the outermost node is 1).
    int openNode(IGeomFiler* pFiler, int nDepth);
    // Writes the node record of a subtree that canSave accepted.
    int saveNode(IGeomFiler* pFiler) const;
    // 1 when the subtree from depth nDepth can be written so that it reads back.
    int canSave(int nDepth) const;

    // A duct piece or fitting inside a record: its object reference, then its stand-alone record.
    static int openPiece(IGeomFiler* pFiler, RefForm nForm, CGeomEntDuct& duct);
    static int savePiece(IGeomFiler* pFiler, const CGeomEntDuct& duct);
    static int openLink(IGeomFiler* pFiler, tagDUCTNODELINK*& pLink);
    static int saveLink(IGeomFiler* pFiler, const tagDUCTNODELINK& link);
    static tagDUCTNODELINK* copyLink(const tagDUCTNODELINK* pLink);

    const CGeomDuctNode* m_pParent;
    AcMemArray<CGeomDuctNode*> m_aNodeLine;
    AcMemArray<CGeomDuctTap*> m_aNodeTap;

private:
    // Calls f on each child, then on each tap, as long as it answers true: the walk order below a
    // node. Answers false when f stopped it.
    template <class F>
    bool eachSub(F&& f) const;

    // The part of a record before the duct count, which differs by version.
    int openHead(IGeomFiler* pFiler, char cVersion, CString& strScopeName, int& bScopeName);
    // The duct count and everything after it up to the size scope.
    int openBody(IGeomFiler* pFiler, char cVersion);
    // A list of scopes: a one-byte count, then the records.
    static int openScopes(IGeomFiler* pFiler, AcMemArray<CGeomVarScope*>& aScope);
    static int saveScopes(IGeomFiler* pFiler, const AcMemArray<CGeomVarScope*>& aScope);
};
