// Writes a named estimate's spreadsheet form and its Copy text into a folder, for
// tape_csv_readback.py to read back with Python's csv module.
#include "presentation/TapeCsv.h"
#include "presentation/TapeRender.h"
#include "support/KeyScript.h"

#include <fstream>
#include <iostream>

int main(int argc, char** argv) {
    using namespace quorvane;
    if (argc != 2) {
        std::cerr << "usage: tape_csv_sample FOLDER\n";
        return 2;
    }
    testing::Rig rig;
    rig.Type("A:10 1200 + B 300 N 500 P + 2000 = * 1.07 = - B 3000 N 9000 = * 1000000000000 = / 3 "
             "+ .000001");
    const std::pair<std::size_t, const char*> names[] = {
        {0, "Schränke, \"Eiche\""},
        {2, "tiles"},
        {5, "Zwischensumme"},
        {8, "mit 7% MwSt."},
        {12, "Rabatt; \"bar\""},
        {13, "Leisten, lose"},
        {16, "Größe ✓ 😀"},
        {22, "klein"},
        // Names a spreadsheet would otherwise run as formulas.
        {4, "=HYPERLINK(\"http://example.com\",\"x\")"},
        {9, "+Aufschlag"},
        {17, "@SUM(1)"},
        {20, "-2+3"}};
    for (const auto& [index, name] : names)
        if (!rig.Calc.Rename(index, name)) {
            std::cerr << "cannot name entry " << index << "\n";
            return 1;
        }
    std::vector<CalcEntry> entries = rig.State().Entries;
    entries.back().Solution = false;
    const std::string folder = argv[1];
    std::ofstream(folder + "/tape.csv", std::ios::binary) << TapeCsv(entries);
    std::ofstream(folder + "/tape.txt", std::ios::binary) << BuildDisplayText(entries);
    return 0;
}
