/*
 * Checks that cachedIcon hands out one shared icon per resource path, with its picture actually
 * read, and that the edit buttons of two sequence widgets use that same cached pen icon. Equal
 * cache keys mean the same icon data.
 */
#include <gtest/gtest.h>

#include <QPushButton>

#include "common/IconCache.h"
#include "deck/pfsequencewidget.h"

namespace {
const char* const kPen = ":/Icons/Icons/Performance/pen.png";
}

TEST(IconCacheTest, OnePathGivesOneSharedIcon) {
    QIcon first = cachedIcon(kPen);
    QIcon second = cachedIcon(kPen);
    EXPECT_EQ(first.cacheKey(), second.cacheKey());
    EXPECT_FALSE(first.availableSizes().isEmpty()) << "the picture was not read";
    EXPECT_NE(cachedIcon(":/Icons/Icons/Common/copy.png").cacheKey(), first.cacheKey());
}

TEST(IconCacheTest, DeckCellsShareTheirPen) {
    PFSequenceWidget a;
    PFSequenceWidget b;
    ASSERT_FALSE(a.getEditButton()->icon().isNull());
    EXPECT_EQ(a.getEditButton()->icon().cacheKey(), b.getEditButton()->icon().cacheKey());
    EXPECT_EQ(a.getEditButton()->icon().cacheKey(), cachedIcon(kPen).cacheKey());
}
