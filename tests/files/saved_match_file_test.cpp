/*
 * Tests the saved match format. BuildMatchDocument and SaveMatchFile take the bytes from a
 * MatchStateWriter, compress them, and store them as Base64 in a data element that also carries a
 * zlib length attribute and an md5 digest attribute. OpenMatchDocument and OpenMatchFile check the
 * schema, the digest, the size, the inflated bytes and the version before and after calling a
 * MatchStateReader. The helpers build such files by hand: Payload places the state between a
 * leading and a trailing version number, PartsFor compresses it and adds a digest that fits, and
 * Document assembles the XML. Open runs the opener and collects the error records it produces.
 */
#include "files/saved_match_file.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "arena/load_failure.h"
#include "files/base64.h"
#include "files/schema_resources.h"

namespace tw {
namespace {

// Views the string's bytes without copying them, so the span is only valid while the string it
// points into still lives.
std::span<const std::uint8_t> Bytes(std::string_view s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// A stand-in match state: a counted run of numbers, so that a reader can tell
// a complete state from a cut one.
constexpr std::int32_t kStateNumbers = 80;

// Writes a count followed by the numbers 0, 7, 14, … 553. ReadState throws StreamError on a wrong
// count or any wrong number, so a state that has been cut or altered cannot read as complete. The
// version argument is ignored.
bool WriteState(BinaryWriter& out) {
  out.I32(kStateNumbers);
  for (std::int32_t i = 0; i < kStateNumbers; ++i) out.I32(i * 7);
  return true;
}

void ReadState(BinaryReader& in, std::int32_t) {
  const std::int32_t n = in.I32();
  if (n != kStateNumbers) throw StreamError("bad count");
  for (std::int32_t i = 0; i < n; ++i) {
    if (in.I32() != i * 7) throw StreamError("bad number");
  }
}

// Frames the state the way a saved payload is laid out: a version, then the state, then a version
// again. 122 in both places gives a payload that loads; other values exercise the version checks.
std::string Payload(std::int32_t lead, std::int32_t trail) {
  BinaryWriter out;
  out.I32(lead);
  WriteState(out);
  out.I32(trail);
  return out.Take();
}

struct FileParts {
  std::string data;    // Base64 of the compressed bytes
  std::string zlib;    // the length attribute, or none when "-"
  std::string md5;     // the digest attribute, or none when "-"
};

// The parts of a file for a payload, with a digest that fits (as anyone can
// compute it).
FileParts PartsFor(std::string_view payload) {
  // The zlib attribute holds the uncompressed length, while the digest is computed over the
  // compressed bytes together with that length. Changing either one without recomputing the digest
  // therefore gives "wrong digest". The call to value() throws if compression fails.
  std::string compressed = CompressPayload(payload).value();
  const auto length = static_cast<std::int32_t>(payload.size());
  return {Base64Encode(Bytes(compressed)), std::to_string(length),
          Base64Encode(MatchDigest(Bytes(compressed), length))};
}

std::string Document(const FileParts& p, std::string_view schema = kMatchSchemaName) {
  std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<match xmlns=\"" + SchemaNamespace(schema) +
                     "\">\n<data xmlns:dt=\"urn:schemas-microsoft-com:datatypes\" dt:dt=\"bin.base64\"";
  // Writing "-" in a part leaves its attribute out entirely, so an absent attribute can be tested
  // apart from an empty one.
  if (p.zlib != "-") text += " zlib=\"" + p.zlib + "\"";
  if (p.md5 != "-") text += " md5=\"" + p.md5 + "\"";
  return text + ">" + p.data + "</data>\n</match>\n";
}

struct Opened {
  MatchOpenResult result;
  std::vector<ErrorRecord> records;
};

// The path is given to the opener only as the file's name; nothing is read from disk.
Opened Open(std::string_view text, const MatchStateReader& reader = ReadState) {
  CollectingErrorSink sink;
  MatchOpenResult r = OpenMatchDocument(text, "/matches/test.mch", reader, sink);
  return {r, sink.Records()};
}

std::string DeflateRaw(std::string_view bytes) {
  // Sizes the buffer to compressBound, the worst case, then shrinks it to the length that compress
  // writes back through size.
  uLongf size = compressBound(static_cast<uLong>(bytes.size()));
  std::string out(size, '\0');
  compress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(bytes.data()),
           static_cast<uLong>(bytes.size()));
  out.resize(size);
  return out;
}

TEST(SavedMatchFile, SavedFileHasItsSkeletonAndOpensAgain) {
  CollectingErrorSink sink;
  std::optional<std::string> text = BuildMatchDocument(WriteState, sink);
  ASSERT_TRUE(text) << (sink.Records().empty() ? "" : sink.Records()[0].Detail());
  EXPECT_NE(text->find("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"), std::string::npos);
  EXPECT_NE(text->find("<!--Do not modify the contents of this file-->"), std::string::npos);
  EXPECT_NE(text->find("<match xmlns=\"x-schema:res://tarnex32.exe/matchschema.xml\">"), std::string::npos);
  EXPECT_NE(text->find("dt:dt=\"bin.base64\""), std::string::npos);
  EXPECT_NE(text->find("xmlns:dt=\"urn:schemas-microsoft-com:datatypes\""), std::string::npos);
  // The zlib attribute equals the uncompressed payload length: 4 + 4 + 4 × 80 + 4 = 332 bytes,
  // made up of two versions, the count and 80 numbers, at 4 bytes each.
  EXPECT_NE(text->find("zlib=\"" + std::to_string(4 + 4 + 4 * kStateNumbers + 4) + "\""), std::string::npos);

  Opened o = Open(*text);
  EXPECT_EQ(o.result, MatchOpenResult::Loaded);
  EXPECT_TRUE(o.records.empty());
}

TEST(SavedMatchFile, SavesToDiskAndOpensFromIt) {
  const std::filesystem::path path = std::filesystem::temp_directory_path() / "tarnwick_saved_match_test.mch";
  CollectingErrorSink sink;
  ASSERT_TRUE(SaveMatchFile(path, WriteState, sink));
  std::int32_t versionSeen = 0;
  // OpenMatchFile passes the reader the version read from the file; the test checks it against
  // kSavedMatchVersion.
  MatchOpenResult r = OpenMatchFile(path, [&](BinaryReader& in, std::int32_t v) {
    versionSeen = v;
    ReadState(in, v);
  }, sink);
  std::filesystem::remove(path);
  EXPECT_EQ(r, MatchOpenResult::Loaded);
  EXPECT_EQ(versionSeen, kSavedMatchVersion);
  EXPECT_TRUE(sink.Records().empty());
}

TEST(SavedMatchFile, AStateThatCannotBeWrittenOrIsTooShortIsAWriteError) {
  const MatchStateWriter failing = [](BinaryWriter& out) {
    WriteState(out);
    return false;
  };
  const MatchStateWriter tiny = [](BinaryWriter& out) {
    out.Raw(std::string(200 - 8 - 1, 'x'));  // one byte short of 200 with the versions
    return true;
  };
  // A writer that returns false and a payload that is too short fail the same way: no text, and
  // exactly one XMLWriteError record.
  for (const MatchStateWriter& w : {failing, tiny}) {
    CollectingErrorSink sink;
    EXPECT_FALSE(BuildMatchDocument(w, sink));
    ASSERT_EQ(sink.Records().size(), 1u);
    EXPECT_EQ(sink.Records()[0].Code(), ErrorCode::XMLWriteError);
  }
}

// Each damaged file, the code it gives, its detail, and whether the match
// state reader was reached (a Damaged result empties the caller's match).
struct DamageCase {
  const char* what;
  std::string text;
  ErrorCode code;
  std::string detail;
  MatchOpenResult result;
};

std::vector<DamageCase> DamageCases() {
  const std::string good = Payload(122, 122);
  const FileParts parts = PartsFor(good);
  std::vector<DamageCase> cases;
  auto with = [&](auto change) {
    FileParts p = parts;
    change(p);
    return Document(p);
  };
  // Keeps the original length so that the "zlib one more" case can offset it by one.
  const std::string length = parts.zlib;

  {
    FileParts p = parts;
    // One Base64 character changed to another of the alphabet.
    std::size_t at = p.data.size() / 2;
    // Swapping A and B keeps the text valid Base64, so decoding still succeeds and the failure is
    // caught by the digest check.
    p.data[at] = p.data[at] == 'A' ? 'B' : 'A';
    cases.push_back({"one data character", Document(p), ErrorCode::BadDigest, "wrong digest",
                     MatchOpenResult::Rejected});
  }
  cases.push_back({"zlib one more", with([&](FileParts& p) { p.zlib = std::to_string(std::stoi(length) + 1); }),
                   ErrorCode::BadDigest, "wrong digest", MatchOpenResult::Rejected});
  // A size of zero, a missing attribute (read as 0), a negative size and 64 MiB + 1 = 67108865 are
  // each reported with the number itself in the detail, not as a wrong digest.
  cases.push_back({"zlib zero", with([](FileParts& p) { p.zlib = "0"; }), ErrorCode::BadDigest,
                   "invalid zlib size: 0", MatchOpenResult::Rejected});
  cases.push_back({"zlib absent", with([](FileParts& p) { p.zlib = "-"; }), ErrorCode::BadDigest,
                   "invalid zlib size: 0", MatchOpenResult::Rejected});
  cases.push_back({"zlib negative", with([](FileParts& p) { p.zlib = "-5"; }), ErrorCode::BadDigest,
                   "invalid zlib size: -5", MatchOpenResult::Rejected});
  cases.push_back({"zlib beyond 64 MiB", with([](FileParts& p) { p.zlib = "67108865"; }), ErrorCode::BadDigest,
                   "invalid zlib size: 67108865", MatchOpenResult::Rejected});
  cases.push_back({"md5 absent", with([](FileParts& p) { p.md5 = "-"; }), ErrorCode::BadDigest,
                   "could not find digest", MatchOpenResult::Rejected});
  // A well-formed Base64 value that decodes to 15 bytes is rejected as unreadable. The 16-byte
  // digest in the next cases is read and compared instead.
  cases.push_back({"md5 of 15 bytes", with([](FileParts& p) { p.md5 = Base64Encode(std::vector<std::uint8_t>(15)); }),
                   ErrorCode::BadDigest, "could not read digest", MatchOpenResult::Rejected});
  // Text that is not Base64 at all is rejected with an empty detail.
  cases.push_back({"md5 not Base64", with([](FileParts& p) { p.md5 = "@@@@"; }), ErrorCode::BadDigest, "",
                   MatchOpenResult::Rejected});
  cases.push_back({"md5 of another file",
                   with([](FileParts& p) { p.md5 = Base64Encode(std::vector<std::uint8_t>(16, 7)); }),
                   ErrorCode::BadDigest, "wrong digest", MatchOpenResult::Rejected});
  // Five bytes of data fall below the 40-byte minimum, and the file is reported as NoMatchData
  // rather than as a digest failure.
  cases.push_back({"data shorter than 40 bytes", with([](FileParts& p) { p.data = Base64Encode(Bytes("short")); }),
                   ErrorCode::NoMatchData, "", MatchOpenResult::Rejected});
  cases.push_back({"data empty", with([](FileParts& p) { p.data.clear(); }), ErrorCode::NoMatchData, "",
                   MatchOpenResult::Rejected});

  // Files with a digest that fits: the checks behind it.
  {
    // A wrong leading version is refused before the reader runs, and the detail names both
    // versions: the one found and 122.
    FileParts p = PartsFor(Payload(120, 122));
    cases.push_back({"leading version 120", Document(p), ErrorCode::BadVersion, "120, 122",
                     MatchOpenResult::Rejected});
  }
  {
    // The trailing version is only reached after the state has been read, so a bad one gives
    // Damaged with just the value found.
    FileParts p = PartsFor(Payload(122, 7));
    cases.push_back({"trailing version 7", Document(p), ErrorCode::BadVersion, "7", MatchOpenResult::Damaged});
  }
  {
    // Claims fewer bytes than the data inflates to.
    std::string compressed = CompressPayload(good).value();
    // The digest is recomputed for the smaller claim, so the file passes the digest check and
    // fails only when the data inflates to more than it claims.
    const auto claimed = static_cast<std::int32_t>(good.size() - 1);
    FileParts p{Base64Encode(Bytes(compressed)), std::to_string(claimed),
                Base64Encode(MatchDigest(Bytes(compressed), claimed))};
    cases.push_back({"zlib smaller than the data", Document(p), ErrorCode::BadDigest,
                     "zlib error: " + std::to_string(Z_BUF_ERROR), MatchOpenResult::Rejected});
  }
  {
    // A stream cut in half: the digest is over what is there.
    std::string compressed = CompressPayload(good).value();
    // The digest covers only the remaining half, so the file gets past that check, and inflating
    // the cut stream ends with Z_DATA_ERROR.
    compressed.resize(compressed.size() / 2);
    const auto l = static_cast<std::int32_t>(good.size());
    FileParts p{Base64Encode(Bytes(compressed)), std::to_string(l), Base64Encode(MatchDigest(Bytes(compressed), l))};
    cases.push_back({"stream cut short", Document(p), ErrorCode::BadDigest,
                     "zlib error: " + std::to_string(Z_DATA_ERROR), MatchOpenResult::Rejected});
  }
  {
    // Sixty-four repeated bytes with a digest that fits them show that data which is not a zlib
    // stream at all also fails with Z_DATA_ERROR.
    std::string junk(64, '\x55');
    const auto l = static_cast<std::int32_t>(good.size());
    FileParts p{Base64Encode(Bytes(junk)), std::to_string(l), Base64Encode(MatchDigest(Bytes(junk), l))};
    cases.push_back({"not zlib at all", Document(p), ErrorCode::BadDigest,
                     "zlib error: " + std::to_string(Z_DATA_ERROR), MatchOpenResult::Rejected});
  }
  {
    // The state is cut: the reader runs out of data.
    std::string cut = good.substr(0, good.size() - 40);
    cases.push_back({"state cut short", Document(PartsFor(cut)), ErrorCode::NoMatchData, "",
                     MatchOpenResult::Damaged});
  }
  // A document in the load-list namespace gives BadSchema, with the expected match namespace
  // attribute as its detail.
  cases.push_back({"load list schema", Document(parts, kListSchemaName), ErrorCode::BadSchema,
                   "xmlns=\"x-schema:res://tarnex32.exe/matchschema.xml\"", MatchOpenResult::Rejected});
  return cases;
}

TEST(SavedMatchFile, DamagedFilesGiveTheirCodeAndDetail) {
  for (const DamageCase& c : DamageCases()) {
    // SCOPED_TRACE adds the case name to any failure inside this loop iteration.
    SCOPED_TRACE(c.what);
    Opened o = Open(c.text);
    EXPECT_EQ(o.result, c.result);
    ASSERT_EQ(o.records.size(), 1u);
    EXPECT_EQ(o.records[0].Code(), c.code);
    EXPECT_EQ(o.records[0].Detail(), c.detail);
  }
}

TEST(SavedMatchFile, VersionsOneTwentyOneAndOneTwentyTwoAreRead) {
  // Both versions pass the version check, and each reaches the reader unchanged.
  for (std::int32_t v : {121, 122}) {
    std::int32_t seen = 0;
    Opened o = Open(Document(PartsFor(Payload(v, v))), [&](BinaryReader& in, std::int32_t version) {
      seen = version;
      ReadState(in, version);
    });
    EXPECT_EQ(o.result, MatchOpenResult::Loaded);
    EXPECT_EQ(seen, v);
  }
}

TEST(SavedMatchFile, ExceptionsOfTheStateReaderMapToTheirCodes) {
  const std::string text = Document(PartsFor(Payload(122, 122)));
  struct Case {
    MatchStateReader reader;
    ErrorCode code;
  };
  // A LoadFailure thrown by the reader maps to BadDigest, while StreamError and std::length_error
  // map to NoMatchData. Because the reader has already run, every case is Damaged, with an empty
  // detail.
  const Case cases[] = {
      {[](BinaryReader&, std::int32_t) { throw LoadFailure("end marker"); }, ErrorCode::BadDigest},
      {[](BinaryReader&, std::int32_t) { throw StreamError("count"); }, ErrorCode::NoMatchData},
      {[](BinaryReader&, std::int32_t) { throw std::length_error("vector"); }, ErrorCode::NoMatchData},
  };
  for (const Case& c : cases) {
    Opened o = Open(text, c.reader);
    EXPECT_EQ(o.result, MatchOpenResult::Damaged);
    ASSERT_EQ(o.records.size(), 1u);
    EXPECT_EQ(o.records[0].Code(), c.code);
    EXPECT_EQ(o.records[0].Detail(), "");
  }
}

TEST(SavedMatchFile, InflatingAClaimedLengthCostsOnlyTheRealOutput) {
  // A small stream that claims the largest length still inflates to its own
  // size; one that holds more than it claims is a buffer error.
  const std::string data(1000, 'a');
  const std::string compressed = DeflateRaw(data);
  Inflated big = InflatePayload(Bytes(compressed), kMaxMatchPayloadBytes);
  EXPECT_EQ(big.zlibError, Z_OK);
  EXPECT_EQ(big.bytes, data);
  // A capacity under 1 MiB shows that the output buffer grows with what is actually inflated and
  // is not reserved up front for the claimed maximum.
  EXPECT_LT(big.bytes.capacity(), 1u << 20);
  EXPECT_EQ(InflatePayload(Bytes(compressed), 1000).zlibError, Z_OK);
  // A claim of exactly 1000 bytes fits, while 999 is one byte short and gives Z_BUF_ERROR.
  EXPECT_EQ(InflatePayload(Bytes(compressed), 999).zlibError, Z_BUF_ERROR);
}

}  // namespace
}  // namespace tw
