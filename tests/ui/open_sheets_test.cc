// Which sheets are open, and "close this, then do that" waiting for the leaving sheet.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/open_sheets.h"

namespace kivo {
namespace {

TEST(OpenSheets, OpeningAndClosingTellOnlyOfRealChanges) {
    OpenSheets sheets;
    int changes = 0;
    sheets.signalChanged.connect([&] { ++changes; });
    sheets.open(Sheet::identities);
    sheets.open(Sheet::identities);
    sheets.open(Sheet::batchCreate);
    EXPECT_TRUE(sheets.isOpen(Sheet::identities));
    EXPECT_TRUE(sheets.isOpen(Sheet::batchCreate));
    EXPECT_FALSE(sheets.isOpen(Sheet::settings));
    sheets.close(Sheet::batchCreate);
    sheets.close(Sheet::batchCreate);
    sheets.setOpen(Sheet::identities, false);
    EXPECT_FALSE(sheets.isOpen(Sheet::identities));
    EXPECT_EQ(changes, 4);
}

TEST(OpenSheets, WhatFollowsAClosingWaitsUntilTheSheetHasLeft) {
    OpenSheets sheets;
    std::vector<std::string> ran;
    sheets.open(Sheet::settings);
    sheets.open(Sheet::shortcuts);
    sheets.closeThen(Sheet::settings, [&] { ran.push_back("preview"); });
    EXPECT_FALSE(sheets.isOpen(Sheet::settings));
    EXPECT_TRUE(ran.empty());
    sheets.left(Sheet::shortcuts);  // another sheet leaving does not count
    EXPECT_TRUE(ran.empty());
    sheets.left(Sheet::settings);
    EXPECT_EQ(ran, std::vector<std::string>{"preview"});
    sheets.left(Sheet::settings);  // it runs once
    EXPECT_EQ(ran.size(), 1u);

    // A sheet that is not open has nothing to wait for.
    sheets.closeThen(Sheet::pastePreview, [&] { ran.push_back("at once"); });
    EXPECT_EQ(ran.back(), "at once");
}

TEST(OpenSheets, WhatRunsAfterALeavingMayOpenAndCloseAgain) {
    OpenSheets sheets;
    sheets.open(Sheet::settings);
    sheets.closeThen(Sheet::settings, [&] {
        sheets.open(Sheet::settings);
        sheets.closeThen(Sheet::settings, [&] { sheets.open(Sheet::pastePreview); });
    });
    sheets.left(Sheet::settings);
    EXPECT_FALSE(sheets.isOpen(Sheet::settings));
    EXPECT_FALSE(sheets.isOpen(Sheet::pastePreview));
    sheets.left(Sheet::settings);
    EXPECT_TRUE(sheets.isOpen(Sheet::pastePreview));
}

}  // namespace
}  // namespace kivo
