/*
 * Holds the language's single keyword table as a compile-time array and answers lookups on it by
 * position and by opcode byte. CommandTable hands out the array itself. RowForOpcode goes through
 * a 256-slot index, built by one pass over the rows on its first call. RowIndex turns a row
 * pointer back into its position. Every row pointer handed out points into the static array and
 * stays valid for the life of the program.
 */
#include "language/command_table.h"

namespace tw {

namespace {

// A row's position is part of the data: RowIndex reports it and older saved matches store it, so
// inserting, removing or reordering rows changes what those files mean. Row 0 must stay at
// kMarkerRow and the `=` row at kAssignRow. Only three opcodes are shared: 31 by poptail(/pop(, 32
// by pushtail(/push( and 188 by endwhile/endw. Every Library row runs when dead and no Event or
// Action row does; among Statement rows only waitfor(, blocking(, endturn( and stall( do not.
// Where one keyword begins another, the longer comes first, e.g. endwhile (122) before endw (123)
// and elseif( (37) before else (126).
constexpr std::array<CommandRow, kCommandRowCount> kRows = {{
    {"", 0, 0, CommandGroup::Statement, true},  // 0
    {"radioevents(", 131, 1, CommandGroup::Event, false},  // 1
    {"regradio(", 132, 2, CommandGroup::Event, false},  // 2
    {"radiochannel(", 133, 1, CommandGroup::Action, false},  // 3
    {"radiosend(", 134, 2, CommandGroup::Action, false},  // 4
    {"scan(", 202, 0, CommandGroup::Action, false},  // 5
    {"abs(", 193, 1, CommandGroup::Library, true},  // 6
    {"min(", 194, 2, CommandGroup::Library, true},  // 7
    {"max(", 195, 2, CommandGroup::Library, true},  // 8
    {"truncate(", 196, 1, CommandGroup::Library, true},  // 9
    {"waitfor(", 197, 1, CommandGroup::Statement, false},  // 10
    {"suicide(", 25, 0, CommandGroup::Action, false},  // 11
    {"blocking(", 28, 1, CommandGroup::Statement, false},  // 12
    {"round(", 199, 2, CommandGroup::Library, true},  // 13
    {"sign(", 182, 1, CommandGroup::Library, true},  // 14
    {"getrandom(", 200, 1, CommandGroup::Library, true},  // 15
    {"ahead(", 205, 1, CommandGroup::Action, false},  // 16
    {"back(", 206, 1, CommandGroup::Action, false},  // 17
    {"setaccel(", 208, 1, CommandGroup::Action, false},  // 18
    {"acceltarget(", 23, 1, CommandGroup::Action, false},  // 19
    {"deceltarget(", 184, 1, CommandGroup::Action, false},  // 20
    {"speedtarget(", 224, 1, CommandGroup::Action, false},  // 21
    {"bodyleft(", 209, 1, CommandGroup::Action, false},  // 22
    {"bodyright(", 210, 1, CommandGroup::Action, false},  // 23
    {"gunleft(", 211, 1, CommandGroup::Action, false},  // 24
    {"gunright(", 212, 1, CommandGroup::Action, false},  // 25
    {"radarleft(", 213, 1, CommandGroup::Action, false},  // 26
    {"radarright(", 214, 1, CommandGroup::Action, false},  // 27
    {"lockall(", 215, 1, CommandGroup::Action, false},  // 28
    {"lockgun(", 216, 1, CommandGroup::Action, false},  // 29
    {"stop(", 207, 0, CommandGroup::Action, false},  // 30
    {"stopmove(", 30, 0, CommandGroup::Action, false},  // 31
    {"stoprotate(", 29, 0, CommandGroup::Action, false},  // 32
    {"endturn(", 127, 0, CommandGroup::Statement, false},  // 33
    {"stall(", 219, 1, CommandGroup::Statement, false},  // 34
    {"if(", 220, 1, CommandGroup::Statement, true},  // 35
    {"while(", 187, 1, CommandGroup::Statement, true},  // 36
    {"elseif(", 221, 1, CommandGroup::Statement, true},  // 37
    {"gosub(", 225, 1, CommandGroup::Statement, true},  // 38
    {"name(", 203, 1, CommandGroup::Statement, true},  // 39
    {"author(", 21, 1, CommandGroup::Statement, true},  // 40
    {"version(", 20, 1, CommandGroup::Statement, true},  // 41
    {"style(", 2, 1, CommandGroup::Statement, true},  // 42
    {"fire(", 204, 1, CommandGroup::Action, false},  // 43
    {"syncall(", 217, 0, CommandGroup::Action, false},  // 44
    {"syncgun(", 218, 0, CommandGroup::Action, false},  // 45
    {"store(", 227, 1, CommandGroup::Library, true},  // 46
    {"gethitstr(", 228, 0, CommandGroup::Library, true},  // 47
    {"getothers(", 230, 0, CommandGroup::Library, true},  // 48
    {"getturns(", 231, 0, CommandGroup::Library, true},  // 49
    {"getshots(", 232, 0, CommandGroup::Library, true},  // 50
    {"gethitsself(", 233, 0, CommandGroup::Library, true},  // 51
    {"gethitsother(", 229, 0, CommandGroup::Library, true},  // 52
    {"continue(", 235, 0, CommandGroup::Action, false},  // 53
    {"regcore(", 236, 1, CommandGroup::Event, false},  // 54
    {"regascan(", 237, 2, CommandGroup::Event, false},  // 55
    {"regcldrobot(", 238, 2, CommandGroup::Event, false},  // 56
    {"regcldmissile(", 239, 2, CommandGroup::Event, false},  // 57
    {"regcldwall(", 130, 2, CommandGroup::Event, false},  // 58
    {"regcldcookie(", 240, 2, CommandGroup::Event, false},  // 59
    {"regcldmine(", 241, 2, CommandGroup::Event, false},  // 60
    {"regdtcrobot(", 242, 2, CommandGroup::Event, false},  // 61
    {"regdtccookie(", 243, 2, CommandGroup::Event, false},  // 62
    {"regdtcmine(", 244, 2, CommandGroup::Event, false},  // 63
    {"regcustom(", 245, 3, CommandGroup::Event, false},  // 64
    {"coreevents(", 246, 1, CommandGroup::Event, false},  // 65
    {"ascanevents(", 247, 1, CommandGroup::Event, false},  // 66
    {"cldrobotevents(", 248, 1, CommandGroup::Event, false},  // 67
    {"cldmissileevents(", 249, 1, CommandGroup::Event, false},  // 68
    {"cldwallevents(", 129, 1, CommandGroup::Event, false},  // 69
    {"cldcookieevents(", 250, 1, CommandGroup::Event, false},  // 70
    {"cldmineevents(", 251, 1, CommandGroup::Event, false},  // 71
    {"dtcrobotevents(", 252, 1, CommandGroup::Event, false},  // 72
    {"dtccookieevents(", 253, 1, CommandGroup::Event, false},  // 73
    {"dtcmineevents(", 254, 1, CommandGroup::Event, false},  // 74
    {"customevents(", 255, 2, CommandGroup::Event, false},  // 75
    {"regdtcwall(", 191, 2, CommandGroup::Event, false},  // 76
    {"dtcwallevents(", 190, 1, CommandGroup::Event, false},  // 77
    {"regping(", 192, 2, CommandGroup::Event, false},  // 78
    {"pingevents(", 189, 1, CommandGroup::Event, false},  // 79
    {"copy(", 179, 2, CommandGroup::Library, true},  // 80
    {"initialize(", 181, 2, CommandGroup::Library, true},  // 81
    {"isequal(", 175, 2, CommandGroup::Library, true},  // 82
    {"evaluate(", 162, 1, CommandGroup::Library, true},  // 83
    {"assert(", 161, 1, CommandGroup::Library, true},  // 84
    {"print(", 234, 1, CommandGroup::Library, true},  // 85
    {"printdeep(", 157, 2, CommandGroup::Library, true},  // 86
    {"clear(", 176, 1, CommandGroup::Library, true},  // 87
    {"clearprops(", 158, 1, CommandGroup::Library, true},  // 88
    {"cleararray(", 178, 1, CommandGroup::Library, true},  // 89
    {"countarray(", 177, 1, CommandGroup::Library, true},  // 90
    {"pophead(", 18, 2, CommandGroup::Library, true},  // 91
    {"pushhead(", 19, 2, CommandGroup::Library, true},  // 92
    {"poptail(", 31, 2, CommandGroup::Library, true},  // 93
    {"pushtail(", 32, 2, CommandGroup::Library, true},  // 94
    {"pop(", 31, 2, CommandGroup::Library, true},  // 95
    {"push(", 32, 2, CommandGroup::Library, true},  // 96
    {"countprops(", 159, 1, CommandGroup::Library, true},  // 97
    {"getpropname(", 24, 2, CommandGroup::Library, true},  // 98
    {"setarraycount(", 183, 2, CommandGroup::Library, true},  // 99
    {"hasprop(", 156, 2, CommandGroup::Library, true},  // 100
    {"msgbox(", 155, 1, CommandGroup::Library, true},  // 101
    {"gettime(", 154, 0, CommandGroup::Library, true},  // 102
    {"strspan(", 140, 3, CommandGroup::Library, true},  // 103
    {"strbreak(", 149, 3, CommandGroup::Library, true},  // 104
    {"strlen(", 141, 1, CommandGroup::Library, true},  // 105
    {"strmid(", 142, 3, CommandGroup::Library, true},  // 106
    {"strrev(", 143, 1, CommandGroup::Library, true},  // 107
    {"strfind(", 14, 3, CommandGroup::Library, true},  // 108
    {"strlower(", 145, 1, CommandGroup::Library, true},  // 109
    {"strupper(", 146, 1, CommandGroup::Library, true},  // 110
    {"strtrim(", 148, 1, CommandGroup::Library, true},  // 111
    {"stricmp(", 147, 2, CommandGroup::Library, true},  // 112
    {"strins(", 135, 3, CommandGroup::Library, true},  // 113
    {"isstr(", 150, 1, CommandGroup::Library, true},  // 114
    {"isnum(", 151, 1, CommandGroup::Library, true},  // 115
    {"strfrom(", 152, 1, CommandGroup::Library, true},  // 116
    {"numfrom(", 153, 1, CommandGroup::Library, true},  // 117
    {"clipmoves(", 174, 1, CommandGroup::Action, false},  // 118
    {"sliding(", 128, 1, CommandGroup::Action, false},  // 119
    {"next", 185, 0, CommandGroup::Statement, true},  // 120
    {"break", 186, 0, CommandGroup::Statement, true},  // 121
    {"endwhile", 188, 0, CommandGroup::Statement, true},  // 122
    {"endw", 188, 0, CommandGroup::Statement, true},  // 123
    {"return", 226, 0, CommandGroup::Statement, true},  // 124
    {"endif", 223, 0, CommandGroup::Statement, true},  // 125
    {"else", 222, 0, CommandGroup::Statement, true},  // 126
    {"=", 201, 2, CommandGroup::Statement, true},  // 127
}};

// Maps each byte value to a row; `rows{}` value-initializes every slot, so a byte no row uses
// stays nullptr.
struct OpcodeIndex {
  std::array<const CommandRow*, 256> rows{};
  OpcodeIndex() {
    // Rows are visited in table order and a slot is filled only once, so a shared opcode resolves
    // to its earliest row: 31 to poptail( (row 93, not pop( at 95), 32 to pushtail( and 188 to
    // endwhile. Row 0 fills slot 0, so opcode 0 finds the marker row.
    for (const CommandRow& row : kRows)
      if (!rows[row.opcode]) rows[row.opcode] = &row;
  }
};

}  // namespace

// Returns a reference to the static array, not a copy.
const std::array<CommandRow, kCommandRowCount>& CommandTable() { return kRows; }

const CommandRow* RowForOpcode(std::uint8_t opcode) {
  // A function-local static, so the index is built on the first call only, and the language
  // guarantees that initialization runs once even if first calls race.
  static const OpcodeIndex index;
  // A uint8_t can only be 0..255, so it always indexes one of the 256 slots.
  return index.rows[opcode];
}

// Pointer difference from the array's start, meaningful only for a row that lives in kRows, such
// as one from CommandTable or RowForOpcode. Example: RowForOpcode(31) yields row 93, so a pop(
// instruction reached that way stores 93, the same as poptail(.
int RowIndex(const CommandRow& row) { return static_cast<int>(&row - kRows.data()); }

}  // namespace tw
