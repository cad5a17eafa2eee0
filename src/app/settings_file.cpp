/*
 * Reads and writes the settings text: a bracketed line starts a key path, and each line below it
 * holds NAME = dword N, sz "TEXT" or binary HEX. ParseSettingsFile reads line by line into a
 * SettingsTree and stops at the first error, returning an empty tree with the line number and
 * reason. FormatSettingsFile writes a tree after the header, quoting names that cannot stand bare
 * and escaping texts the same way the reader unescapes them.
 */
#include "app/settings_file.h"

#include <cctype>
#include <charconv>
#include <cstdio>

namespace tw {
namespace {

constexpr std::string_view kHeader =
    "# Tarnwick settings, kept by the game: edit only while it is not running.\n"
    "# [key path] starts a key; each value is NAME = dword N | sz \"TEXT\" | binary HEX.\n";

// Characters that may appear in an unquoted name; '=', '"', '#' and '[' are not among them.
bool IsBareNameChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == '-' || c == '%' ||
         c == '$' || c == ' ';
}

bool IsBareName(std::string_view name) {
  // A leading or trailing space would be trimmed away when read, so such names must be quoted.
  if (name.empty() || name.front() == ' ' || name.back() == ' ') return false;
  for (char c : name)
    if (!IsBareNameChar(c)) return false;
  return true;
}

constexpr char kHex[] = "0123456789abcdef";

// Other control bytes and DEL are written as \x with two hex digits (byte 0x01 becomes \x01).
// Bytes from 0x80 up pass through unchanged.
void AppendQuoted(std::string& out, std::string_view text) {
  out += '"';
  for (char ch : text) {
    auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '"': out += "\\\""; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20 || c == 0x7f) {
          out += "\\x";
          out += kHex[c >> 4];
          out += kHex[c & 15];
        } else {
          out += ch;
        }
    }
  }
  out += '"';
}

void AppendName(std::string& out, std::string_view name) {
  if (IsBareName(name))
    out += name;
  else
    AppendQuoted(out, name);
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Spaces and tabs are trimmed at both ends, and '\r' only at the end, so lines ending in CRLF read
// like LF lines.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// Reads a quoted text at the front of `s` (which starts with '"'); on success
// `s` is left after the closing quote.
bool ReadQuoted(std::string_view& s, std::string& out, std::string& reason) {
  std::size_t i = 1;
  while (i < s.size()) {
    char c = s[i++];
    if (c == '"') {
      s.remove_prefix(i);
      return true;
    }
    if (c != '\\') {
      out += c;
      continue;
    }
    // A backslash as the last character ends the loop and is reported as a missing closing quote.
    if (i >= s.size()) break;
    char e = s[i++];
    switch (e) {
      case '\\': out += '\\'; break;
      case '"': out += '"'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 't': out += '\t'; break;
      case 'x': {
        // \x takes exactly two hex digits, in either case.
        int hi = i < s.size() ? HexDigit(s[i]) : -1;
        int lo = i + 1 < s.size() ? HexDigit(s[i + 1]) : -1;
        if (hi < 0 || lo < 0) {
          reason = "bad \\x escape";
          return false;
        }
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
        break;
      }
      default:
        reason = std::string("unknown escape \\") + e;
        return false;
    }
  }
  reason = "text without closing quote";
  return false;
}

// Accepts decimal, or hex after "0x", each with an optional leading '-'. A negative value wraps to
// its 32-bit two's complement: "-1" gives 0xFFFFFFFF, and "-2147483648" is the lowest allowed.
bool ParseDword(std::string_view s, std::uint32_t& out) {
  if (s.empty()) return false;
  bool negative = false;
  if (s.front() == '-') {
    negative = true;
    s.remove_prefix(1);
  }
  int base = 10;
  if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
    base = 16;
    s.remove_prefix(2);
  }
  std::uint64_t v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, base);
  // The empty check rejects "-" alone. A bare "0x" is read in base 10 and fails on the 'x'.
  if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return false;
  if (negative) {
    if (v > 0x80000000ull) return false;
    out = static_cast<std::uint32_t>(-static_cast<std::int64_t>(v));
    return true;
  }
  if (v > 0xFFFFFFFFull) return false;
  out = static_cast<std::uint32_t>(v);
  return true;
}

bool ParseValue(std::string_view rest, StoredValue& value, std::string& reason) {
  std::size_t sp = rest.find_first_of(" \t");
  std::string_view type = rest.substr(0, sp);
  // With no blank after the type word, the data is empty; otherwise it is trimmed.
  std::string_view data = sp == std::string_view::npos ? std::string_view() : Trim(rest.substr(sp));
  if (type == "dword") {
    std::uint32_t v = 0;
    if (!ParseDword(data, v)) {
      reason = "bad dword number";
      return false;
    }
    value = StoredValue::Dword(v);
    return true;
  }
  if (type == "sz") {
    std::string text;
    if (data.empty() || data.front() != '"') {
      reason = "text must be in double quotes";
      return false;
    }
    if (!ReadQuoted(data, text, reason)) return false;
    // Only blanks may follow the closing quote.
    if (!Trim(data).empty()) {
      reason = "characters after the closing quote";
      return false;
    }
    value = StoredValue::String(std::move(text));
    return true;
  }
  if (type == "binary") {
    std::vector<std::uint8_t> bytes;
    std::size_t i = 0;
    // Digits are read in pairs; blanks may separate pairs but not split one, and an odd last digit
    // fails. Empty data gives no bytes.
    while (i < data.size()) {
      if (data[i] == ' ' || data[i] == '\t') {
        ++i;
        continue;
      }
      int hi = HexDigit(data[i]);
      int lo = i + 1 < data.size() ? HexDigit(data[i + 1]) : -1;
      if (hi < 0 || lo < 0) {
        reason = "bad hexadecimal byte";
        return false;
      }
      bytes.push_back(static_cast<std::uint8_t>(hi * 16 + lo));
      i += 2;
    }
    value = StoredValue::Binary(std::move(bytes));
    return true;
  }
  reason = "unknown value type '" + std::string(type) + "'";
  return false;
}

}  // namespace

SettingsParse ParseSettingsFile(std::string_view text) {
  SettingsParse result;
  auto fail = [&](int line, std::string reason) {
    result.ok = false;
    result.tree.clear();
    result.line = line;
    result.reason = std::move(reason);
    return result;
  };
  if (text.size() > kMaxSettingsFileBytes) return fail(0, "file too large");
  if (text.find('\0') != std::string_view::npos) return fail(0, "file holds NUL bytes");

  SettingsKey* key = nullptr;
  int lineNo = 0;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t nl = text.find('\n', pos);
    std::string_view line = text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
    pos = nl == std::string_view::npos ? text.size() : nl + 1;
    ++lineNo;
    line = Trim(line);
    // Blank lines and lines starting with '#' or ';' are skipped.
    if (line.empty() || line.front() == '#' || line.front() == ';') continue;
    if (line.front() == '[') {
      if (line.back() != ']') return fail(lineNo, "section without closing ']'");
      std::string_view path = Trim(line.substr(1, line.size() - 2));
      if (path.empty()) return fail(lineNo, "empty section name");
      // A section repeated later reuses the same key, so its values merge with the earlier ones.
      key = &result.tree[std::string(path)];
      continue;
    }
    if (!key) return fail(lineNo, "value outside a section");
    std::string name;
    std::string_view rest = line;
    std::string reason;
    // A quoted name may contain '=' and outer spaces; a bare name runs up to the first '='.
    if (rest.front() == '"') {
      if (!ReadQuoted(rest, name, reason)) return fail(lineNo, reason);
      rest = Trim(rest);
      if (rest.empty() || rest.front() != '=') return fail(lineNo, "'=' expected after the name");
    } else {
      std::size_t eq = rest.find('=');
      if (eq == std::string_view::npos) return fail(lineNo, "'=' expected after the name");
      name = std::string(Trim(rest.substr(0, eq)));
      rest = rest.substr(eq);
    }
    if (name.empty()) return fail(lineNo, "empty value name");
    // Skips the '=' that both branches leave at the front.
    rest = Trim(rest.substr(1));
    StoredValue value;
    if (!ParseValue(rest, value, reason)) return fail(lineNo, reason);
    // Assigning through insert_or_assign keeps the first spelling of the name.
    (*key)[name] = std::move(value);
  }
  return result;
}

std::string FormatSettingsFile(const SettingsTree& tree) {
  std::string out(kHeader);
  for (const auto& [path, values] : tree) {
    out += "\n[";
    out += path;
    out += "]\n";
    for (const auto& [name, value] : values) {
      AppendName(out, name);
      switch (value.type) {
        case SettingType::Dword:
          out += " = dword ";
          // Written unsigned, so a value read as "-1" is written back as 4294967295.
          out += std::to_string(value.dword);
          break;
        case SettingType::String:
          out += " = sz ";
          AppendQuoted(out, value.text);
          break;
        case SettingType::Binary:
          out += " = binary";
          // Empty bytes give just "binary", which reads back as an empty value.
          if (!value.bytes.empty()) out += ' ';
          for (std::uint8_t b : value.bytes) {
            out += kHex[b >> 4];
            out += kHex[b & 15];
          }
          break;
      }
      out += '\n';
    }
  }
  return out;
}

}  // namespace tw
