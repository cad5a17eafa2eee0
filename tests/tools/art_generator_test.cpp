// The image module's pictures: the generator reproduces the committed files
// byte for byte, every file the game asks for exists with the size its
// drawable expects, no sprite holds a colour a reader could take for the
// transparent magenta, and the overlay masks line up with the bodies.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace tw {
namespace {

namespace fs = std::filesystem;

struct Rgb {
  int r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
  friend std::ostream& operator<<(std::ostream& out, const Rgb& c) {
    return out << '(' << c.r << ',' << c.g << ',' << c.b << ')';
  }
};
constexpr Rgb kMagenta{255, 0, 255}, kBlack{0, 0, 0}, kWhite{255, 255, 255};

struct Picture {
  int width = 0, height = 0;
  bool palette = false;  // a palette PNG, whose pixels are not decoded here
  std::vector<Rgb> pixels;
  Rgb at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::uint32_t BigEndian(const std::string& s, std::size_t at) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(s[at])) << 24 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 1])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 2])) << 8 |
         static_cast<unsigned char>(s[at + 3]);
}

std::uint32_t LittleEndian(const std::string& s, std::size_t at, int bytes) {
  std::uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(s[at + i]);
  return v;
}

// Decodes an 8-bit RGB PNG (the only kind the sprites are) with its five
// row filters; a palette PNG gives its size only.
Picture DecodePng(const std::string& file) {
  Picture p;
  if (file.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) throw std::runtime_error("not a PNG");
  std::string data;
  for (std::size_t at = 8; at + 12 <= file.size();) {
    const std::uint32_t length = BigEndian(file, at);
    const std::string type = file.substr(at + 4, 4);
    if (type == "IHDR") {
      p.width = static_cast<int>(BigEndian(file, at + 8));
      p.height = static_cast<int>(BigEndian(file, at + 12));
      if (file[at + 16] != 8) throw std::runtime_error("not 8 bits per channel");
      p.palette = file[at + 17] == 3;
      if (!p.palette && file[at + 17] != 2) throw std::runtime_error("neither RGB nor palette");
    }
    if (type == "IDAT") data += file.substr(at + 8, length);
    at += 12 + length;
  }
  if (p.palette) return p;
  const std::size_t stride = static_cast<std::size_t>(p.width) * 3;
  std::string raw((stride + 1) * p.height, '\0');
  uLongf size = static_cast<uLongf>(raw.size());
  if (uncompress(reinterpret_cast<Bytef*>(raw.data()), &size, reinterpret_cast<const Bytef*>(data.data()),
                 static_cast<uLong>(data.size())) != Z_OK || size != raw.size())
    throw std::runtime_error("bad image data");
  std::vector<int> previous(stride, 0), row(stride);
  for (int y = 0; y < p.height; ++y) {
    const int filter = static_cast<unsigned char>(raw[y * (stride + 1)]);
    for (std::size_t i = 0; i < stride; ++i) {
      const int a = i >= 3 ? row[i - 3] : 0, b = previous[i], c = i >= 3 ? previous[i - 3] : 0;
      const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
      const int predicted = filter == 1   ? a
                            : filter == 2 ? b
                            : filter == 3 ? (a + b) / 2
                            : filter == 4 ? (pa <= pb && pa <= pc ? a : pb <= pc ? b : c)
                                          : 0;
      row[i] = (static_cast<unsigned char>(raw[y * (stride + 1) + 1 + i]) + predicted) & 0xFF;
    }
    for (int x = 0; x < p.width; ++x) p.pixels.push_back({row[3 * x], row[3 * x + 1], row[3 * x + 2]});
    previous = row;
  }
  return p;
}

// Decodes a 24-bit uncompressed BMP, bottom row first.
Picture DecodeBmp(const std::string& file) {
  if (file.compare(0, 2, "BM") != 0 || LittleEndian(file, 28, 2) != 24 || LittleEndian(file, 30, 4) != 0)
    throw std::runtime_error("not a 24-bit uncompressed BMP");
  Picture p;
  p.width = static_cast<int>(LittleEndian(file, 18, 4));
  p.height = static_cast<int>(LittleEndian(file, 22, 4));
  const std::size_t offset = LittleEndian(file, 10, 4), stride = (p.width * 3 + 3) / 4 * 4;
  p.pixels.resize(static_cast<std::size_t>(p.width) * p.height);
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      const std::size_t at = offset + (p.height - 1 - y) * stride + x * 3;
      p.pixels[static_cast<std::size_t>(y) * p.width + x] = {static_cast<unsigned char>(file.at(at + 2)),
                                                             static_cast<unsigned char>(file.at(at + 1)),
                                                             static_cast<unsigned char>(file.at(at))};
    }
  return p;
}

// Within this distance of magenta in every channel, a colour could be taken
// for the transparent one (a tolerant colour key, a reduced colour depth).
bool NearMagenta(Rgb c) { return c != kMagenta && 255 - c.r < 64 && c.g < 64 && 255 - c.b < 64; }

struct Size {
  const char* name;
  int cell, energyLevels, bullet, explosion, pickup;
};
constexpr std::array<Size, 3> kSizes{{{"lo", 16, 8, 2, 7, 4}, {"med", 33, 19, 3, 13, 9}, {"hi", 55, 31, 5, 22, 15}}};
constexpr const char* kShades[] = {"dark", "base", "light", "lightest"};

// Every file the game asks for, with the width and height its user expects;
// a width of -1 stands for "2 or 4 cells" (one or two animation frames).
std::map<std::string, std::pair<int, int>> ExpectedFiles() {
  std::map<std::string, std::pair<int, int>> files;
  for (const Size& s : kSizes) {
    const std::string suffix = std::string("_") + s.name;
    for (const char* part : {"body", "gun", "radar"})
      for (const char letter : {'a', 'b', 'c', 'd'})
        files[part + std::string(1, letter) + suffix + ".png"] = {-1, 18 * s.cell};
    for (const char* group : {"team", "robot"})
      for (const std::string shade : kShades)
        if (shade != "lightest" || s.cell != 16) files[group + shade + suffix + ".png"] = {s.cell, s.cell};
    files["energybnd" + suffix + ".bmp"] = {2 * s.energyLevels, s.energyLevels};
    files["bullet" + suffix + ".png"] = {2 * s.bullet, s.bullet};
    files["explode" + suffix + ".png"] = {4 * s.explosion, s.explosion};
    files["mine" + suffix + ".png"] = {2 * s.pickup, s.pickup};
    files["cookie" + suffix + ".png"] = {8 * s.pickup, s.pickup};
  }
  for (const std::string name : {"mask", "dark", "base", "light", "lightest"}) files["overview" + name + ".bmp"] = {5, 5};
  files["palette.png"] = {16, 15};
  return files;
}

const fs::path kCommitted = fs::path(TARNWICK_SOURCE_DIR) / "resources" / "tximgs32.dll";

// The pictures in a folder (the module also holds the sounds, which another
// generator makes).
std::set<std::string> FileNames(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string extension = entry.path().extension().string();
    if (extension == ".png" || extension == ".bmp") names.insert(entry.path().filename().string());
  }
  return names;
}

// The pictures are checked as committed; that the generator still writes
// exactly these bytes is the one test that runs it (a run costs seconds in
// the sanitizer build).
class CommittedArt : public ::testing::Test {
 protected:
  static Picture Load(const std::string& name) {
    const std::string bytes = ReadFile(kCommitted / name);
    return name.ends_with(".bmp") ? DecodeBmp(bytes) : DecodePng(bytes);
  }
};

TEST(ArtGenerator, ReproducesTheCommittedFilesByteForByte) {
  const fs::path out = fs::temp_directory_path() / ("tarnwick-art-" + std::to_string(::getpid()));
  fs::remove_all(out);
  const std::string command = std::string("'") + TARNWICK_ART_GENERATOR + "' '" + (out / "art").string() +
                              "' --contact-sheet '" + (out / "contact-sheet.png").string() + "' --icons '" +
                              (out / "icons").string() + "'";
  const int raw = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << command;
  EXPECT_EQ(FileNames(out / "art"), FileNames(kCommitted));
  for (const std::string& name : FileNames(out / "art"))
    EXPECT_TRUE(ReadFile(out / "art" / name) == ReadFile(kCommitted / name))
        << name << " differs from the committed file; regenerate the art and commit it";
  EXPECT_TRUE(ReadFile(out / "contact-sheet.png") ==
              ReadFile(fs::path(TARNWICK_SOURCE_DIR) / "tools" / "art-generator" / "contact-sheet.png"))
      << "the contact sheet differs from the committed one";
  // The desktop icons, one per size of the icon theme.
  const fs::path icons = fs::path(TARNWICK_SOURCE_DIR) / "desktop" / "icons" / "hicolor";
  std::set<std::string> written, committed;
  for (const auto& entry : fs::recursive_directory_iterator(out / "icons"))
    if (entry.is_regular_file()) written.insert(fs::relative(entry.path(), out / "icons").string());
  for (const auto& entry : fs::recursive_directory_iterator(icons))
    if (entry.is_regular_file()) committed.insert(fs::relative(entry.path(), icons).string());
  EXPECT_EQ(written, committed);
  for (const std::string& icon : written)
    EXPECT_TRUE(ReadFile(out / "icons" / icon) == ReadFile(icons / icon)) << icon << " differs from the committed icon";
  fs::remove_all(out);
}

TEST_F(CommittedArt, WritesEveryFileAtTheSizeItsDrawableExpects) {
  const auto expected = ExpectedFiles();
  std::set<std::string> names;
  for (const auto& [name, size] : expected) names.insert(name);
  EXPECT_EQ(FileNames(kCommitted), names);
  for (const auto& [name, size] : expected) {
    SCOPED_TRACE(name);
    const Picture p = Load(name);
    EXPECT_EQ(p.palette, name == "palette.png");
    EXPECT_EQ(p.height, size.second);
    if (size.first >= 0) {
      EXPECT_EQ(p.width, size.first);
    } else {
      const int cell = size.second / 18;
      EXPECT_TRUE(p.width == 2 * cell || p.width == 4 * cell) << p.width;
    }
  }
}

TEST_F(CommittedArt, HoldsNoColourNearTheTransparentMagenta) {
  for (const auto& [name, size] : ExpectedFiles()) {
    const Picture p = Load(name);
    int near = 0, magenta = 0;
    for (const Rgb c : p.pixels) near += NearMagenta(c), magenta += c == kMagenta;
    EXPECT_EQ(near, 0) << name;
    // The energy bars are copied without a transparent colour.
    if (name.starts_with("energybnd")) {
      EXPECT_EQ(magenta, 0) << name;
    }
  }
}

// The colour layer lies under the body: each robot mask pixel must be a hole
// in every body frame, and the body must close around the holes so that no
// ring of arena shows between the dome and the hull. Team shades only ever
// cover robot shades, so a robot without a team has no holes.
TEST_F(CommittedArt, OverlayMasksLineUpWithTheBodies) {
  for (const Size& s : kSizes) {
    SCOPED_TRACE(s.name);
    const std::string suffix = std::string("_") + s.name + ".png";
    std::vector<int> robot(s.cell * s.cell, 0), team(s.cell * s.cell, 0);
    for (const std::string shade : kShades) {
      if (shade == "lightest" && s.cell == 16) continue;
      for (const bool isTeam : {false, true}) {
        const Picture mask = Load((isTeam ? "team" : "robot") + shade + suffix);
        for (std::size_t i = 0; i < mask.pixels.size(); ++i) {
          ASSERT_TRUE(mask.pixels[i] == kBlack || mask.pixels[i] == kMagenta) << shade;
          if (mask.pixels[i] == kBlack) ++(isTeam ? team : robot)[i];
        }
      }
    }
    int marked = 0;
    for (int i = 0; i < s.cell * s.cell; ++i) {
      EXPECT_LE(robot[i], 1) << "two robot shades on pixel " << i;
      EXPECT_LE(team[i], robot[i]) << "a team shade outside the robot shades on pixel " << i;
      marked += robot[i];
    }
    EXPECT_GT(marked, s.cell * s.cell / 20);

    for (const char letter : {'a', 'b', 'c', 'd'}) {
      const Picture body = Load("body" + std::string(1, letter) + suffix);
      for (int cy = 0; cy < body.height; cy += s.cell) {
        for (int cx = 0; cx < body.width; cx += s.cell) {
          for (int y = 0; y < s.cell; ++y) {
            for (int x = 0; x < s.cell; ++x) {
              if (!robot[y * s.cell + x]) continue;
              ASSERT_EQ(body.at(cx + x, cy + y), kMagenta) << letter << " frame at " << cx << "," << cy;
              for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                const int nx = x + dx, ny = y + dy;
                if (robot[ny * s.cell + nx]) continue;
                ASSERT_NE(body.at(cx + nx, cy + ny), kMagenta)
                    << letter << ": gap beside the dome at " << cx + nx << "," << cy + ny;
              }
            }
          }
        }
      }
    }
  }
}

// The overview marker is drawn with AND through the mask and OR of the shades:
// the shades must be white exactly on the mask's black pixels, each pixel in
// one shade only, or the marker's colours would mix.
TEST_F(CommittedArt, OverviewShadesSplitTheMarker) {
  const Picture mask = Load("overviewmask.bmp");
  std::vector<int> shades(25, 0);
  for (const std::string shade : kShades) {
    const Picture p = Load("overview" + shade + ".bmp");
    int count = 0;
    for (int i = 0; i < 25; ++i) {
      ASSERT_TRUE(p.pixels[i] == kBlack || p.pixels[i] == kWhite) << shade;
      if (p.pixels[i] == kWhite) ++shades[i], ++count;
    }
    EXPECT_GT(count, 0) << shade;
  }
  for (int i = 0; i < 25; ++i) {
    ASSERT_TRUE(mask.pixels[i] == kBlack || mask.pixels[i] == kWhite);
    EXPECT_EQ(shades[i], mask.pixels[i] == kBlack ? 1 : 0) << "pixel " << i;
  }
}

TEST(ArtGeneratorCommandLine, RefusesBadUsageAndAFolderItCannotCreate) {
  const fs::path file = fs::temp_directory_path() / ("tarnwick-art-file-" + std::to_string(::getpid()));
  std::ofstream(file) << "not a folder";
  const struct {
    std::string args;
    int status;
  } cases[] = {
      {"", 2},
      {"a b", 2},
      {"out --contact-sheet", 2},
      {"--unknown out", 2},
      {"'" + (file / "art").string() + "'", 1},  // a folder inside a plain file
  };
  for (const auto& c : cases) {
    const std::string command = std::string("'") + TARNWICK_ART_GENERATOR + "' " + c.args + " 2>/dev/null";
    const int raw = std::system(command.c_str());
    EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, c.status) << c.args;
  }
  fs::remove(file);
}

}  // namespace
}  // namespace tw
