#pragma once
// The names of the system variables and their one-byte ids. Names without a
// leading underscore are older spellings sharing the id of the underscored name.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace tw {

enum class SysVarId : std::uint8_t {
  DmgFromWalls = 14,
  GunRmn = 15,
  TurnMode = 23,
  AppVersion = 24,
  Heading = 131,
  ArenaWidth = 132,
  ArenaHeight = 133,
  Version = 134,
  MatchName = 135,
  Author = 140,
  KillsFromTimeouts = 141,
  Stack = 142,
  DmgFromJar = 143,
  KillsFromWalls = 145,
  KillsFromMisc = 146,
  KillsFromErrors = 147,
  Line = 148,
  Name = 149,
  DtcMine = 150,
  DtcBearing = 151,
  DtcEnergy = 152,
  BodyRmn = 153,
  RadarRmn = 154,
  GunHeat = 156,
  GameNbr = 157,
  Games = 158,
  CmRate = 159,
  DtcHeading = 161,
  DtcId = 162,
  On = 174,
  True = 175,
  Off = 176,
  False = 177,
  Energy = 178,
  BodyAim = 179,
  RadarAim = 180,
  GunAim = 181,
  CldRobot = 182,
  CldMissile = 183,
  CldCookie = 184,
  CldMine = 185,
  CldBearing = 186,
  CldEnergy = 187,
  DtcRobot = 188,
  XPos = 189,
  YPos = 190,
  Id = 191,
  TeamId = 192,
  DtcWall = 193,
  Ping = 194,
  PingBearing = 195,
  PingHeading = 196,
  PingFriendly = 197,
  HitsToRobots = 199,
  HitsFromRobots = 200,
  DmgToRobots = 201,
  DmgFromRobots = 202,
  DmgFromMines = 203,
  BonusFromCookies = 204,
  KillsToRobots = 205,
  KillsFromRobots = 206,
  KillsFromMines = 207,
  CldWithRobots = 208,
  HitsToMines = 209,
  HitsToCookies = 210,
  ShotsFired = 211,
  Place = 212,
  Points = 213,
  HitStrToRobots = 214,
  RobotsAlive = 215,
  RobotsTotal = 216,
  Turns = 217,
  TeamName = 218,
  DtcTeamId = 219,
  CldHeading = 220,
  CldId = 221,
  CldTeamId = 222,
  DtcCookie = 223,
  Rotating = 224,
  Moving = 225,
  DistRmn = 226,
  ScanDist = 227,
  Accel = 228,
  Result = 229,
  RadioComm = 230,
  Radio = 231,
  AllowRadio = 232,
  DecelStops = 234,
  AllowSliding = 235,
  FastMissiles = 236,
  UpdatedAccel = 237,
  Velocity = 238,
  SpeedTarget = 239,
  MoveRmn = 240,
  CldWall = 241,
  AccelTarget = 242,
  DecelTarget = 243,
  TimeoutIn = 245,
  CeaseFireRmn = 246,
  RadarRange = 247,
  MissileRange = 248,
  AdditiveRotation = 249,
  TeamMembersAlive = 250,
  TeamMembersTotal = 251,
  TeamsAlive = 252,
  TeamsTotal = 253,
  ScanDistFc = 254,
};

struct SysVarRow {
  std::string_view name;
  SysVarId id;
};

class SysVarTable {
 public:
  static constexpr std::size_t kRowCount = 138;
  // Every row in table order (older spellings first).
  static const std::array<SysVarRow, kRowCount>& Rows();
  // The id of a lower-case name, if it is a system variable.
  static std::optional<SysVarId> Find(std::string_view name);
  // The underscored name of an id (empty for a byte that is no id).
  static std::string_view NameOf(SysVarId id);
  // Whether a byte is the id of some system variable.
  static bool IsId(std::uint8_t byte);
};

}  // namespace tw
