#pragma once

#include <cstdint>

// Record identifiers of the Excel 97-2003 binary format (BIFF8, and BIFF5/7
// where they share them) that the workbook reader interprets.
namespace BiffRecord {
constexpr uint16_t Bof = 0x0809;
constexpr uint16_t Eof = 0x000A;
constexpr uint16_t BoundSheet = 0x0085;
constexpr uint16_t Sst = 0x00FC;
constexpr uint16_t Continue = 0x003C;
constexpr uint16_t LabelSst = 0x00FD;
constexpr uint16_t Label = 0x0204;
constexpr uint16_t RString = 0x00D6;
constexpr uint16_t Number = 0x0203;
constexpr uint16_t Rk = 0x027E;
constexpr uint16_t MulRk = 0x00BD;
constexpr uint16_t Formula = 0x0006;
constexpr uint16_t String = 0x0207;
constexpr uint16_t BoolErr = 0x0205;
constexpr uint16_t Format = 0x041E;
constexpr uint16_t Xf = 0x00E0;
constexpr uint16_t Window1 = 0x003D;
constexpr uint16_t Window2 = 0x023E;
constexpr uint16_t DateMode = 0x0022;
constexpr uint16_t CodePage = 0x0042;
constexpr uint16_t FilePass = 0x002F;
} // namespace BiffRecord

namespace BiffConst {
constexpr uint16_t VersionBiff8 = 0x0600;
constexpr uint16_t VersionBiff5 = 0x0500;
constexpr uint16_t SubstreamGlobals = 0x0005;
constexpr uint16_t SubstreamWorksheet = 0x0010;
constexpr uint8_t SheetTypeWorksheet = 0x00;
constexpr uint16_t Window2Selected = 0x0200;
constexpr int MaxColumns = 256; // columns A to IV
constexpr int CodePageUtf16 = 1200;
} // namespace BiffConst

// The texts Excel shows for the error values of cells and formula results.
struct TBiffErrorText
{
    uint8_t Code;
    const char16_t *Text;
};
constexpr TBiffErrorText BiffErrorTexts[] = {
    {0x00, u"#NULL!"}, {0x07, u"#DIV/0!"}, {0x0F, u"#VALUE!"}, {0x17, u"#REF!"},
    {0x1D, u"#NAME?"}, {0x24, u"#NUM!"},   {0x2A, u"#N/A"},    {0x2B, u"#GETTING_DATA"},
};
constexpr const char16_t *BiffTrueText = u"TRUE";
constexpr const char16_t *BiffFalseText = u"FALSE";
