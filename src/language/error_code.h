#pragma once
// The numbered robot and file errors. Codes 40000..44999 are found while a robot
// program or a file is loaded, codes above 45000 while a robot runs; titles,
// help texts and severities live in the error catalog. Written ErrorCode::Name;
// the number is what records, saved matches and tools show.

#include <cstdint>
#include <string>
#include <utility>

namespace tw {

enum class ErrorCode : std::uint32_t {
  NoInitSection = 40000,
  MismatchingBrackets = 40005,
  MismatchingQuotes = 40010,
  LineLength = 40015,
  EmptyFile = 40020,
  InvalidSymbol = 40025,
  MultipleCommands = 40030,
  CommandUse = 40035,
  SystemVariable = 40040,
  NoCloseBrace = 40045,
  NoOpenBrace = 40050,
  NoSectionName = 40055,
  DuplicateNames = 40060,
  NoOperation = 40065,
  UnusedCode = 40070,
  InvalidSection = 40075,
  InvalidAssignment = 40090,
  InvalidVariable = 40095,
  FileLength = 40105,
  NoEnd = 40110,
  MisplacedElseif = 40115,
  MisplacedElse = 40120,
  MisplacedEndif = 40125,
  ExtraParameters = 40130,
  MissingParameters = 40135,
  ExtraCode = 40140,
  ExtraCodeAfterSemicolon = 40145,
  UnscrambleFailure = 40150,
  InvalidBracketOrder = 40155,
  IncompleteBrackets = 40160,
  MisplacedEndwhile = 40165,
  MisplacedBreak = 40170,
  MisplacedContinue = 40175,
  InvalidSubscriptOrder = 40180,
  MismatchedSubscriptBrackets = 40185,
  NestedSubscript = 40190,
  InvalidStore = 40195,
  FileNotFound = 40200,
  SubscriptEmpty = 40205,
  BracketsEmpty = 40210,
  InvalidVariableBeforeDot = 40215,
  InvalidProperty = 40220,
  InvalidExpression = 40225,
  WrongSystemVariable = 40230,
  UnrecognizedLine = 40235,
  NoXmlParser = 40245,
  EmptyLoadList = 40250,
  NoRobotFile = 40260,
  BadSchema = 40265,
  NoMatchData = 40270,
  MatchSaveFailed = 40275,
  XMLWriteError = 40280,
  BadDigest = 40285,
  BadVersion = 40290,
  FileReadFailed = 40295,
  SetAccelUsed = 40300,
  XmlWriteFailed = 40305,
  LeadingUnderscore = 40310,
  UnknownVariable = 45005,
  GosubOverflow = 45010,
  InvalidStoreAtRunTime = 45020,
  BadCommand = 45025,
  TwoSigns = 45035,
  ParseError = 45045,
  DividedByZero = 45050,
  BadSetAccelValue = 45055,
  FiringEnergy = 45060,
  ZeroRaisedToNegative = 45065,
  MissingOperand = 45070,
  NegativeRaisedToFraction = 45075,
  InvalidPriority = 45080,
  BadTangentValue = 45085,
  TwoValues = 45090,
  RandomRange = 45095,
  BadAcosAsinValue = 45100,
  BadRoundRange = 45105,
  UnregisteredSection = 45110,
  NoSections = 45115,
  InvalidStringOperand = 45120,
  ExponentTooLarge = 45125,
  InvalidStringParameter = 45130,
  ExpressionOverflow = 45135,
  InfiniteLoop = 45140,
  SubscriptOverflow = 45150,
  InvalidArraySize = 45155,
  InvalidNumericParameter = 45160,
  AssertFalse = 45165,
  InvalidRobotId = 45170,
  UnknownProperty = 45175,
  LiteralSubscript = 45180,
  InvalidVariableSubscript = 45185,
  InvalidVariableProperty = 45190,
  NoArray = 45195,
  NoProperties = 45200,
  NotModifiable = 45205,
  FixedSize = 45210,
  PropertyNameLength = 45215,
  InvalidNumericValue = 45220,
  StringOverflow = 45225,
  BadTunerChannel = 45230,
  BadDecelerationValue = 45235,
  BadSpeedValue = 45240,
  SlidingDisallowed = 45245,
  InvalidPop = 45250,
  BadSendChannel = 45255,
  QuestionableSyncgun = 45260,
  QuestionableSyncall = 45265,
  InvalidPropertyNumber = 45270,
  RadioSendLimit = 45275,
  BadAccelerationValue = 45280,
  VariableTooLarge = 45285,
  RadioVariableTooLarge = 45290,
  MemoryBudgetExceeded = 45295,
};

// A run-time error raised by an operation on values or by a command. The
// interpreter catches it at the instruction boundary and reports it.
struct ScriptError {
  ErrorCode code;
  std::string detail;
};

// Thrown by the error path when a run-time error kills the robot: it abandons
// the rest of the robot's turn (or of its dead section).
struct RobotKilled {};

[[noreturn]] inline void Raise(ErrorCode code, std::string detail = {}) {
  throw ScriptError{code, std::move(detail)};
}

}  // namespace tw
