#pragma once
// The fixture of the record and database tests: each test gets a fresh game folder as current
// folder, default system data, empty tables and a report file to look into. The reset is in the
// source so that a test includes the headers of only the records it uses.
#include "tests/support/TempGameFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace record_test {

class DatabaseTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    [[nodiscard]] std::string ReportText() const;
    [[nodiscard]] int ReportLines() const;

    test_support::TempGameFolder folder_;
};

} // namespace record_test
