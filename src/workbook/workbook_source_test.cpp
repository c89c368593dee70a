// Spreadsheet files read as the CSV their sheet would save as: the files
// LibreOffice wrote of a class, and what an outside file may be instead.
#include "workbook_source.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

// Checks the reading of .xlsx and .ods files from their bytes to the finished CSV, through
// WorkbookSource alone. Two files come from disk; the others are built in memory by storedZip,
// with xlsx and ods wrapping one sheet's XML in the entries that the source looks for. csvOf reads
// a file to its end and gives either its CSV or a string that begins with "fault: ", so each test
// compares plain strings for both outcomes.
std::string fixture(const std::string& name) {
    std::ifstream in(std::filesystem::path(KSM_SOURCE_DIR) / "tests" / "spreadsheet" / name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// A zip file of stored (unpacked) entries, as small test files need;
// `encrypted` marks them so without encrypting them.
std::string storedZip(const std::vector<std::pair<std::string, std::string>>& entries, bool encrypted = false) {
    // The CRC-32 that zip files carry, worked out bit by bit: it starts from all ones, uses the
    // reflected polynomial and inverts the result at the end.
    auto crc32 = [](const std::string& data) {
        std::uint32_t crc = 0xffffffff;
        for (unsigned char c : data) {
            crc ^= c;
            for (int k = 0; k < 8; ++k) crc = crc & 1 ? (crc >> 1) ^ 0xedb88320 : crc >> 1;
        }
        return ~crc;
    };
    // Zip fields are little-endian, so the lowest byte goes first: put(out, 20, 2) appends 0x14
    // and then 0x00.
    auto put = [](std::string& out, std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xff);
    };
    std::string zip, directory;
    for (const auto& [name, data] : entries) {
        // The offset is taken before the entry's header is appended, so that the directory points
        // at the start of that header.
        const std::uint32_t offset = static_cast<std::uint32_t>(zip.size()), crc = crc32(data);
        const std::uint32_t size = static_cast<std::uint32_t>(data.size());
        // An entry's local header and its directory record share most fields in the same order, so
        // one function writes both. The central form adds a second version field in front and,
        // before the name, the comment length, disk number, attributes and offset.
        auto header = [&](std::string& out, bool central) {
            put(out, central ? 0x02014b50 : 0x04034b50, 4);
            if (central) put(out, 20, 2);
            put(out, 20, 2);
            // Bit 0 of the flags marks an entry as encrypted. The data itself stays plain, which
            // is enough to test the refusal.
            put(out, encrypted ? 1 : 0, 2);
            put(out, 0, 2);  // stored
            put(out, 0, 4);  // time and date
            put(out, crc, 4);
            // The packed and the unpacked size, equal because the entry is stored.
            put(out, size, 4);
            put(out, size, 4);
            put(out, static_cast<std::uint32_t>(name.size()), 2);
            put(out, 0, 2);
            if (central) {
                put(out, 0, 2);
                put(out, 0, 2);
                put(out, 0, 2);
                put(out, 0, 4);
                put(out, offset, 4);
            }
            out += name;
        };
        header(zip, false);
        zip += data;
        header(directory, true);
    }
    // The directory begins where the last entry's data ends. Its place has to be noted before it
    // is appended, as the end record below gives both its size and its offset.
    const std::uint32_t at = static_cast<std::uint32_t>(zip.size());
    zip += directory;
    put(zip, 0x06054b50, 4);
    put(zip, 0, 4);
    // The number of entries on this disk and the number in all, which are the same in a zip of one
    // part.
    put(zip, static_cast<std::uint32_t>(entries.size()), 2);
    put(zip, static_cast<std::uint32_t>(entries.size()), 2);
    put(zip, static_cast<std::uint32_t>(directory.size()), 4);
    put(zip, at, 4);
    put(zip, 0, 2);
    return zip;
}

// An .xlsx of one sheet whose XML is `sheet`.
std::string xlsx(const std::string& sheet) {
    // The id rId1 leads from the sheet to its target. That target is relative to xl/, so the
    // reader opens xl/worksheets/sheet1.xml, the third entry here.
    return storedZip({{"xl/workbook.xml", "<workbook><sheets><sheet name=\"S\" r:id=\"rId1\"/></sheets></workbook>"},
                      {"xl/_rels/workbook.xml.rels",
                       "<Relationships><Relationship Id=\"rId1\" Target=\"worksheets/sheet1.xml\"/></Relationships>"},
                      {"xl/worksheets/sheet1.xml", sheet}});
}

// An .ods whose content.xml holds `tables`.
std::string ods(const std::string& tables) {
    // The mimetype must match this string in full, or the source takes the file for another kind
    // of document.
    return storedZip({{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
                      {"content.xml", "<office:document-content><office:body><office:spreadsheet>" + tables +
                                          "</office:spreadsheet></office:body></office:document-content>"}});
}

// The whole CSV read, or "fault: " and the reason it could not be had.
std::string csvOf(const std::string& bytes, const std::string& sheet = "", std::size_t limit = std::size_t{1} << 30) {
    WorkbookSource source(limit);
    std::string why;
    // The source may go on reading from these bytes after opening, so they have to outlive it;
    // here the caller's string does.
    if (!source.openBytes(bytes, sheet, why)) return "fault: " + why;
    std::string csv;
    char piece[7];  // small, to cut rows and characters
    while (const std::size_t n = source.read(piece, sizeof piece)) csv.append(piece, n);
    // read gives 0 both at the end and after a fault, so the reason is looked for only once the
    // loop is over. Any CSV gathered before a fault is dropped.
    if (!source.failure().empty()) return "fault: " + source.failure();
    // The byte-order mark is cut off here, so the expected texts below leave it out.
    return csv.substr(csv.starts_with("\xef\xbb\xbf") ? 3 : 0);
}

TEST(WorkbookSource, TheSheetsLibreOfficeWroteReadAsTheirCsv) {
    // Both formats must give the same text. A field is quoted when it holds a comma or a quote,
    // and so is the lone space of the second row, while 5'0 stays bare. Inside quotes a quote is
    // doubled, so 4'8" becomes "4'8""".
    const std::string expected =
        "Period 3 Fitness Test - Fall 2026\n"
        "\" \"\n"
        "Name,Gender,Age,Sit-Ups,Push-Ups,Long Jump,Pull-Ups,Shuttle Run\n"
        "Amy Baker,Girl,10,30,36,\"4'8\"\"\",12,1:05:00\n"
        "Bill Cole,Boy,12,40,15,5-10,8,0:58:00\n"
        "Cy Dunn,Boy,8,20,9,4-4,3,0:02:00\n"
        "Di Egan,Girl,13,45,20,5-1,8,65.3\n"
        "\"Eve, Ford\",Female,11,ABS,20,5'0,4,0:01:05\n";
    EXPECT_EQ(csvOf(fixture("class_sheet.xlsx")), expected);
    EXPECT_EQ(csvOf(fixture("class_sheet.ods")), expected);
}

TEST(WorkbookSource, CellsAsTheSpreadsheetShowsThem) {
    // A cell's s attribute counts the xf elements from 0. Style 1 leads to the custom format 164,
    // a time because of its [HH], style 2 to the built-in time format 21, and style 0 to no time
    // at all.
    const std::string styles =
        "<styleSheet><numFmts><numFmt numFmtId=\"164\" formatCode=\"[HH]:MM:SS\"/></numFmts>"
        "<cellXfs><xf numFmtId=\"0\"/><xf numFmtId=\"164\"/><xf numFmtId=\"21\"/></cellXfs></styleSheet>";
    // The target here begins with a slash, the other form a relationship may take; xlsx above
    // covers the relative one.
    const std::string book =
        storedZip({{"xl/workbook.xml", "<workbook><sheets><sheet name=\"S\" r:id=\"rId1\"/></sheets></workbook>"},
                   {"xl/_rels/workbook.xml.rels",
                    "<Relationships><Relationship Id=\"rId1\" Target=\"/xl/worksheets/sheet1.xml\"/></Relationships>"},
                   {"xl/styles.xml", styles},
                   {"xl/sharedStrings.xml",
                    "<sst><si><t>a</t></si><si><r><t>b</t></r><r><t>c</t></r><rPh><t>x</t></rPh></si></sst>"},
                   {"xl/worksheets/sheet1.xml",
                    "<worksheet><sheetData><row r=\"2\"><c r=\"B2\" t=\"s\"><v>1</v></c><c r=\"D2\" "
                    "s=\"1\"><v>1.3888888888888889E-3</v></c>"
                    "<c r=\"E2\" s=\"2\"><v>4.5138888888888888E-2</v></c><c r=\"F2\"><v>1.3888888888888889E-3</v></c>"
                    "<c r=\"G2\" t=\"inlineStr\"><is><t>5'10&quot;</t></is></c><c r=\"H2\" t=\"b\"><v>1</v></c></row>"
                    "<row r=\"4\"><c r=\"A4\" t=\"s\"><v>0</v></c></row><row r=\"9\"/></sheetData></worksheet>"}});
    // Row 1 is missing and gives an empty line; row 2 begins at B, hence the leading comma, and C2
    // is empty. D2 and F2 hold the same number, but only D2 has a time style: 0.00138888888888889
    // of a day is 120 seconds, or 0:02:00. The phonetic x is left out of "bc". Row 3 is blank
    // between two others, while the empty row 9 writes nothing, as no cell follows it.
    EXPECT_EQ(csvOf(book), "\n,bc,,0:02:00,1:05:00,0.00138888888888889,\"5'10\"\"\",TRUE\n\na\n");
    // The stored value 65.3 wins over the displayed 65, text:s stands for two spaces, a second
    // paragraph begins a new line within the cell, and the note is left out. The 1000 empty cells
    // at the row's end add no commas, and the 1048570 blank rows at the sheet's end add no lines.
    // With no sheet named, only "One" is read.
    EXPECT_EQ(
        csvOf(ods("<table:table table:name=\"One\"><table:table-row>"
                  "<table:table-cell office:value-type=\"time\" office:time-value=\"PT00H01M05.300S\"/>"
                  "<table:table-cell table:number-columns-repeated=\"2\"/>"
                  "<table:table-cell office:value-type=\"float\" office:value=\"65.3\"><text:p>65</text:p>"
                  "</table:table-cell><table:table-cell><text:p>a<text:s text:c=\"2\"/>b</text:p><text:p>c</text:p>"
                  "<office:annotation><text:p>note</text:p></office:annotation></table:table-cell>"
                  "<table:table-cell table:number-columns-repeated=\"1000\"/></table:table-row>"
                  "<table:table-row table:number-rows-repeated=\"2\"><table:table-cell><text:p>x</text:p>"
                  "</table:table-cell></table:table-row>"
                  "<table:table-row table:number-rows-repeated=\"1048570\"><table:table-cell/></table:table-row>"
                  "</table:table><table:table table:name=\"Two\"><table:table-row><table:table-cell>"
                  "<text:p>second</text:p></table:table-cell></table:table-row></table:table>")),
        "0:01:05.3,,,65.3,\"a  b\nc\"\nx\nx\n");
    // A sheet asked for by name is found behind another one, here an empty element that has no end
    // tag of its own.
    EXPECT_EQ(csvOf(ods("<table:table table:name=\"One\"/><table:table table:name=\"Two\"><table:table-row>"
                        "<table:table-cell><text:p>second</text:p></table:table-cell></table:table-row></table:table>"),
                    "Two"),
              "second\n");
}

// What an outside file may be instead: each refused with its reason, in
// bounded time and room.
TEST(WorkbookSource, WhatIsNoSpreadsheetIsRefusedWithItsReason) {
    const std::string book = fixture("class_sheet.xlsx");
    // An entity built of other entities grows with every level when it is expanded. The expected
    // reason is the document type itself, not the size of the text.
    const std::string laughs =
        "<?xml version=\"1.0\"?><!DOCTYPE lolz [<!ENTITY lol \"lol\"><!ENTITY lol2 \"&lol;&lol;&lol;&lol;\">]>"
        "<worksheet><sheetData><row><c t=\"inlineStr\"><is><t>&lol2;</t></is></c></row></sheetData></worksheet>";
    // An entity that would pull a local file into the sheet; the reason expected is again the
    // document type.
    const std::string external =
        "<?xml version=\"1.0\"?><!DOCTYPE x [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><worksheet>&e;</worksheet>";
    // Each reason is a prefix of the message, so the parser's own words after "no element found"
    // do not matter. XFE is column 16385 and 1048577 is the row after the last, so both limits are
    // tested one step past their edge.
    const std::pair<std::string, std::string> cases[] = {
        {book.substr(0, book.size() / 2), "fault: the spreadsheet file is damaged or cut short"},
        {"PK\x03\x04 not really", "fault: the spreadsheet file is damaged or cut short"},
        {storedZip({{"notes.txt", "hello"}}), "fault: the file is a zip file that holds no spreadsheet"},
        {storedZip({{"mimetype", "application/vnd.oasis.opendocument.text"}, {"content.xml", "<x/>"}}),
         "fault: the file is a document of another kind (text), not a spreadsheet"},
        {storedZip({{"xl/workbook.xml", "<workbook/>"}}, true), "fault: the spreadsheet is protected by a password"},
        {storedZip({{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
                    {"META-INF/manifest.xml", "<manifest:encryption-data/>"},
                    {"content.xml", "x"}}),
         "fault: the spreadsheet is protected by a password"},
        {xlsx(laughs), "fault: its XML declares a document type, which no spreadsheet does"},
        {xlsx(external), "fault: its XML declares a document type"},
        {xlsx("<worksheet><sheetData><row><c r=\"XFE1\"><v>1</v></c></row></sheetData></worksheet>"),
         "fault: the sheet claims a cell past column 16384"},
        {xlsx("<worksheet><sheetData><row r=\"1048577\"><c><v>1</v></c></row></sheetData></worksheet>"),
         "fault: the sheet claims a row past row 1048576"},
        {xlsx("<worksheet><sheetData><row r=\"3\"/><row r=\"2\"/></sheetData></worksheet>"),
         "fault: the sheet's rows are out of order"},
        {ods("<table:table><table:table-row><table:table-cell table:number-columns-repeated=\"1000000\">"
             "<text:p>1</text:p></table:table-cell></table:table-row></table:table>"),
         "fault: the sheet claims a cell past column 16384"},
        {ods("<table:table><table:table-row table:number-rows-repeated=\"1000000\"><table:table-cell><text:p>" +
             std::string(100, 'x') + "</text:p></table:table-cell></table:table-row></table:table>"),
         "fault: the sheet repeats row 1 1000000 times"},
        {xlsx("<worksheet><sheetData><row><c><v>1</v></c></row>"), "fault: its XML is damaged (no element found"},
        {xlsx("<worksheet>" + std::string(5000, ' ') + "</worksheet>"),
         "fault: the spreadsheet's xl/worksheets/sheet1.xml inflates to more than 4096 bytes"},
    };
    for (const auto& [bytes, reason] : cases) {
        // The limit of 4096 bytes lies below the 5000 spaces of the last case, which is the one
        // meant to reach it.
        const std::string got = csvOf(bytes, "", 4096);
        EXPECT_TRUE(got.starts_with(reason)) << got;
    }
    // The message lists the sheets there are, so that a mistyped name can be put right.
    EXPECT_EQ(csvOf(book, "Marks"), "fault: the spreadsheet has no sheet named \"Marks\"; its sheets: \"class_sheet\"");
}

}  // namespace
