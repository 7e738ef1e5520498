// The flat map of ids and handles: every answer as a node map gives it, through growth and removal.
#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <random>

#include "host/handletable.h"

namespace {

// The table's whole content, in key order.
std::map<Adesk::Int64, int> contentOf(const zhost::HandleTable<int>& t)
{
    std::map<Adesk::Int64, int> all;
    t.forEach(
        [&all](Adesk::Int64 k, int v) { EXPECT_TRUE(all.emplace(k, v).second) << "key " << k << " twice"; });
    return all;
}

// Random puts, overwrites and removals over few keys (long runs of occupied slots, removals that
// must move later entries back, runs that wrap around the array's end), with the extreme keys
// among them; checked against a node map after every step.
TEST(HandleTable, AnswersAsANodeMapThroughGrowthAndRemoval)
{
    const Adesk::Int64 extremes[] = {0, -1, INT64_MIN, INT64_MAX, INT64_MIN + 1};
    for (int range : {8, 40, 3000}) {
        std::mt19937 rng{unsigned(range)};
        zhost::HandleTable<int> t;
        if (range == 3000) t.reserve(2000);
        std::map<Adesk::Int64, int> ref;
        auto key = [&]() -> Adesk::Int64 {
            const int r = int(rng() % unsigned(range + 5));
            return r < 5 ? extremes[r] : Adesk::Int64(r - 5) * (range == 40 ? 16 : 1);
        };
        for (int step = 0; step < 20000; ++step) {
            const Adesk::Int64 k = key();
            switch (rng() % 4) {
                case 0:
                    t[k] = step;
                    ref[k] = step;
                    break;
                case 1: {
                    const auto put = t.insert(k, step);
                    const bool fresh = ref.emplace(k, step).second;
                    ASSERT_EQ(fresh, put.second);
                    ASSERT_EQ(ref[k], *put.first);
                    break;
                }
                default:
                    ASSERT_EQ(ref.erase(k) == 1, t.erase(k)) << "key " << k;
            }
            ASSERT_EQ(ref.size(), t.size());
            const Adesk::Int64 probe = key();
            const int* found = t.find(probe);
            const auto it = ref.find(probe);
            ASSERT_EQ(it != ref.end(), found != nullptr) << "key " << probe << " at step " << step;
            if (found) {
                ASSERT_EQ(it->second, *found);
            }
        }
        EXPECT_EQ(ref, contentOf(t));
        // Emptied again, it answers nothing.
        for (const auto& e : ref) EXPECT_TRUE(t.erase(e.first));
        EXPECT_TRUE(t.empty());
        EXPECT_TRUE(contentOf(t).empty());
        EXPECT_EQ(nullptr, t.find(INT64_MIN));
    }
}

}  // namespace
