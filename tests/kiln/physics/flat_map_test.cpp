// The open-addressing map behind the contact bookkeeping, checked against std::map through
// long runs of inserts and erases that wrap around and collide.
#include "kiln/physics/flat_map.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

namespace kiln {
namespace {

TEST(FlatMap, AgreesWithAnOrderedMapThroughInsertsAndErases) {
    FlatMap<std::uint64_t, int> flat;
    std::map<std::uint64_t, int> reference;
    std::mt19937_64 random(7);
    for (int i = 0; i < 20000; ++i) {
        // Few distinct keys, so that runs of neighbours form and are erased from the middle.
        std::uint64_t key = random() % 3000;
        if (random() % 3 == 0) {
            flat.erase(key);
            reference.erase(key);
        } else {
            bool inserted = false;
            int& value = flat.insert(key, i, inserted);
            auto [slot, fresh] = reference.try_emplace(key, i);
            ASSERT_EQ(inserted, fresh);
            ASSERT_EQ(value, slot->second);
        }
        ASSERT_EQ(flat.size(), reference.size());
    }
    for (std::uint64_t key = 0; key < 3000; ++key) {
        int* found = flat.find(key);
        auto expected = reference.find(key);
        ASSERT_EQ(found != nullptr, expected != reference.end()) << key;
        if (found) {
            EXPECT_EQ(*found, expected->second);
        }
    }
}

TEST(FlatMap, KeysByPointerToo) {
    FlatMap<const void*, int> flat;
    int things[100];
    bool inserted = false;
    for (int i = 0; i < 100; ++i) flat.insert(&things[i], i, inserted);
    for (int i = 0; i < 100; i += 2) flat.erase(&things[i]);
    for (int i = 0; i < 100; ++i) {
        int* found = flat.find(&things[i]);
        if (i % 2 == 0) {
            EXPECT_EQ(found, nullptr);
        } else {
            ASSERT_NE(found, nullptr);
            EXPECT_EQ(*found, i);
        }
    }
}

}  // namespace
}  // namespace kiln
