// The budget of a walk through block references. A block that inserts another several times, each
// inserting the next several times, nested, multiplies its paths: 64 levels of two give 2^64. Depth
// and circles do not bound that; the count of entities a walk takes out of blocks does.
#include <algorithm>
#include <limits>

#include "HostInternal.h"
#include "host/db.h"
#include "host/entities.h"

namespace {

// The walk the thread is in: how many operations and references walking are open, how many
// entities the walk has taken out of blocks, and its budget (read at its first block, as most walks
// enter none).
struct Walk
{
    int open = 0;
    unsigned long long taken = 0;
    unsigned long long budget = 0;
    bool budgetRead = false;
};
thread_local Walk t_walk;

}  // namespace

namespace zhost {

EntityWalk::EntityWalk()
{
    if (t_walk.open++ > 0) return;
    t_walk.taken = 0;
    t_walk.budgetRead = false;
}
EntityWalk::~EntityWalk()
{
    --t_walk.open;
}

unsigned long long blockEntityBudget()
{
    unsigned long long n = 0;
    return envBytes("ZHOST_BLOCK_BUDGET", n) ? n : kMaxBlockEntities;
}

bool takeBlockEntities(AcDbObjectId block)
{
    const AcDbBlockTableRecord* pBlock = AcDbBlockTableRecord::cast(objectOf(block.asOldId()));
    if (!t_walk.budgetRead) {
        AcDbDatabase* pDb = pBlock ? pBlock->database() : nullptr;
        t_walk.budget = std::min(blockEntityBudget(), pDb ? drawingState(pDb).blockBudget : ~0ULL);
        t_walk.budgetRead = true;
    }
    if (t_walk.taken > t_walk.budget) return false;
    const unsigned long long n = enteringTakes(ZHostRecordAccess::entityCount(pBlock));
    t_walk.taken = n > std::numeric_limits<unsigned long long>::max() - t_walk.taken
                       ? std::numeric_limits<unsigned long long>::max()
                       : t_walk.taken + n;
    return true;
}

}  // namespace zhost
