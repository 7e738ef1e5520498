#pragma once
// The moves of the shell and of the classes built on it, checked through their records: what an
// object saves is every field it files, meshes and parts included.

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "GeomArray.h"
#include "GeomShell.h"
#include "MemoryFiler.h"

template <class T>
std::string savedRecord(const T& obj)
{
    CMemoryFiler f;
    EXPECT_EQ(1, obj.Save(&f));
    return f.dump();
}

// make(i) gives an object with a mesh, different for each i. A moved-to object saves what its
// source saved and holds the very vertex block the source held (nothing copied); the source stays
// usable: a new object's source is left without a mesh, an assigned-to object's source holds the
// other's former mesh; a move of an object onto itself changes nothing. An array grown one
// temporary at a time, then opened up at its front and closed again, keeps every element, each
// still on its own vertex block.
template <class T, class Make>
void expectMovesKeepEverything(Make make)
{
    static_assert(std::is_nothrow_move_constructible<T>::value && std::is_nothrow_move_assignable<T>::value,
                  "arrays move items only where moving cannot throw");
    T a = make(1);
    const std::string rec1 = savedRecord(a);
    const CGeomPoint3d* pBlock1 = a.m_aPoints.asArrayPtr();
    ASSERT_NE(nullptr, pBlock1);

    T b(std::move(a));
    EXPECT_EQ(rec1, savedRecord(b));
    EXPECT_EQ(pBlock1, b.m_aPoints.asArrayPtr());
    EXPECT_TRUE(a.m_aPoints.isEmpty());
    EXPECT_TRUE(a.m_aFaces.isEmpty());
    EXPECT_TRUE(a.m_aEdges.isEmpty());
    savedRecord(a);

    T c = make(2);
    const CGeomPoint3d* pBlock2 = c.m_aPoints.asArrayPtr();
    c = std::move(b);
    EXPECT_EQ(rec1, savedRecord(c));
    EXPECT_EQ(pBlock1, c.m_aPoints.asArrayPtr());
    EXPECT_EQ(pBlock2, b.m_aPoints.asArrayPtr());
    savedRecord(b);

    T& self = c;
    c = std::move(self);
    EXPECT_EQ(rec1, savedRecord(c));

    a = c;  // a moved-from object takes a copy as any other
    EXPECT_EQ(rec1, savedRecord(a));
    EXPECT_NE(pBlock1, a.m_aPoints.asArrayPtr());

    AcObjArray<T> items;
    std::vector<std::string> records;
    std::vector<const CGeomPoint3d*> blocks;
    for (int i = 0; i < 20; ++i) {
        T item = make(10 + i);
        records.push_back(savedRecord(item));
        blocks.push_back(item.m_aPoints.asArrayPtr());
        items.append(std::move(item));
    }
    items.insertAt(0, make(99));
    items.removeAt(0);
    ASSERT_EQ(20, items.length());
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(records[size_t(i)], savedRecord(items[i])) << i;
        EXPECT_EQ(blocks[size_t(i)], items[i].m_aPoints.asArrayPtr()) << i;
    }
}
