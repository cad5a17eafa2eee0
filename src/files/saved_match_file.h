#pragma once
// Saved matches (*.mch): an XML document whose single `data` element carries
// the binary match state, compressed with zlib, in Base64, guarded by an MD5
// digest over the compressed bytes and the uncompressed length:
//
//   <match xmlns="x-schema:res://tarnex32.exe/matchschema.xml">
//     <data xmlns:dt="urn:schemas-microsoft-com:datatypes" dt:dt="bin.base64"
//           zlib="LENGTH" md5="BASE64 DIGEST">BASE64 COMPRESSED PAYLOAD</data>
//   </match>
//
// The payload is the format version (i32), the match state, the version again.
// The digest only catches accidents: anyone can write a file with a valid one,
// so the state reader behind it must still trust nothing.
//
// Messages (into the caller's sink):
//   40270 "No match data"  no data element, unreadable or shorter than 40
//                          bytes; a damaged match state
//   40285 "Bad digest"     "invalid zlib size: %d", "could not find digest",
//                          (no detail) md5 not Base64, "could not read digest",
//                          "wrong digest", "zlib error: %d"; a damaged object
//                          record (LoadFailure)
//   40290 "Bad version"    "%d, %d" (found, written) before the state; the
//                          found number alone after it
//   40280 "XML write error" the state could not be written or is too short
//   and those of the XML layer (40235, 40245, 40265, 40275).

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "files/xml_document.h"
#include "language/binary_stream.h"
#include "language/compile_error_sink.h"

namespace tw {

inline constexpr std::int32_t kSavedMatchVersion = 122;
// Version 121 stores command rows by index instead of by opcode.
inline constexpr std::int32_t kOldestSavedMatchVersion = 121;
inline constexpr std::string_view kMatchFileComment = "Do not modify the contents of this file";
// The largest payload a file may claim: a hostile length cannot make us
// reserve more than this.
inline constexpr std::int64_t kMaxMatchPayloadBytes = 64 * 1024 * 1024;
inline constexpr std::size_t kMinMatchPayloadBytes = 200;
inline constexpr std::size_t kMinMatchDataBytes = 40;

using MatchDigestBytes = std::array<std::uint8_t, 16>;

// MD5 of the compressed bytes followed by the length as little-endian i32.
MatchDigestBytes MatchDigest(std::span<const std::uint8_t> compressed, std::int32_t length);

// zlib `compress` at the default level; nothing on a zlib failure.
std::optional<std::string> CompressPayload(std::string_view payload);
// Inflates into at most `length` bytes, growing the buffer only as the data
// really produces output. The zlib return code on failure (Z_BUF_ERROR when
// the data holds more than `length`, Z_DATA_ERROR when it is damaged or cut).
struct Inflated {
  std::string bytes;
  int zlibError = 0;  // 0 (Z_OK) on success
};
Inflated InflatePayload(std::span<const std::uint8_t> compressed, std::int64_t length);

// How reading a match state ended. Rejected: the file failed before its state
// was read, the caller's match is untouched. Damaged: the state or the
// trailing version was bad; whatever the state reader built is to be dropped
// and, as a failed open does, the caller's match emptied.
enum class MatchOpenResult { Loaded, Rejected, Damaged };

// Reads the match state from the payload: the caller builds it aside (into
// fresh objects) and takes it over only when the result is Loaded. It may
// throw StreamError (40270), LoadFailure (40285) or anything else (40270).
using MatchStateReader = std::function<void(BinaryReader& in, std::int32_t version)>;
// Writes the match state; false when it could not be written (40280).
using MatchStateWriter = std::function<bool(BinaryWriter& out)>;

// The payload checks after the digest: leading version, the state, trailing
// version.
MatchOpenResult ReadMatchPayload(std::string_view payload, const MatchStateReader& readState,
                                 CompileErrorSink& sink);

// The `data` element's checks: its bytes, the length, the digest,
// decompression. The payload, or nothing when a message went to the sink.
std::optional<std::string> UnpackMatchData(const XmlElement& root, CompileErrorSink& sink);

// The whole open of a saved match file, or of one already in memory.
MatchOpenResult OpenMatchFile(const std::filesystem::path& path, const MatchStateReader& readState,
                              CompileErrorSink& sink);
MatchOpenResult OpenMatchDocument(std::string_view text, const std::filesystem::path& path,
                                  const MatchStateReader& readState, CompileErrorSink& sink);

// Saves a match: the payload around the state, compressed, digested, written
// over any old file only once complete. False when a message went to the sink.
bool SaveMatchFile(const std::filesystem::path& path, const MatchStateWriter& writeState,
                   CompileErrorSink& sink);
// The document text without writing it (tests, tools).
std::optional<std::string> BuildMatchDocument(const MatchStateWriter& writeState, CompileErrorSink& sink);

}  // namespace tw
