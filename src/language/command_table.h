/*
 * Declares the robot language's keyword table and the opcode byte of each command. Rows are
 * reached by position through CommandTable and by opcode through RowForOpcode, and RowIndex
 * recovers a row's position from a row pointer. The named opcode constants let code test an
 * instruction's byte without searching the table. These constants must agree with the opcode
 * column of the table in command_table.cpp.
 */
#pragma once
// The statements of the robot language: one row per keyword, in matching
// order. The opcode is also the byte that stands for the keyword in compiled
// text and in saved matches; rows that share an opcode are the same command.

#include <array>
#include <cstdint>
#include <string_view>

namespace tw {

// A row's group and its runsWhenDead flag are set independently, so Statement rows can take either
// value of the flag.
enum class CommandGroup : std::uint8_t { Statement, Event, Library, Action };

// One spelling of a command. Rows that share an opcode are identical in argCount, group and
// runsWhenDead, and differ only in keyword.
struct CommandRow {
  std::string_view keyword;  // lower case; ends with '(' when it takes an argument list
  // Opcode 0 belongs to the start marker alone; every named constant below must equal the value in
  // the row with that keyword.
  std::uint8_t opcode;
  // The table's largest count is 3 (strspan(, strbreak(, strmid(, strfind(, strins( and
  // regcustom(). A trailing '(' does not imply a count above 0, since scan(, stop( and endturn(
  // take none, while `=` has no '(' and takes 2.
  std::uint8_t argCount;     // 0..3
  CommandGroup group;
  bool runsWhenDead;         // inside the dead section: same behaviour, or nothing
};

// Must equal the number of initializers in kRows. The array type fixes the size: extra rows fail
// to compile, and missing rows are value-initialized with an empty keyword and opcode 0.
inline constexpr int kCommandRowCount = 128;
inline constexpr int kMarkerRow = 0;    // first instruction of init; no source text matches it
// A row index, not an opcode: the `=` row sits at index 127 and carries opcode kAssign (201),
// while opcode 127 is kEndturn.
inline constexpr int kAssignRow = 127;  // the assignment `=`, matched anywhere in a line

// Returns a reference to the one static table, valid for the whole program.
const std::array<CommandRow, kCommandRowCount>& CommandTable();

// The first row with this opcode, or nullptr for a byte that is no opcode.
const CommandRow* RowForOpcode(std::uint8_t opcode);
// Index of a row in the table (for saved matches of the older format, which
// store the row index instead of the opcode).
int RowIndex(const CommandRow& row);

// Opcodes by command name.
namespace opcode {
// Also row 0's opcode, so RowForOpcode(0) yields the marker row rather than nullptr.
inline constexpr std::uint8_t kMarker = 0;
inline constexpr std::uint8_t kStyle = 2;
inline constexpr std::uint8_t kStrfind = 14;
inline constexpr std::uint8_t kPophead = 18;
inline constexpr std::uint8_t kPushhead = 19;
inline constexpr std::uint8_t kVersion = 20;
inline constexpr std::uint8_t kAuthor = 21;
inline constexpr std::uint8_t kAcceltarget = 23;
inline constexpr std::uint8_t kGetpropname = 24;
inline constexpr std::uint8_t kSuicide = 25;
inline constexpr std::uint8_t kBlocking = 28;
inline constexpr std::uint8_t kStoprotate = 29;
inline constexpr std::uint8_t kStopmove = 30;
inline constexpr std::uint8_t kPoptail = 31;
// Same byte as kPoptail, so a test against either constant matches both spellings, and compiled
// text cannot tell them apart.
inline constexpr std::uint8_t kPop = 31;
inline constexpr std::uint8_t kPushtail = 32;
// Same byte as kPushtail, for the same reason as kPop.
inline constexpr std::uint8_t kPush = 32;
inline constexpr std::uint8_t kEndturn = 127;
inline constexpr std::uint8_t kSliding = 128;
inline constexpr std::uint8_t kCldwallevents = 129;
inline constexpr std::uint8_t kRegcldwall = 130;
inline constexpr std::uint8_t kRadioevents = 131;
inline constexpr std::uint8_t kRegradio = 132;
inline constexpr std::uint8_t kRadiochannel = 133;
inline constexpr std::uint8_t kRadiosend = 134;
inline constexpr std::uint8_t kStrins = 135;
inline constexpr std::uint8_t kStrspan = 140;
inline constexpr std::uint8_t kStrlen = 141;
inline constexpr std::uint8_t kStrmid = 142;
inline constexpr std::uint8_t kStrrev = 143;
inline constexpr std::uint8_t kStrlower = 145;
inline constexpr std::uint8_t kStrupper = 146;
inline constexpr std::uint8_t kStricmp = 147;
inline constexpr std::uint8_t kStrtrim = 148;
inline constexpr std::uint8_t kStrbreak = 149;
inline constexpr std::uint8_t kIsstr = 150;
inline constexpr std::uint8_t kIsnum = 151;
inline constexpr std::uint8_t kStrfrom = 152;
inline constexpr std::uint8_t kNumfrom = 153;
inline constexpr std::uint8_t kGettime = 154;
inline constexpr std::uint8_t kMsgbox = 155;
inline constexpr std::uint8_t kHasprop = 156;
inline constexpr std::uint8_t kPrintdeep = 157;
inline constexpr std::uint8_t kClearprops = 158;
inline constexpr std::uint8_t kCountprops = 159;
inline constexpr std::uint8_t kAssert = 161;
inline constexpr std::uint8_t kEvaluate = 162;
inline constexpr std::uint8_t kClipmoves = 174;
inline constexpr std::uint8_t kIsequal = 175;
inline constexpr std::uint8_t kClear = 176;
inline constexpr std::uint8_t kCountarray = 177;
inline constexpr std::uint8_t kCleararray = 178;
inline constexpr std::uint8_t kCopy = 179;
inline constexpr std::uint8_t kInitialize = 181;
inline constexpr std::uint8_t kSign = 182;
inline constexpr std::uint8_t kSetarraycount = 183;
inline constexpr std::uint8_t kDeceltarget = 184;
inline constexpr std::uint8_t kNext = 185;
inline constexpr std::uint8_t kBreak = 186;
inline constexpr std::uint8_t kWhile = 187;
inline constexpr std::uint8_t kEndwhile = 188;
// Same byte as kEndwhile.
inline constexpr std::uint8_t kEndw = 188;
inline constexpr std::uint8_t kPingevents = 189;
inline constexpr std::uint8_t kDtcwallevents = 190;
inline constexpr std::uint8_t kRegdtcwall = 191;
inline constexpr std::uint8_t kRegping = 192;
inline constexpr std::uint8_t kAbs = 193;
inline constexpr std::uint8_t kMin = 194;
inline constexpr std::uint8_t kMax = 195;
inline constexpr std::uint8_t kTruncate = 196;
inline constexpr std::uint8_t kWaitfor = 197;
inline constexpr std::uint8_t kRound = 199;
inline constexpr std::uint8_t kGetrandom = 200;
inline constexpr std::uint8_t kAssign = 201;
inline constexpr std::uint8_t kScan = 202;
inline constexpr std::uint8_t kName = 203;
inline constexpr std::uint8_t kFire = 204;
inline constexpr std::uint8_t kAhead = 205;
inline constexpr std::uint8_t kBack = 206;
inline constexpr std::uint8_t kStop = 207;
inline constexpr std::uint8_t kSetaccel = 208;
inline constexpr std::uint8_t kBodyleft = 209;
inline constexpr std::uint8_t kBodyright = 210;
inline constexpr std::uint8_t kGunleft = 211;
inline constexpr std::uint8_t kGunright = 212;
inline constexpr std::uint8_t kRadarleft = 213;
inline constexpr std::uint8_t kRadarright = 214;
inline constexpr std::uint8_t kLockall = 215;
inline constexpr std::uint8_t kLockgun = 216;
inline constexpr std::uint8_t kSyncall = 217;
inline constexpr std::uint8_t kSyncgun = 218;
inline constexpr std::uint8_t kStall = 219;
inline constexpr std::uint8_t kIf = 220;
inline constexpr std::uint8_t kElseif = 221;
inline constexpr std::uint8_t kElse = 222;
inline constexpr std::uint8_t kEndif = 223;
inline constexpr std::uint8_t kSpeedtarget = 224;
inline constexpr std::uint8_t kGosub = 225;
inline constexpr std::uint8_t kReturn = 226;
inline constexpr std::uint8_t kStore = 227;
inline constexpr std::uint8_t kGethitstr = 228;
inline constexpr std::uint8_t kGethitsother = 229;
inline constexpr std::uint8_t kGetothers = 230;
inline constexpr std::uint8_t kGetturns = 231;
inline constexpr std::uint8_t kGetshots = 232;
inline constexpr std::uint8_t kGethitsself = 233;
inline constexpr std::uint8_t kPrint = 234;
inline constexpr std::uint8_t kContinue = 235;
inline constexpr std::uint8_t kRegcore = 236;
inline constexpr std::uint8_t kRegascan = 237;
inline constexpr std::uint8_t kRegcldrobot = 238;
inline constexpr std::uint8_t kRegcldmissile = 239;
inline constexpr std::uint8_t kRegcldcookie = 240;
inline constexpr std::uint8_t kRegcldmine = 241;
inline constexpr std::uint8_t kRegdtcrobot = 242;
inline constexpr std::uint8_t kRegdtccookie = 243;
inline constexpr std::uint8_t kRegdtcmine = 244;
inline constexpr std::uint8_t kRegcustom = 245;
inline constexpr std::uint8_t kCoreevents = 246;
inline constexpr std::uint8_t kAscanevents = 247;
inline constexpr std::uint8_t kCldrobotevents = 248;
inline constexpr std::uint8_t kCldmissileevents = 249;
inline constexpr std::uint8_t kCldcookieevents = 250;
inline constexpr std::uint8_t kCldmineevents = 251;
inline constexpr std::uint8_t kDtcrobotevents = 252;
inline constexpr std::uint8_t kDtccookieevents = 253;
inline constexpr std::uint8_t kDtcmineevents = 254;
inline constexpr std::uint8_t kCustomevents = 255;
}  // namespace opcode

}  // namespace tw
