// SPDX-License-Identifier: GPL-3.0-or-later
#include "autoeq_result_row.h"

#include <fstream>
#include <stdexcept>

namespace sorvane::catalog_builder {
namespace {

// Turns a tab-separated listing into rows, strictly: the header must match field for field and
// each non-empty line must have as many fields, or reading stops with an exception and no rows are
// returned. Splitting keeps empty fields, even a trailing one, so columns hold their positions and
// can be picked by index.
std::vector<std::string> splitTabs(const std::string& line) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (size_t tab = line.find('\t'); tab != std::string::npos; tab = line.find('\t', start)) {
        fields.push_back(line.substr(start, tab - start));
        start = tab + 1;
    }
    fields.push_back(line.substr(start));
    return fields;
}

// A listed file must stay inside the data folder: relative, without ".." components.
bool staysInsideDataFolder(const std::string& file) {
    const std::filesystem::path path(file);
    if (path.empty() || !path.is_relative()) return false;
    for (const std::filesystem::path& component : path) {
        // Whole components are compared, so "a..b/x.txt" passes while "a/../x.txt" is refused even
        // though it would resolve inside.
        if (component == "..") return false;
    }
    return true;
}

const std::vector<std::string> kHeader = {"provider", "wear_style", "model",     "name_origin",
                                          "variant",  "file",       "preamp_db", "filters"};

}  // namespace

std::vector<AutoEqResultRow> AutoEqResultRow::readListing(const std::filesystem::path& indexTsv) {
    std::ifstream in(indexTsv, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open " + indexTsv.string());
    std::string line;
    // Lines must end in a bare newline: a carriage return would stay in the last field and fail
    // this comparison.
    if (!std::getline(in, line) || splitTabs(line) != kHeader) {
        throw std::runtime_error(indexTsv.string() + ": unexpected header");
    }
    std::vector<AutoEqResultRow> rows;
    for (int number = 2; std::getline(in, line); ++number) {
        if (line.empty()) continue;
        const std::vector<std::string> fields = splitTabs(line);
        if (fields.size() != kHeader.size() || fields[0].empty() || fields[2].empty() ||
            !staysInsideDataFolder(fields[5])) {
            throw std::runtime_error(indexTsv.string() + ":" + std::to_string(number) + ": malformed line");
        }
        rows.push_back({fields[0], fields[1], fields[2], fields[5], fields[6], std::stoi(fields[7])});
    }
    return rows;
}

}  // namespace sorvane::catalog_builder
