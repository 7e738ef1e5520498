// What a drawing read holds of blocks inside blocks that the host cannot draw whole: a block that
// holds a reference to itself, directly or through other blocks (a CAD program makes none; a
// damaged or hand-made file may hold one), and blocks nested deeper than the host follows.
#include <algorithm>
#include <unordered_map>
#include <vector>

#include "DrawingFileInternal.h"
#include "host/entities.h"

namespace zdrawing {

namespace {

// How many of the blocks a self-holding block is held through are named.
const size_t kNamedThrough = 3;

std::wstring quoted(Adesk::Int64 blockId)
{
    const ACHAR* name = ZHostRecordAccess::name(blockId);
    return L"\"" + std::wstring(name ? name : L"") + L"\"";
}

// The blocks of the drawing in its order (model space first, as a drawing holds it) and, for each,
// the blocks its references insert.
struct BlockGraph
{
    std::vector<Adesk::Int64> blocks;
    std::vector<std::vector<size_t>> inserts;
};

BlockGraph graphOf(AcDbDatabase* pDb)
{
    BlockGraph g;
    std::unordered_map<Adesk::Int64, size_t> index;
    const std::vector<AcDbObject*>& objects = zhost::databaseObjects(pDb);
    for (AcDbObject* p : objects)
        if (AcDbBlockTableRecord::cast(p) && !p->isErased()) {
            index.emplace(p->objectId().asOldId(), g.blocks.size());
            g.blocks.push_back(p->objectId().asOldId());
        }
    g.inserts.resize(g.blocks.size());
    for (AcDbObject* p : objects) {
        const AcDbBlockReference* pRef = AcDbBlockReference::cast(p);
        if (!pRef || p->isErased()) continue;
        const auto from = index.find(p->ownerId().asOldId()),
                   to = index.find(pRef->blockTableRecord().asOldId());
        if (from != index.end() && to != index.end()) g.inserts[from->second].push_back(to->second);
    }
    return g;
}

}  // namespace

// Walked without recursion, as a drawing may nest its blocks many thousands deep.
void reportBlockNesting(AcDbDatabase* pDb, ZHostDrawing::Report& report)
{
    const BlockGraph g = graphOf(pDb);
    const size_t n = g.blocks.size();
    enum State : unsigned char
    {
        kNew,
        kOnPath,
        kDone
    };
    std::vector<State> state(n, kNew);
    // How many blocks deep a reference to each block goes: the block and its deepest chain below it.
    std::vector<size_t> levels(n, 1);
    std::vector<bool> holdsItself(n, false);
    std::vector<size_t> firstCircle;  // the first block found holding itself, then those it goes through
    // The walk's path: each block and the next of its references to follow.
    std::vector<std::pair<size_t, size_t>> path;
    for (size_t root = 0; root < n; ++root) {
        if (state[root] != kNew) continue;
        state[root] = kOnPath;
        path.emplace_back(root, 0);
        while (!path.empty()) {
            const size_t v = path.back().first;
            size_t& next = path.back().second;
            if (next == g.inserts[v].size()) {
                state[v] = kDone;
                path.pop_back();
                if (!path.empty())
                    levels[path.back().first] = std::max(levels[path.back().first], levels[v] + 1);
                continue;
            }
            const size_t w = g.inserts[v][next++];
            if (state[w] == kNew) {
                state[w] = kOnPath;
                path.emplace_back(w, 0);
            } else if (state[w] == kDone) {
                levels[v] = std::max(levels[v], levels[w] + 1);
            } else {
                holdsItself[w] = true;
                if (firstCircle.empty()) {
                    auto at = std::find_if(path.begin(), path.end(),
                                           [w](const auto& step) { return step.first == w; });
                    for (; at != path.end(); ++at) firstCircle.push_back(at->first);
                }
            }
        }
    }

    if (!firstCircle.empty()) {
        std::wstring line = L"block " + quoted(g.blocks[firstCircle[0]]) + L" holds a reference to itself";
        for (size_t i = 1; i < firstCircle.size() && i <= kNamedThrough; ++i)
            line += (i == 1 ? L" through " : L", ") + quoted(g.blocks[firstCircle[i]]);
        if (firstCircle.size() > kNamedThrough + 1)
            line += L" and " + std::to_wstring(firstCircle.size() - kNamedThrough - 1) + L" more";
        const size_t others = size_t(std::count(holdsItself.begin(), holdsItself.end(), true)) - 1;
        if (others > 0)
            line += L" (and " + std::to_wstring(others) +
                    (others == 1 ? L" other block holds itself)" : L" other blocks hold themselves)");
        report.damaged.push_back(line + L": it is drawn once, without it; it is kept as read");
    }

    // The deepest a reference goes: of the blocks that are inserted, the one of most levels.
    size_t deepest = n;
    for (size_t v = 0; v < n; ++v)
        for (size_t w : g.inserts[v])
            if (deepest == n || levels[w] > levels[deepest]) deepest = w;
    if (deepest < n && levels[deepest] > size_t(zhost::kMaxBlockNesting))
        report.damaged.push_back(L"block " + quoted(g.blocks[deepest]) + L" holds blocks nested " +
                                 std::to_wstring(levels[deepest]) + L" deep: it is drawn down to " +
                                 std::to_wstring(zhost::kMaxBlockNesting) + L" of them; it is kept as read");
}

}  // namespace zdrawing
