/*
 * Reads and writes saved match files through the XML layer: MatchFileReader and MatchFileWriter
 * are the adapters that layer calls, and the free functions below do the format's work. On save,
 * the caller's writer fills a payload framed by the version number at both ends; the payload is
 * compressed, Base64-encoded into one data element and stamped with its uncompressed length and an
 * MD5 digest. On open, UnpackMatchData checks the element, the length and the digest and then
 * inflates the bytes. ReadMatchPayload then checks the leading version, hands the stream to the
 * caller's reader and checks the trailing version. The outcome reaches the caller through
 * MatchFileReader::result.
 */
#include "files/saved_match_file.h"

#include <openssl/evp.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "arena/load_failure.h"
#include "files/schema_resources.h"
#include "files/xml_file.h"
#include "language/error_code.h"

namespace tw {

namespace {

// Largest step by which InflatePayload grows its output buffer (256 KiB); a payload claiming
// 600000 bytes is filled in steps of 262144, 262144 and 75712.
constexpr std::size_t kInflateChunk = 256 * 1024;

// Accepts exactly these two versions; any other number, older or newer, is refused.
bool KnownVersion(std::int32_t v) { return v == kOldestSavedMatchVersion || v == kSavedMatchVersion; }

// Views the string's bytes in place, so the span is valid only while the string it came from is.
std::span<const std::uint8_t> AsBytes(std::string_view s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// The typed value of `zlib`, read like the decimal it is declared as; absent
// reads as 0. Out-of-range text saturates instead of wrapping.
std::int64_t ZlibLength(const XmlElement& data) {
  auto text = data.Attribute("zlib");
  if (!text) return 0;
  // Stops at the first non-digit and reads text without leading digits as 0, which UnpackMatchData
  // then refuses as out of range.
  long long v = std::strtoll(text->c_str(), nullptr, 10);
  return static_cast<std::int64_t>(v);
}

// The XML loader calls this adapter's Load with the parsed root; it carries the caller's state
// reader and keeps the outcome in result for OpenMatchFile and OpenMatchDocument.
class MatchFileReader : public XmlReader {
 public:
  explicit MatchFileReader(const MatchStateReader& readState) : readState_(readState) {}
  std::string_view SchemaName() const override { return kMatchSchemaName; }
  bool Load(const XmlElement& root) override {
    // A failed unpack has already reported to the sink and leaves result at Rejected, since the
    // state reader was never called.
    std::optional<std::string> payload = UnpackMatchData(root, Sink());
    if (!payload) return false;
    result = ReadMatchPayload(*payload, readState_, Sink());
    return result == MatchOpenResult::Loaded;
  }
  // Starts as Rejected, so an open that never reaches Load also comes back Rejected.
  MatchOpenResult result = MatchOpenResult::Rejected;

 private:
  // Held by reference: the reader lives only for the open call that received readState.
  const MatchStateReader& readState_;
};

// The XML save layer calls this adapter to fill the match root; Write builds the payload,
// compresses it and attaches the data element.
class MatchFileWriter : public XmlWriter {
 public:
  explicit MatchFileWriter(const MatchStateWriter& writeState) : writeState_(writeState) {}
  std::string_view SchemaName() const override { return kMatchSchemaName; }
  std::string_view RootName() const override { return "match"; }
  std::string_view Comment() const override { return kMatchFileComment; }
  bool Write(XmlDocument&, XmlElement root) override {
    BinaryWriter out;
    // The version on both sides of the state lets ReadMatchPayload check, after the state reader
    // returns, that the stream sits on a known version again.
    out.I32(kSavedMatchVersion);
    bool written = false;
    try {
      written = writeState_(out);
    } catch (const std::exception&) {
      written = false;
    }
    out.I32(kSavedMatchVersion);
    const std::string& payload = out.Bytes();
    // The upper bound is the largest zlib length UnpackMatchData accepts, so a payload that passes
    // here is not refused by size when opened.
    if (!written || payload.size() < kMinMatchPayloadBytes ||
        payload.size() > static_cast<std::size_t>(kMaxMatchPayloadBytes)) {
      Sink().Report(ErrorCode::XMLWriteError, 0);
      return false;
    }
    std::optional<std::string> compressed = CompressPayload(payload);
    if (!compressed) {
      Sink().Report(ErrorCode::XMLWriteError, 0);
      return false;
    }
    // The cast is exact: the size was just bounded by kMaxMatchPayloadBytes.
    const auto length = static_cast<std::int32_t>(payload.size());
    // AppendChild keeps the root's default namespace, so data ends up in the same namespace as
    // match.
    XmlElement data = root.AppendChild("data");
    if (!data) {
      Sink().Report(ErrorCode::XMLWriteError, 0);
      return false;
    }
    data.SetBase64Content(AsBytes(*compressed));
    // The digest covers the compressed bytes as written plus the uncompressed length, the same
    // inputs UnpackMatchData recomputes on open.
    const MatchDigestBytes digest = MatchDigest(AsBytes(*compressed), length);
    data.SetBase64Attribute("md5", digest);
    data.SetAttribute("zlib", std::to_string(length));
    return true;
  }

 private:
  const MatchStateWriter& writeState_;
};

}  // namespace

// Feeding the length after the compressed bytes means that changing either one changes the digest.
MatchDigestBytes MatchDigest(std::span<const std::uint8_t> compressed, std::int32_t length) {
  MatchDigestBytes digest{};
  std::uint8_t tail[4];
  const auto l = static_cast<std::uint32_t>(length);
  // Little-endian whatever the host: a length of 1000 (0x3E8) becomes the bytes E8 03 00 00.
  for (int i = 0; i < 4; ++i) tail[i] = static_cast<std::uint8_t>(l >> (8 * i));
  EVP_MD_CTX* ctx = EVP_MD_CTX_new();
  unsigned int size = 0;
  if (ctx != nullptr && EVP_DigestInit_ex(ctx, EVP_md5(), nullptr) == 1 &&
      EVP_DigestUpdate(ctx, compressed.data(), compressed.size()) == 1 &&
      EVP_DigestUpdate(ctx, tail, sizeof tail) == 1) {
    EVP_DigestFinal_ex(ctx, digest.data(), &size);
  }
  // EVP_MD_CTX_free accepts null, so the context is released on every path, including a failed
  // allocation.
  EVP_MD_CTX_free(ctx);
  return digest;
}

// One-shot compression. compress2 lowers size to the bytes actually written and fails if the
// buffer is too small; a 1000-byte payload gets 1000 + 100 + 12 = 1112 bytes of room.
std::optional<std::string> CompressPayload(std::string_view payload) {
  // The buffer the format has always used: L + L / 10 + 12.
  uLongf size = static_cast<uLongf>(payload.size() + payload.size() / 10 + 12);
  std::string out(size, '\0');
  int rc = compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(payload.data()),
                     static_cast<uLong>(payload.size()), Z_DEFAULT_COMPRESSION);
  if (rc != Z_OK) return std::nullopt;
  out.resize(size);
  return out;
}

// Uses zlib's streaming inflate rather than uncompress, so the output buffer never has to be sized
// to the claimed length up front.
Inflated InflatePayload(std::span<const std::uint8_t> compressed, std::int64_t length) {
  Inflated result;
  // A negative length is treated as 0, so any output at all counts as too much.
  if (length < 0) length = 0;
  z_stream zs{};
  if (inflateInit(&zs) != Z_OK) {
    result.zlibError = Z_MEM_ERROR;
    return result;
  }
  zs.next_in = const_cast<Bytef*>(compressed.data());
  zs.avail_in = static_cast<uInt>(compressed.size());
  // The buffer grows with the output, so a file that claims a large length
  // for a little data costs only what it really inflates to.
  std::string& out = result.bytes;
  int rc = Z_OK;
  while (true) {
    // While avail_out is 0 this equals the whole buffer, so growth continues exactly where zlib
    // stopped writing.
    const std::size_t produced = out.size() - zs.avail_out;
    if (zs.avail_out == 0) {
      // Never negative: the check below stops the loop once output passes length. With length
      // 600000 and 524288 produced, room is 75712.
      const std::size_t room = static_cast<std::size_t>(length) - produced;
      const std::size_t grow = room < kInflateChunk ? room : kInflateChunk;
      // Full at the claimed length: one more byte tells whether the stream
      // holds more than it claimed.
      out.resize(produced + (grow == 0 ? 1 : grow));
      // Resizing may move the string's storage, so next_out is recomputed from the new data
      // pointer every time.
      zs.next_out = reinterpret_cast<Bytef*>(out.data() + produced);
      zs.avail_out = static_cast<uInt>(out.size() - produced);
    }
    // Z_OK means progress was made; anything else ends the loop. That is Z_STREAM_END at the end
    // of the stream, Z_BUF_ERROR when input ran out first, or an error code.
    rc = inflate(&zs, Z_NO_FLUSH);
    if (rc != Z_OK) break;
    // Stops as soon as the output passes the claimed length, before any further growth.
    if (out.size() - zs.avail_out > static_cast<std::size_t>(length)) {
      rc = Z_BUF_ERROR;
      break;
    }
  }
  const std::size_t produced = out.size() - zs.avail_out;
  inflateEnd(&zs);
  // A stream that ends at or below the claimed length succeeds, and shorter output is kept at its
  // real size.
  if (rc == Z_STREAM_END && produced <= static_cast<std::size_t>(length)) {
    out.resize(produced);
    return result;
  }
  // As uncompress() reports them: a stream cut short or with a dictionary is
  // damaged data; more output than claimed is a buffer error.
  if (rc == Z_STREAM_END || (rc == Z_BUF_ERROR && produced > static_cast<std::size_t>(length)))
    rc = Z_BUF_ERROR;
  else if (rc == Z_NEED_DICT || rc == Z_BUF_ERROR)
    rc = Z_DATA_ERROR;
  // On failure no partial output is handed back, only the code.
  out.clear();
  result.zlibError = rc;
  return result;
}

// Reads the version framing around the caller's state. A failure before readState runs is
// Rejected; any failure from readState on is Damaged, because the caller may already have built
// part of a state.
MatchOpenResult ReadMatchPayload(std::string_view payload, const MatchStateReader& readState,
                                 CompileErrorSink& sink) {
  BinaryReader in(payload);
  std::int32_t version = 0;
  try {
    // A payload too short to hold even the version reads as having no match data.
    version = in.I32();
  } catch (const StreamError&) {
    sink.Report(ErrorCode::NoMatchData, 0);
    return MatchOpenResult::Rejected;
  }
  if (!KnownVersion(version)) {
    sink.Report(ErrorCode::BadVersion, 0, std::to_string(version) + ", " + std::to_string(kSavedMatchVersion));
    return MatchOpenResult::Rejected;
  }
  try {
    readState(in, version);
  } catch (const LoadFailure&) {
    sink.Report(ErrorCode::BadDigest, 0);
    return MatchOpenResult::Damaged;
  } catch (const std::exception&) {
    // StreamError, and anything a damaged record makes the object readers
    // raise: the state is unusable either way.
    sink.Report(ErrorCode::NoMatchData, 0);
    return MatchOpenResult::Damaged;
  }
  std::int32_t trailing = 0;
  try {
    trailing = in.I32();
  } catch (const StreamError&) {
    sink.Report(ErrorCode::NoMatchData, 0);
    return MatchOpenResult::Damaged;
  }
  // The trailing number only has to be a known version; it is not compared with the leading one.
  if (!KnownVersion(trailing)) {
    sink.Report(ErrorCode::BadVersion, 0, std::to_string(trailing));
    return MatchOpenResult::Damaged;
  }
  return MatchOpenResult::Loaded;
}

// The checks run from cheapest to most costly, with the digest before inflation, so bytes that do
// not match their digest never reach zlib.
std::optional<std::string> UnpackMatchData(const XmlElement& root, CompileErrorSink& sink) {
  XmlElement data = root.FirstChild("data");
  std::optional<std::vector<std::uint8_t>> bytes;
  if (data) bytes = data.Base64Content();
  // An absent element, Base64 that does not decode and fewer than kMinMatchDataBytes decoded bytes
  // all get the same no-data message.
  if (!bytes || bytes->size() < kMinMatchDataBytes) {
    sink.Report(ErrorCode::NoMatchData, 0);
    return std::nullopt;
  }
  const std::int64_t length = ZlibLength(data);
  // Bounds the claimed length before it sizes anything: a zlib value of 0 or above 64 MiB is
  // refused here.
  if (length < 1 || length > kMaxMatchPayloadBytes) {
    sink.Report(ErrorCode::BadDigest, 0, "invalid zlib size: " + std::to_string(length));
    return std::nullopt;
  }
  // The cast is exact, because length was just bounded to 1 through kMaxMatchPayloadBytes.
  const MatchDigestBytes digest = MatchDigest(*bytes, static_cast<std::int32_t>(length));
  if (!data.HasAttribute("md5")) {
    sink.Report(ErrorCode::BadDigest, 0, "could not find digest");
    return std::nullopt;
  }
  std::optional<std::vector<std::uint8_t>> stored = data.Base64Attribute("md5");
  if (!stored) {
    sink.Report(ErrorCode::BadDigest, 0);
    return std::nullopt;
  }
  // A stored value that decodes to a length other than 16 bytes cannot be compared, so it gets its
  // own message rather than the mismatch one.
  if (stored->size() != digest.size()) {
    sink.Report(ErrorCode::BadDigest, 0, "could not read digest");
    return std::nullopt;
  }
  if (!std::equal(digest.begin(), digest.end(), stored->begin())) {
    sink.Report(ErrorCode::BadDigest, 0, "wrong digest");
    return std::nullopt;
  }
  // The digest has matched, so inflation can fail only on the data itself; any zlib code is
  // reported with its number.
  Inflated inflated = InflatePayload(*bytes, length);
  if (inflated.zlibError != Z_OK) {
    sink.Report(ErrorCode::BadDigest, 0, "zlib error: " + std::to_string(inflated.zlibError));
    return std::nullopt;
  }
  return std::move(inflated.bytes);
}

MatchOpenResult OpenMatchFile(const std::filesystem::path& path, const MatchStateReader& readState,
                              CompileErrorSink& sink) {
  // The XML layer decides whether Load runs at all; result is whatever Load set, or Rejected when
  // it did not run.
  MatchFileReader reader(readState);
  LoadXmlFile(path, reader, sink);
  return reader.result;
}

MatchOpenResult OpenMatchDocument(std::string_view text, const std::filesystem::path& path,
                                  const MatchStateReader& readState, CompileErrorSink& sink) {
  // Same reader as OpenMatchFile, fed from text already in memory; path is passed on to the XML
  // layer.
  MatchFileReader reader(readState);
  LoadXmlDocument(text, path, reader, sink);
  return reader.result;
}

bool SaveMatchFile(const std::filesystem::path& path, const MatchStateWriter& writeState, CompileErrorSink& sink) {
  // Writer failures reach the sink from MatchFileWriter::Write; the return value is SaveXmlFile's.
  MatchFileWriter writer(writeState);
  return SaveXmlFile(path, writer, sink);
}

std::optional<std::string> BuildMatchDocument(const MatchStateWriter& writeState, CompileErrorSink& sink) {
  // Same writer as SaveMatchFile, but the document is only built in memory and serialized, and no
  // file is touched.
  MatchFileWriter writer(writeState);
  XmlDocument document;
  if (!BuildXmlDocument(writer, sink, document)) return std::nullopt;
  return document.ToText();
}

}  // namespace tw
