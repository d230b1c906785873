/*
 * Collects fonts from a folder tree, a single file or bytes in memory, looking into archives and
 * archives within them. Walk chooses files by name and link target, ReadFile loads them, and
 * TSearch decides by content whether bytes are a font or an archive, whose members go round the
 * same way. One TSearch serves a whole call and carries the running totals that bound the work.
 * Fonts go to the set's Fonts; what is refused goes with its reason to Skipped, and the search
 * carries on.
 */
#include "fonts/finding.h"

#include "codepage/codepage.h"
#include "fonts/viv.h"
#include "files/errors.h"
#include "files/fileio.h"
#include "install/paths.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace vorlix::fonts {

namespace {

#ifdef _WIN32
constexpr char Separator = '\\';
#else
constexpr char Separator = '/';
#endif

bool EndsWith(const std::string& name, const char* ending) {
  // Just the name is lowered, so the ending has to be passed in lower case.
  const std::string lower = LowerAscii(name);
  const std::string e = ending;
  return lower.size() >= e.size() && lower.compare(lower.size() - e.size(), e.size(), e) == 0;
}

bool IsFontName(const std::string& name) { return EndsWith(name, ".ffn"); }
bool IsArchiveName(const std::string& name) { return EndsWith(name, ".viv"); }

// What one search has read so far, against its bounds.
class TSearch {
public:
  // Keeps a reference, so the set must outlive the search. The totals start at 0 with each search.
  TSearch(TFontSet& set, bool keepImages) : set_(set), keepImages_(keepImages) {}

  void Skip(const std::string& place, const std::string& why) { set_.Skipped.push_back({place, why}); }

  void Bytes(std::string_view bytes, const std::string& place, int depth) {
    // Content decides here, not the name: an archive called x.ffn is still opened as an archive.
    if (LooksLikeArchive(bytes)) return Archive(bytes, place, depth);
    if (!LooksLikeFont(bytes)) return Skip(place, "weder FFN-Schrift noch BIGF-Archiv");
    // Counts what the set holds, so fonts already in a set given to AddFontsOfBytes count as well.
    if (static_cast<int>(set_.Fonts.size()) >= MostFonts)
      return Skip(place, "mehr als " + std::to_string(MostFonts) + " Schriften: nicht mehr gelesen");
    try {
      TFont font = ReadFont(bytes, keepImages_);
      // Added after reading, as the number is not known before; the font that crosses the bound is
      // read but not listed.
      glyphs_ += static_cast<long long>(font.Glyphs.size() + font.Kerning.size());
      if (glyphs_ > MostGlyphs) return Skip(place, "zu viele Zeichen in allen Schriften zusammen: nicht mehr gelesen");
      if (font.Atlas) {
        // Kept images count too; past the bound a font is listed without its picture.
        images_ += static_cast<long long>(font.Atlas->PixelBytes.size() + font.Atlas->PaletteBytes.size());
        // The total is not lowered again, so once it is past the bound, later fonts lose their
        // pictures too. They can still be measured, but DrawText reports their atlas as
        // incomplete.
        if (images_ > MostImageBytes) font.Atlas->PixelBytes.clear(), font.Atlas->PaletteBytes.clear();
      }
      set_.Fonts.push_back({place, std::move(font)});
    } catch (const EFontError& e) {
      Skip(place, e.what());
    }
  }

private:
  void Archive(std::string_view bytes, const std::string& place, int depth) {
    // The outermost archive has depth 0 and each one inside it one more, which ends the recursion
    // between Bytes and Archive.
    if (depth >= DeepestArchive) return Skip(place, FontFaultText(TFontFault::TooDeep, 0));
    std::vector<TMember> members;
    try {
      members = ReadArchive(bytes);
    } catch (const EFontError& e) {
      return Skip(place, e.what());
    }
    // Every member listed counts, read or not: archives whose members name
    // each other again end here however they nest.
    members_ += static_cast<long long>(members.size());
    if (members_ > MostArchiveMembers)
      return Skip(place, "zu viele Archivteile in allen Archiven zusammen: nicht mehr gelesen");
    for (const auto& m : members) {
      // A view into the outer archive, not a copy, so those bytes must stay alive until the
      // members have been read.
      const std::string_view member = bytes.substr(static_cast<std::size_t>(m.Offset), static_cast<std::size_t>(m.Size));
      // Gives places such as "ui.viv:inner.viv:a.ffn". A member with a font's name but other
      // content is also passed on below, so that Bytes records it as skipped.
      const std::string at = place + ":" + m.Name;
      // Only fonts and archives are of interest; images and the rest are passed by.
      if (LooksLikeArchive(member) || LooksLikeFont(member) || IsFontName(m.Name)) Bytes(member, at, depth + 1);
    }
  }

  TFontSet& set_;
  bool keepImages_;
  long long glyphs_ = 0;
  long long images_ = 0;
  long long members_ = 0;
};

std::filesystem::path Canonical(const std::string& path) {
  std::error_code ec;
  auto p = std::filesystem::weakly_canonical(std::filesystem::path(path), ec);
  // An error gives an empty path, which Inside refuses, so a link that cannot be resolved is not
  // read.
  return ec ? std::filesystem::path() : p;
}

// Whether `inner` lies inside `root` (both canonical).
bool Inside(const std::filesystem::path& inner, const std::filesystem::path& root) {
  if (inner.empty() || root.empty()) return false;
  // Compares whole path parts: from /game, /game/ui/a.ffn is ui/a.ffn and inside, while
  // /game2/a.ffn is ../game2/a.ffn and outside.
  const auto rel = inner.lexically_relative(root);
  return !rel.empty() && *rel.begin() != ".." && !rel.is_absolute();
}

// Reads a file that `seen` described, refusing one that is another file by
// the time it is opened (a link swapped in after the look).
void ReadFile(TFileSystem& fs, const std::string& path, const TFileIdentity& seen, const std::string& place,
              TSearch& search) {
  try {
    TFileIdentity opened;
    const std::string bytes = ReadWholeFile(fs, path, LargestArchive, &opened);
    if (seen.Known && opened.Known && !SameFile(seen, opened))
      return search.Skip(place, "die Datei wurde beim Lesen gegen eine andere getauscht: übergangen");
    search.Bytes(bytes, place, 0);
  } catch (const EFileError& e) {
    search.Skip(place, ErrorText(e.Facts()));
  }
}

void Walk(TFileSystem& fs, const std::string& folder, const std::string& shown, const std::filesystem::path& root,
          int depth, TSearch& search) {
  std::vector<std::string> names = fs.List(folder);
  // In a Windows listing's order: case-blind by name.
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    const std::string ua = UpperAscii(a), ub = UpperAscii(b);
    // Names that differ just in case fall back to byte order, so the result does not depend on the
    // order List gives.
    return ua != ub ? ua < ub : a < b;
  });
  for (const auto& name : names) {
    const std::string path = folder + Separator + name;
    const std::string place = shown.empty() ? name : shown + "/" + name;
    const TFileIdentity id = fs.Inspect(path);
    const bool wanted = IsFontName(name) || IsArchiveName(name);
    // Links are handled before folders, so Walk does not descend through one and a link to a
    // parent folder cannot make it go in circles.
    if (id.Link) {
      if (!wanted) continue;
      // A link is read only when the file it finally names is in the game's folder.
      const auto target = Canonical(fs.LinkTarget(path));
      if (!Inside(target, root)) {
        search.Skip(place, "Verknüpfung aus dem durchsuchten Ordner hinaus: nicht gelesen");
        continue;
      }
      // Looks at the target itself, because id describes the link; ReadFile compares this identity
      // with the file it opens.
      const TFileIdentity targetId = fs.Inspect(target.string());
      if (!targetId.Regular) {
        search.Skip(place, "Verknüpfung auf keine gewöhnliche Datei: nicht gelesen");
        continue;
      }
      ReadFile(fs, target.string(), targetId, place, search);
    } else if (id.Folder) {
      // Folders below the deepest level are passed by without an entry in Skipped.
      if (depth < DeepestFolder) Walk(fs, path, place, root, depth + 1, search);
    } else if (wanted) {
      // Refused before opening, since reading from a pipe could wait without end.
      if (!id.Regular) search.Skip(place, "keine gewöhnliche Datei (ein Gerät oder eine Pipe): nicht gelesen");
      else ReadFile(fs, path, id, place, search);
    }
  }
}

std::string NativeFolder(const std::string& folder) {
  // Walk adds its own separator, so trailing ones come off. One character is left in any case, so
  // "/" stays the root.
  std::string native = ToNativePath(folder);
  while (native.size() > 1 && (native.back() == '/' || native.back() == '\\')) native.pop_back();
  return native;
}

}  // namespace

TFontSet FindFonts(const std::string& folder, bool keepImages) {
  TFontSet set;
  TSearch search(set, keepImages);
  TFileSystem& fs = SystemFilesForReading();
  const std::string native = NativeFolder(folder);
  // The root is made canonical like the link targets, otherwise Inside would compare paths of
  // different forms.
  Walk(fs, native, "", Canonical(native), 0, search);
  return set;
}

TFontSet FontsAt(const std::string& path, bool keepImages) {
  TFileSystem& fs = SystemFilesForReading();
  const std::string native = NativeFolder(path);
  const TFileIdentity id = fs.Inspect(native);
  // A link to a folder is followed here because the user named it; inside the tree Walk does not
  // follow one.
  if (id.Folder || (id.Link && std::filesystem::is_directory(std::filesystem::path(native)))) return FindFonts(path, keepImages);
  TFontSet set;
  TSearch search(set, keepImages);
  // A file the user named is read where it is, a link as the user's own choice.
  ReadFile(fs, native, TFileIdentity(), std::filesystem::path(native).filename().string(), search);
  return set;
}

// Adds to what the set already holds, under the place the caller gives.
void AddFontsOfBytes(std::string_view bytes, const std::string& place, TFontSet& set, bool keepImages) {
  TSearch search(set, keepImages);
  search.Bytes(bytes, place, 0);
}

const TFoundFont* FindFontNamed(const TFontSet& set, const std::string& name) {
  const TFoundFont* found = nullptr;
  int matches = 0;
  for (const auto& f : set.Fonts) {
    // A full match wins at once, even after several partial ones.
    if (f.Place == name) return &f;
    const auto& p = f.Place;
    // Otherwise the name must be the end of a place, right after "/" or ":". "a.ffn" fits
    // "ui/a.ffn" but not "ui/ba.ffn".
    if (p.size() > name.size() && p.compare(p.size() - name.size(), name.size(), name) == 0 &&
        (p[p.size() - name.size() - 1] == '/' || p[p.size() - name.size() - 1] == ':')) {
      found = &f;
      ++matches;
    }
  }
  // Two partial matches, such as "ui/a.ffn" and "x.viv:a.ffn" for "a.ffn", give null instead of a
  // guess. A pointer returned is into the set and holds until its Fonts change.
  return matches == 1 ? found : nullptr;
}

}  // namespace vorlix::fonts
