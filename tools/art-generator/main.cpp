// art-generator: draws every picture of the image module.
//
//   art-generator OUTDIR [--contact-sheet FILE] [--icons THEMEDIR]
//
// Writes each file of the catalogue into OUTDIR (created if missing) and,
// when asked, the contact sheet and the desktop icons (THEMEDIR/NxN/apps/). The same program writes the same bytes on
// every machine, so the committed art can be checked against it. Exit status
// 0 success, 1 a file could not be written, 2 usage error.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "app_icon.h"
#include "art_catalogue.h"
#include "contact_sheet.h"
#include "image_files.h"

namespace {

bool WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (out) return true;
  std::fprintf(stderr, "%s:0: error: could not write the file\n", path.string().c_str());
  return false;
}

bool MakeFolder(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (!error) return true;
  std::fprintf(stderr, "%s:0: error: could not create the folder: %s\n", folder.string().c_str(),
               error.message().c_str());
  return false;
}

int Usage() {
  std::fputs("usage: art-generator OUTDIR [--contact-sheet FILE] [--icons THEMEDIR]\n", stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path outDir, contactSheet, iconTheme;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--contact-sheet" && i + 1 < argc) {
      contactSheet = argv[++i];
    } else if (arg == "--icons" && i + 1 < argc) {
      iconTheme = argv[++i];
    } else if (!arg.empty() && arg[0] != '-' && outDir.empty()) {
      outDir = arg;
    } else {
      return Usage();
    }
  }
  if (outDir.empty()) return Usage();

  if (!MakeFolder(outDir)) return 1;
  const std::vector<art::ArtFile> files = art::Catalogue();
  bool ok = true;
  for (const art::ArtFile& file : files) ok = WriteFile(outDir / file.name, file.bytes) && ok;
  if (!contactSheet.empty()) ok = WriteFile(contactSheet, art::EncodePng(art::ContactSheet(files))) && ok;
  if (!iconTheme.empty()) {
    for (const art::IconFile& icon : art::AppIcons()) {
      const std::filesystem::path path = iconTheme / icon.path;
      ok = MakeFolder(path.parent_path()) && WriteFile(path, icon.bytes) && ok;
    }
  }
  return ok ? 0 : 1;
}
