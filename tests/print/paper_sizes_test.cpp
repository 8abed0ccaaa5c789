// The paper-code table, the lookup of a code for a size and the traces of get_paper_size.

#include "print_testing.h"

#include "print/paper_sizes.h"
#include "print/printer.h"
#include "print/printer_select.h"

#include "model/report_settings.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <string>

namespace morv {
namespace {

// Checks the link between paper codes and sizes in both directions, then the reading of a
// DeviceMode record and the page size of a printed document. A table of expected sizes drives the
// test from code to size, while the reverse lookup and the record reader get hand-picked cases.
// The reader's tests create a TraceLog before the call, because they compare the notes it collects
// as well as the returned size. The last, parameterised test goes from report settings through the
// selected printer to a PDF, whose page is measured in points.
struct Expected {
    int code;
    int width;
    int height;
};

// Width x height in tenths of a millimetre; inches are x 254, rounded half away from zero.
constexpr Expected table[] = {
    {1, 2159, 2794},   {2, 2159, 2794},   {3, 2794, 4318},   {4, 4318, 2794},   {5, 2159, 3556},
    {6, 1397, 2159},   {7, 1842, 2667},   {8, 2970, 4200},   {9, 2100, 2970},   {10, 2100, 2970},
    {11, 1480, 2100},  {12, 2500, 3540},  {13, 1820, 2570},  {14, 2159, 3302},  {15, 2150, 2750},
    {16, 2540, 3556},  {17, 2794, 4318},  {18, 2159, 2794},  {19, 984, 2254},   {20, 1048, 2413},
    {21, 1143, 2635},  {22, 1207, 2794},  {23, 1270, 2921},  {24, 4318, 5588},  {25, 5588, 8636},
    {26, 8636, 11176}, {27, 1100, 2200},  {28, 1620, 2290},  {29, 3240, 4580},  {30, 2290, 3240},
    {31, 1140, 1620},  {32, 1140, 2290},  {33, 2500, 3530},  {34, 1760, 2500},  {35, 1760, 1250},
    {36, 1100, 2300},  {37, 984, 1905},   {38, 921, 1651},   {39, 3778, 2794},  {40, 2159, 3048},
    {41, 2032, 3302},  {69, 2000, 1480},  {70, 1050, 1480},  {75, 2794, 2159},  {76, 4200, 2970},
    {77, 2970, 2100},  {78, 2100, 1480},  {79, 3640, 2570},  {80, 2570, 1820},  {81, 1480, 1000},
    {82, 1480, 2000},  {83, 1480, 1050},  {88, 1280, 1820},  {89, 1820, 1280},  {90, 3048, 2794},
    {93, 1460, 2150},  {94, 970, 1510},   {95, 970, 1510},   {96, 1020, 1650},  {97, 1020, 1760},
    {98, 1250, 1760},  {99, 1100, 2080},  {100, 1100, 2200}, {101, 1200, 2300}, {102, 1600, 2300},
    {103, 1200, 3090}, {104, 2290, 3240}, {105, 3240, 4580}, {106, 2150, 1460}, {107, 1510, 970},
    {108, 1510, 970},  {109, 1650, 1020}, {110, 1760, 1020}, {111, 1760, 1250}, {112, 2080, 1100},
    {113, 2200, 1100}, {114, 2300, 1200}, {115, 2300, 1600}, {116, 3090, 1200}, {117, 3240, 2290},
    {118, 4580, 3240},
};

// Codes below and above the table, and codes in its gaps: 42 and 68 are the ends of the gap
// between 41 and 69, 71 and 74 of the one between 70 and 75, 84 and 87 of the one between 83 and
// 88.
constexpr int unknown_codes[] = {0, -1, 42, 68, 71, 74, 84, 87, 91, 92, 119, 256};

TEST(PaperCodes, EveryCodeOfTheTableHasItsSize) {
    for (const Expected& e : table) {
        const auto size = paper_code_size(e.code);
        // Stops the test at the first code without a size, since the next lines dereference the
        // result.
        ASSERT_TRUE(size) << e.code;
        EXPECT_EQ(size->width, e.width) << "code " << e.code;
        EXPECT_EQ(size->height, e.height) << "code " << e.code;
    }
    for (int code : unknown_codes)
        EXPECT_FALSE(paper_code_size(code)) << code;
}

// Sizes shared by several codes give the lowest: 2100 x 2970 stands under 9 and 10 and gives 9.
// Orientation counts, so 2970 x 2100 gives 77.
TEST(PaperCodes, SizeFindsTheLowestCodeWithinAMillimetre) {
    EXPECT_EQ(paper_code_for_size(2100, 2970), 9);
    EXPECT_EQ(paper_code_for_size(2099, 2970), 9); // A4 as a PPD gives it (595 x 842 pt)
    EXPECT_EQ(paper_code_for_size(2159, 2794), 1);
    EXPECT_EQ(paper_code_for_size(2970, 2100), 77);
    // Code 12 (2500 x 3540) is 9 tenths away and so within the millimetre too, but code 33 is only
    // 1 away: nearness goes before the lower code.
    EXPECT_EQ(paper_code_for_size(2500, 3531), 33); // nearer 250 x 353 than 250 x 354
    EXPECT_EQ(paper_code_for_size(2032, 2540), 0);  // 8 x 10 in has no code
}

TEST(GetPaperSize, GivesTheCodesSizeWithItsTrace) {
    test::TraceLog log;
    const struct {
        int code;
        int width;
        int height;
        const char* note;
    } cases[] = {
        {9, 2100, 2970, "print_functions.SetMM(): width/height = 2100/2970 mm"},
        {77, 2970, 2100, "print_functions.SetMM(): width/height = 2970/2100 mm"},
        {1, 2159, 2794, "print_functions.SetInches(): width/height = 2159/2794 mm"},
        {108, 1510, 970, "print_functions.SetMM(): width/height = 1510/970 mm"},
    };
    for (const auto& c : cases) {
        DeviceMode mode;
        // Marks paper_size as filled in; without this bit the reader returns false.
        mode.fields = dm::paper_size;
        mode.paper_size = c.code;
        int width = 0;
        int height = 0;
        EXPECT_TRUE(get_paper_size(mode, width, height));
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
        // One log serves all rows of the loop, so only the newest note belongs to this row.
        EXPECT_EQ(log.notes().last(), QString::fromUtf8(c.note));
    }
}

TEST(GetPaperSize, UnknownCodeLeavesTheSizeAndSaysSo) {
    test::TraceLog log;
    DeviceMode mode;
    mode.fields = dm::paper_size;
    mode.paper_size = 42;
    // Distinct values other than zero, so that clearing or swapping them would show.
    int width = 11;
    int height = 22;
    EXPECT_FALSE(get_paper_size(mode, width, height));
    EXPECT_EQ(width, 11);
    EXPECT_EQ(height, 22);
    EXPECT_EQ(log.notes(), QStringList{QStringLiteral(
                               "print_functions.get_paper_size(): unknown paperSize (42)")});
}

TEST(GetPaperSize, RecordWithoutThePaperBitIsNotRead) {
    test::TraceLog log;
    DeviceMode mode;
    // 9 is a code of the table, so the refusal can only come from the bit that is not set.
    mode.paper_size = 9;
    int width = 0;
    int height = 0;
    EXPECT_FALSE(get_paper_size(mode, width, height));
    EXPECT_EQ(width, 0);
    EXPECT_TRUE(log.notes().isEmpty());
}

struct own_size_case {
    // Used as document title and as suffix of the test name, so it must be unique and made of
    // ASCII letters, digits and underscores.
    const char* name;
    int width; // tenths of a millimetre
    int height;
};

class OwnPaperSize : public test::PrinterTest,
                     public ::testing::WithParamInterface<own_size_case> {};

// A report that fixes a size no paper code names prints on a page of exactly that size.
TEST_P(OwnPaperSize, TheBuiltInPrinterMakesPagesOfTheReportsSize) {
    report_settings report;
    report.phisical_page_width = GetParam().width;
    report.phisical_page_height = GetParam().height;
    // The report hands its fixed size to the printer here, so both fields have to be set before.
    ASSERT_TRUE(select_printer(QStringLiteral("Morvane PDF"), true, &report));
    TPrinter& printer = Printer();
    EXPECT_EQ(printer.GetPaperWidth(), GetParam().width);
    EXPECT_EQ(printer.GetPaperHeight(), GetParam().height);
    printer.Title = QString::fromLatin1(GetParam().name);
    printer.BeginDoc();
    printer.GetCanvas().painter().drawText(100, 100, QStringLiteral("misura"));
    printer.EndDoc();
    const test::PdfInfo info = test::pdfinfo(printer.last_document()->output_file);
    // An inch is 72 points or 254 tenths of a millimetre: a width of 1000 becomes 283.46 points.
    constexpr double points_per_tenth_mm = 72.0 / 254.0;
    EXPECT_EQ(info.pages, 1);
    EXPECT_NEAR(info.width, GetParam().width * points_per_tenth_mm, 0.5);
    EXPECT_NEAR(info.height, GetParam().height * points_per_tenth_mm, 0.5);
}

INSTANTIATE_TEST_SUITE_P(Sizes, OwnPaperSize,
                         ::testing::Values(own_size_case{"Cartolina", 1000, 1500},
                                           own_size_case{"Etichetta_larga", 1500, 1000},
                                           own_size_case{"Quasi_A4", 2000, 2800},
                                           own_size_case{"Striscia", 800, 3000}),
                         [](const ::testing::TestParamInfo<own_size_case>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
} // namespace morv
