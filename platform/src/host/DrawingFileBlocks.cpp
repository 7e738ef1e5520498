// What a drawing read holds of blocks inside blocks that the host cannot draw whole: a block that
// holds a reference to itself, directly or through other blocks (a CAD program makes none; a
// damaged or hand-made file may hold one), blocks nested deeper than the host follows, and blocks
// whose references take more segments out of blocks than a walk's budget (blocks inserting blocks
// several times, nested, and arrays of many cells multiply their paths).
#include <algorithm>
#include <exception>
#include <limits>
#include <system_error>
#include <thread>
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

typedef unsigned long long Count;
const Count kCountMax = std::numeric_limits<Count>::max();

Count saturatingSum(Count a, Count b)
{
    return b > kCountMax - a ? kCountMax : a + b;
}
Count saturatingProduct(Count a, Count b)
{
    return a != 0 && b > kCountMax / a ? kCountMax : a * b;
}

// Runs fn on a thread of its own, and throws what it threw. Counting the segments of the system's
// entities draws them, and what the system's drawing keeps on a thread for the next (memory of its
// own) holds its libraries loaded until that thread ends: a read keeps nothing of it. Where no
// thread can be made, fn runs here.
template <class Fn>
void onThreadOfItsOwn(const Fn& fn)
{
    std::exception_ptr thrown;
    try {
        std::thread([&fn, &thrown]() {
            try {
                fn();
            } catch (...) {
                thrown = std::current_exception();
            }
        }).join();
    } catch (const std::system_error&) {
        fn();
    }
    if (thrown) std::rethrow_exception(thrown);
}

// How many times a reference places its block, each placing entering the block on its own: an
// array's cells, one for an insert.
Count placings(const AcDbBlockReference* pRef)
{
    const AcDbMInsertBlock* pArray = AcDbMInsertBlock::cast(pRef);
    return pArray ? Count(pArray->rows()) * pArray->columns() : 1;
}

// A reference of a block: the block it inserts, how many times, and whether it closes a circle
// (its block is on the way down to it, as the walk below found).
struct Insert
{
    size_t block;
    Count placings;
    bool closesCircle;
};

// The blocks of the drawing in its order (model space first, as a drawing holds it) and, for each,
// its references to blocks, whether any reference inserts it, and, for one that is inserted, what
// entering it takes (the segments of its entities). Counting may draw the system's entities: a
// block nothing inserts is not counted.
struct BlockGraph
{
    std::vector<Adesk::Int64> blocks;
    std::vector<const AcDbBlockTableRecord*> records;
    std::vector<Count> segments;
    std::vector<std::vector<Insert>> inserts;
    std::vector<bool> inserted;
};

BlockGraph graphOf(AcDbDatabase* pDb)
{
    BlockGraph g;
    std::unordered_map<Adesk::Int64, size_t> index;
    const std::vector<AcDbObject*>& objects = zhost::databaseObjects(pDb);
    for (AcDbObject* p : objects)
        if (const AcDbBlockTableRecord* pBlock = AcDbBlockTableRecord::cast(p))
            if (!p->isErased()) {
                index.emplace(p->objectId().asOldId(), g.blocks.size());
                g.blocks.push_back(p->objectId().asOldId());
                g.records.push_back(pBlock);
            }
    const size_t n = g.blocks.size();
    g.inserts.resize(n);
    g.inserted.assign(n, false);
    for (AcDbObject* p : objects) {
        const AcDbBlockReference* pRef = AcDbBlockReference::cast(p);
        if (!pRef || p->isErased()) continue;
        const auto from = index.find(p->ownerId().asOldId()),
                   to = index.find(pRef->blockTableRecord().asOldId());
        if (from != index.end() && to != index.end()) {
            g.inserts[from->second].push_back({to->second, placings(pRef), false});
            g.inserted[to->second] = true;
        }
    }
    g.segments.assign(n, 0);
    if (std::find(g.inserted.begin(), g.inserted.end(), true) != g.inserted.end())
        onThreadOfItsOwn([&g, n]() {
            for (size_t v = 0; v < n; ++v)
                if (g.inserted[v]) g.segments[v] = zhost::enteringTakes(g.records[v]);
        });
    return g;
}

// Whether the block is one of the drawing's spaces, which it draws without a reference: model
// space, or the paper space of a layout (*Paper_Space, *Paper_Space0, ...).
bool isSpace(Adesk::Int64 blockId)
{
    const std::wstring key = zhost::upperKey(ZHostRecordAccess::name(blockId));
    return key == L"*MODEL_SPACE" || key.rfind(L"*PAPER_SPACE", 0) == 0;
}

// The segments the drawing itself draws: what its spaces hold and, once each, the blocks their
// references reach; not a block nothing inserts, whatever it holds.
Count drawingSegments(const BlockGraph& g)
{
    std::vector<bool> reached(g.blocks.size(), false);
    std::vector<size_t> next;
    Count segments = 0;
    for (size_t v = 0; v < g.blocks.size(); ++v)
        if (isSpace(g.blocks[v])) {
            reached[v] = true;
            next.push_back(v);
            segments =
                saturatingSum(segments, g.inserted[v] ? g.segments[v] : zhost::enteringTakes(g.records[v]));
        }
    while (!next.empty()) {
        const size_t v = next.back();
        next.pop_back();
        for (const Insert& e : g.inserts[v])
            if (!reached[e.block]) {
                reached[e.block] = true;
                next.push_back(e.block);
                segments = saturatingSum(segments, g.segments[e.block]);
            }
    }
    return segments;
}

// How many segments a reference to each block takes out of blocks as the host walks it (BlockWalk.cpp):
// the block's own and, for each placing of each reference inside, what that reference takes, down
// to the deepest nesting the host follows; a reference that closes a circle takes nothing. Level by
// level: after k rounds, what a reference takes within k levels; a drawing's blocks rarely nest
// more than a few deep, and no count goes further than the deepest of them.
std::vector<Count> takenThrough(const BlockGraph& g, size_t deepest)
{
    std::vector<Count> taken(g.blocks.size(), 0), within(g.blocks.size());
    for (size_t k = 0; k < std::min(deepest, size_t(zhost::kMaxBlockNesting)); ++k) {
        for (size_t v = 0; v < g.blocks.size(); ++v) {
            within[v] = g.segments[v];
            for (const Insert& e : g.inserts[v])
                if (!e.closesCircle)
                    within[v] = saturatingSum(within[v], saturatingProduct(e.placings, taken[e.block]));
        }
        taken.swap(within);
    }
    return taken;
}

std::wstring counted(Count n)
{
    return (n == kCountMax ? L"at least " : L"") + std::to_wstring(n);
}

// The largest budget of a walk, up to the host's, under which the walks that take the given counts
// take no more than the drawing's budget together: the larger ones take it, the others all theirs.
Count walkShare(std::vector<Count> walks, Count budget, Count drawingBudget)
{
    Count all = 0;
    for (Count& t : walks) all = saturatingSum(all, t = std::min(t, budget));
    if (all <= drawingBudget) return budget;
    std::sort(walks.begin(), walks.end());
    Count left = drawingBudget;
    for (size_t i = 0; i < walks.size(); ++i) {
        const Count others = walks.size() - i;
        if (saturatingProduct(walks[i], others) >= left) return left / others;
        left -= walks[i];
    }
    return budget;
}

// Says which block's references take more segments out of blocks than a walk's budget, and keeps
// the budget the drawing's walks share: the walks it starts from (the references of the blocks no
// reference inserts: model and paper space, and blocks the drawing defines but does not insert)
// together take at most kWalksOfADrawing budgets, or one for each kSegmentsPerWalk segments it
// draws itself, so that a small file of many references to such blocks is drawn in the time of a
// few.
void reportBlockBudget(AcDbDatabase* pDb, const BlockGraph& g, const std::vector<Count>& taken,
                       ZHostDrawing::Report& report)
{
    const size_t n = g.blocks.size();
    std::vector<Count> walks;
    std::vector<size_t> walked;  // the block each walk enters first
    Count capped = 0;            // what the walks take, each up to a walk's budget
    const Count budget = zhost::blockEntityBudget();
    for (size_t v = 0; v < n; ++v)
        for (const Insert& e : g.inserts[v])
            if (!g.inserted[v]) {
                walks.push_back(saturatingProduct(e.placings, taken[e.block]));
                walked.push_back(e.block);
                capped = saturatingSum(capped, std::min(walks.back(), budget));
            }
    // What the drawing draws is counted only where the walks go past the least it may take.
    Count drawingBudget = saturatingProduct(budget, zhost::kWalksOfADrawing);
    if (capped > drawingBudget) {
        Count segments = 0;
        onThreadOfItsOwn([&g, &segments]() { segments = drawingSegments(g); });
        drawingBudget = saturatingProduct(
            budget, std::max<Count>(zhost::kWalksOfADrawing, segments / zhost::kSegmentsPerWalk));
    }
    const Count share = walkShare(walks, budget, drawingBudget);
    zhost::drawingState(pDb).blockBudget = share < budget ? share : kCountMax;
    const auto first = std::find_if(walks.begin(), walks.end(), [share](Count t) { return t > share; });
    if (first == walks.end()) return;
    std::wstring line = L"block " + quoted(g.blocks[walked[size_t(first - walks.begin())]]) + L" holds " +
                        counted(*first) + L" segments through the blocks it inserts: it is drawn up to " +
                        std::to_wstring(share) + L" of them";
    if (share < budget) {
        Count all = 0;
        for (Count t : walks) all = saturatingSum(all, t);
        line += L" (the drawing's references hold " + counted(all) + L" in all and share " +
                std::to_wstring(drawingBudget) + L")";
    }
    report.damaged.push_back(line + L"; it is kept as read");
}

}  // namespace

// Walked without recursion, as a drawing may nest its blocks many thousands deep.
void reportBlockNesting(AcDbDatabase* pDb, ZHostDrawing::Report& report)
{
    BlockGraph g = graphOf(pDb);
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
            Insert& e = g.inserts[v][next++];
            const size_t w = e.block;
            if (state[w] == kNew) {
                state[w] = kOnPath;
                path.emplace_back(w, 0);
            } else if (state[w] == kDone) {
                levels[v] = std::max(levels[v], levels[w] + 1);
            } else {
                e.closesCircle = true;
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
        for (const Insert& e : g.inserts[v])
            if (deepest == n || levels[e.block] > levels[deepest]) deepest = e.block;
    if (deepest < n && levels[deepest] > size_t(zhost::kMaxBlockNesting))
        report.damaged.push_back(L"block " + quoted(g.blocks[deepest]) + L" holds blocks nested " +
                                 std::to_wstring(levels[deepest]) + L" deep: it is drawn down to " +
                                 std::to_wstring(zhost::kMaxBlockNesting) + L" of them; it is kept as read");

    reportBlockBudget(pDb, g, takenThrough(g, deepest < n ? levels[deepest] : 0), report);
}

}  // namespace zdrawing
