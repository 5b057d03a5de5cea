// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One line of an AutoEq results listing (index.tsv): who measured which model, how it is worn and
// where its parametric-EQ text lies.
#include <filesystem>
#include <string>
#include <vector>

namespace sorvane::catalog_builder {

struct AutoEqResultRow {
    std::string provider;
    std::string wearStyle;
    std::string model;
    std::string file;      // relative to the data folder, never leaving it
    std::string preampDb;  // as listed, used to cross-check what the reader makes of the file
    int filterCount = 0;

    // Reads index.tsv (tab-separated, header line first); throws std::runtime_error naming the line
    // when the header or a line does not have the expected columns, or a file path leaves the folder.
    static std::vector<AutoEqResultRow> readListing(const std::filesystem::path& indexTsv);
};

}  // namespace sorvane::catalog_builder
