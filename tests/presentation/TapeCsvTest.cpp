#include "presentation/TapeCsv.h"
#include "support/KeyScript.h"

#include <gtest/gtest.h>

namespace quorvane::testing {
namespace {

TEST(CsvField, QuotesOnlyWhatMustBeQuoted) {
    struct Case {
        const char* Text;
        const char* Field;
    };
    const Case cases[] = {
        {"tiles", "tiles"},
        {"", ""},
        {"Fliesen, verlegt", "\"Fliesen, verlegt\""},
        {"the \"good\" oak", "\"the \"\"good\"\" oak\""},
        {"\"", "\"\"\"\""},
        {"a\r\nb", "\"a\r\nb\""},
        {"a\nb", "\"a\nb\""},
        {"Küche – €", "Küche – €"},
        {"Größe, \"ca.\"", "\"Größe, \"\"ca.\"\"\""},
        {"1,200", "\"1,200\""},
        {" spaced ", " spaced "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CsvField(c.Text), c.Field) << c.Text;
}

TEST(CsvNumber, WritesWhatEverySpreadsheetReads) {
    struct Case {
        double Value;
        const char* Text;
    };
    const Case cases[] = {
        {1234.5, "1234.5"},
        {-0.25, "-0.25"},
        {0.0, "0"},
        {-0.0, "0"},
        {1e21, "1e+21"},
        {1.5e-7, "1.5e-07"},
        {1080.0000000000002, "1080"},
        {1234567.891, "1234567.891"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CsvNumber(c.Value), c.Text) << c.Text;
}

// Names with commas, quotes and non-ASCII letters land in their own field, a solution's under
// its "="'s name, and every number keeps its "." without grouping.
TEST(TapeCsv, OneRowPerEntry) {
    Rig rig;
    rig.Type("A:10 1200 + B 300 N 500 P + 2000 =");
    ASSERT_TRUE(rig.Calc.Rename(0, "Schränke, \"Eiche\""));
    ASSERT_TRUE(rig.Calc.Rename(2, "tiles"));
    ASSERT_TRUE(rig.Calc.Rename(5, "Summe €"));
    EXPECT_EQ(TapeCsv(rig.State().Entries),
              "line,name,kind,entry,low,high\r\n"
              "1,\"Schränke, \"\"Eiche\"\"\",number,\"Approximately 1,200 (+-10%)\",1080,1320\r\n"
              "2,,sign,+,,\r\n"
              "3,tiles,number,Between 300 and 500,300,500\r\n"
              "4,,sign,Possibly +,,\r\n"
              "5,,number,\"2,000\",2000,2000\r\n"
              "6,Summe €,sign,=,,\r\n"
              "7,Summe €,solution,\"Between 1,380 and 3,820\",1380,3820\r\n");
}

} // namespace
} // namespace quorvane::testing
