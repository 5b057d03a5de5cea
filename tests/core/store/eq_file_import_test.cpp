// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/store/eq_file_import.h"

#include <gtest/gtest.h>

#include <fstream>
#include <system_error>

#include "core/io/auto_eq_parser.h"
#include "support/temporary_folder.h"

namespace sorvane {
namespace {

using Shape = ParametricFilterSpec::Shape;

// Imports real files from a temporary folder, because size, encoding and file kind are properties
// of what is on disk. A test writes its text with write(), imports it, and compares either the
// resulting preset or, through readError(), the code of the system error. Text that can be read
// but yields no usable filter is reported by another exception, AutoEqParser::ParseError, which
// the tests expect directly.
struct EQFileImportTest : ::testing::Test {
    testing::TemporaryFolder folder;
    support::Date now{5000.0};

    // Binary mode keeps CRLF pairs and UTF-16 bytes exactly as given on every platform. The stream
    // is a temporary, so it is flushed and closed at the end of its statement, before the importer
    // opens the path.
    std::filesystem::path write(const std::string& name, const std::string& contents) {
        const std::filesystem::path file = folder.path() / name;
        std::ofstream(file, std::ios::binary) << contents;
        return file;
    }

    // Catches nothing but std::system_error, so an unrelated exception still fails the test. An
    // import that succeeds is recorded as a failure, and the zero value then returned equals none
    // of the expected codes.
    std::errc readError(const std::filesystem::path& file) {
        try {
            EQFileImport::importEQFile(file, now);
        } catch (const std::system_error& error) {
            return static_cast<std::errc>(error.code().value());
        }
        ADD_FAILURE() << "imported " << file;
        return {};
    }
};

// The gain is fixed at 2 dB, so a filter is kept or dropped on its type, frequency and Q alone.
// Frequency and Q are strings, which lets a test choose the exact spelling in the file.
std::string filterLine(int index, const std::string& type, const std::string& fc, const std::string& q) {
    return "Filter " + std::to_string(index) + ": ON " + type + " Fc " + fc + " Hz Gain 2.0 dB Q " + q + "\n";
}

TEST_F(EQFileImportTest, BuildsAFlatTrimmedPresetNamedAfterTheFile) {
    std::string text = "Preamp: -6.1 dB\n";
    for (int i = 1; i <= 10; ++i) text += filterLine(i, "PK", std::to_string(100 * i), "1.41");
    const EQPreset preset = EQFileImport::importEQFile(write("Foo.txt", text), now);

    EXPECT_EQ(preset.name, "Foo");
    EXPECT_EQ(preset.createdAt, now);
    EXPECT_EQ(preset.bandGains, std::vector<double>(10, 0.0));
    EXPECT_EQ(preset.selectedGenre, GenrePreset::flat);
    EXPECT_FALSE(preset.correctionProfileID);
    // The trim is a separate -3 dB. The file's preamp of -6.1 dB is not folded into it but kept
    // with the parametric filters.
    EXPECT_EQ(preset.outputTrimDb, -3.0);
    EXPECT_EQ(preset.parametricPreampDb, -6.1);
    ASSERT_EQ(preset.parametricFilters.size(), 10u);
    EXPECT_EQ(preset.parametricFilters[9], ParametricFilterSpec(Shape::peaking, 1000, 2.0, 1.41));
    EXPECT_NE(preset.id, support::Uuid());
    // Importing the same file again gives a second preset with its own id, so the two can be
    // stored side by side.
    EXPECT_NE(EQFileImport::importEQFile(write("Foo.txt", text), now).id, preset.id);
}

TEST_F(EQFileImportTest, LeavesOutFiltersOutsideTheAudibleBandOrTheDesignableQ) {
    // Filters 1 and 4 fall outside 20 to 20000 Hz, and filters 5 and 6 have a Q too high and too
    // low to design. Filters 2 and 3 sit exactly on the frequency limits and stay, so both ends
    // are inclusive.
    const std::string text = filterLine(1, "PK", "10", "1") + filterLine(2, "LSC", "20", "0.7") +
                             filterLine(3, "PK", "20000", "40") + filterLine(4, "HSC", "30000", "0.7") +
                             filterLine(5, "PK", "1000", "400") + filterLine(6, "PK", "1000", "0.001");
    const EQPreset preset = EQFileImport::importEQFile(write("Range.txt", text), now);
    EXPECT_EQ(preset.parametricFilters,
              (std::vector<ParametricFilterSpec>{{Shape::lowShelf, 20, 2.0, 0.7}, {Shape::peaking, 20000, 2.0, 40}}));

    // When no filter survives, the import fails instead of giving a preset without any, and a
    // preamp line alone does not change that.
    const auto onlyUnusable = write("Unusable.txt", filterLine(1, "PK", "5", "1"));
    EXPECT_THROW(EQFileImport::importEQFile(onlyUnusable, now), AutoEqParser::ParseError);
    EXPECT_THROW(EQFileImport::importEQFile(write("Empty.txt", "Preamp: -1 dB\n"), now), AutoEqParser::ParseError);
}

TEST_F(EQFileImportTest, RefusesFilesThatAreMissingTooLargeOrNotUtf8) {
    EXPECT_EQ(readError(folder.path() / "absent.txt"), std::errc::no_such_file_or_directory);

    const std::string line = filterLine(1, "PK", "1000", "1");
    // Repeats a valid line until the text is larger than maxFileBytes, so size is the one reason
    // left to refuse it.
    std::string large = line;
    while (large.size() <= EQFileImport::maxFileBytes) large += line;
    EXPECT_EQ(readError(write("Large.txt", large)), std::errc::file_too_large);

    // The byte F6 cannot stand before an "r" in UTF-8. It sits in a comment line above a valid
    // filter, yet the whole file is refused.
    EXPECT_EQ(readError(write("Latin1.txt", "# Kopfh\xf6rer\n" + line)), std::errc::illegal_byte_sequence);
    // The folder exists, so this is a different error from a missing file.
    EXPECT_EQ(readError(folder.path()), std::errc::not_supported);
}

// UTF-16 text, as each byte order writes it after its byte-order mark.
std::string utf16(const std::string& ascii, bool bigEndian) {
    std::string bytes = bigEndian ? "\xfe\xff" : "\xff\xfe";
    // Pairs each character with a zero byte, which is correct UTF-16 for ASCII only. The braces
    // build a two-character string, so the zero is kept as data and does not end the string.
    for (char c : ascii) bytes += bigEndian ? std::string{'\0', c} : std::string{c, '\0'};
    return bytes;
}

TEST_F(EQFileImportTest, ReadsUtf16FilesOfEitherByteOrderAndUtf8WithAMark) {
    // The first line ends in CRLF and the others in LF, so mixed line endings are covered in each
    // encoding too.
    const std::string text =
        "Preamp: -4.5 dB\r\n" + filterLine(1, "PK", "1000", "1.5") + filterLine(2, "LSC", "105", "0.7");
    const std::pair<const char*, std::string> files[] = {
        {"LittleEndian.txt", utf16(text, false)},
        {"BigEndian.txt", utf16(text, true)},
        {"Marked.txt", "\xef\xbb\xbf" + text},
    };
    for (const auto& [name, contents] : files) {
        SCOPED_TRACE(name);
        const EQPreset preset = EQFileImport::importEQFile(write(name, contents), now);
        EXPECT_EQ(preset.parametricPreampDb, -4.5);
        EXPECT_EQ(preset.parametricFilters, (std::vector<ParametricFilterSpec>{{Shape::peaking, 1000, 2.0, 1.5},
                                                                               {Shape::lowShelf, 105, 2.0, 0.7}}));
    }
}

}  // namespace
}  // namespace sorvane
