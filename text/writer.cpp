#include "text/writer.h"

#include "install/installation.h"
#include "files/errors.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

namespace vorlix {

namespace {

void AppendInt32(std::string& out, std::size_t value) {
  const auto v = static_cast<std::uint32_t>(value);
  for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((v >> shift) & 0xFF);
}

}  // namespace

void WriteLanguageFile(TTextTable& table, bool wide, const TPut& put) {
  const std::vector<int> order = table.FileOrder();
  if (std::find(order.begin(), order.end(), -1) != order.end())
    throw std::logic_error("text table: file positions are not a permutation");
  RefuseUnaddressable(table);
  const std::size_t unit = wide ? 2 : 1;
  // The offset table first: each string's position follows from the lengths before it.
  std::string piece;
  std::size_t pos = 4 * order.size();
  for (const int s : order) {
    TText& t = table.Texts[s];
    t.Offset = static_cast<std::int32_t>(pos);
    AppendInt32(piece, pos);
    pos += (t.Text.size() + 1) * unit;
  }
  // Then the strings, handed on in pieces of about 1 MiB: large writes let the
  // system keep the file's data in large blocks, which is cheaper to write
  // and to free than many small ones.
  constexpr std::size_t PieceSize = 1 << 20;
  for (const int s : order) {
    const std::string& text = table.Texts[s].Text;
    const std::size_t at = piece.size();
    piece.resize(at + (text.size() + 1) * unit);  // zero-filled: the terminator is in place
    char* to = piece.data() + at;
    if (wide) {
      // Each byte becomes the 16-bit unit of the same value.
      for (const char c : text) {
        *to++ = c;
        *to++ = '\0';
      }
    } else {
      std::copy(text.begin(), text.end(), to);
    }
    if (piece.size() >= PieceSize) {
      put(piece);
      piece.clear();
    }
  }
  if (!piece.empty()) put(piece);
}

std::string BuildLanguageFile(TTextTable& table, bool wide) {
  std::string bytes;
  WriteLanguageFile(table, wide, [&](std::string_view piece) { bytes += piece; });
  return bytes;
}

void RefuseUnaddressable(const TTextTable& table) {
  const std::vector<int> order = table.FileOrder();
  // The wide file is the longer one: the table, then every text twice as long.
  std::int64_t end = 4 * static_cast<std::int64_t>(order.size());
  for (const int s : order) {
    if (s < 0) continue;  // WriteLanguageFile refuses such a table
    end += 2 * (static_cast<std::int64_t>(table.Texts[s].Text.size()) + 1);
    if (end > MaxLanguageFileSize + 1) {
      TErrorFacts f;
      f.Kind = TErrorKind::TooLarge;
      f.Entry = table.Texts[s].OrigIndex;
      throw EFileError(std::move(f));
    }
  }
}

namespace {

TJournalNotice& JournalNotice() {
  static TJournalNotice notice;
  return notice;
}

// Settles a save of these files a kill cut short, as every step that goes on
// to change them must: a journal left alone raises ForeignJournal, naming it.
void SettleOrRefuse(TFileSystem& fs, const std::string& textsPath, const std::string& widePath) {
  const TSettled settled = FinishInterruptedSave(fs, {textsPath, widePath});
  if (!settled.LeftAlone()) return;
  TErrorFacts f;
  f.Kind = TErrorKind::ForeignJournal;
  f.Path = settled.Journal;
  f.Code = static_cast<int>(settled.Doubt);
  throw EFileError(std::move(f));
}

}  // namespace

void SetJournalNotice(TJournalNotice notice) { JournalNotice() = std::move(notice); }

void SaveLanguageFiles(TTextTable& table, const std::string& textsPath, const std::string& widePath,
                       TFileSystem& fs, const TBeforeReplace& beforeReplace, const TFileIdentity* textWas,
                       const TFileIdentity* wideWas) {
  // A save cut short by a kill is settled before anything else looks at the
  // files; a journal that cannot be applied is never written over.
  SettleOrRefuse(fs, textsPath, widePath);
  RefuseUnaddressable(table);
  RemoveStaleTemporaries(fs, FolderOf(textsPath));

  // Each file is written into its temporary as it is made, never held whole.
  TFileTransaction save(fs);
  save.Stage(textsPath, [&](const TPut& put) { WriteLanguageFile(table, false, put); }, textWas);
  save.Stage(widePath, [&](const TPut& put) { WriteLanguageFile(table, true, put); }, wideWas);
  if (beforeReplace) save.BeforeReplace(beforeReplace);
  save.Commit();
}

void SaveLanguage(TTextTable& table, const TLanguageFiles& files, TFileSystem& fs, const TBeforeReplace& beforeReplace,
                  const TFileIdentity* textWas, const TFileIdentity* wideWas) {
  if (!IsSafeLanguageCode(files.Code)) ThrowFileError(TErrorKind::PathNotFound, files.Text);
  SaveLanguageFiles(table, files.Text, files.Wide, fs, beforeReplace, textWas, wideWas);
}

TSettled FinishInterruptedLanguageSave(const TLanguageFiles& files, TFileSystem& fs) {
  if (!IsSafeLanguageCode(files.Code)) return {};
  const TSettled settled = FinishInterruptedSave(fs, {files.Text, files.Wide});
  if (settled.LeftAlone() && JournalNotice()) JournalNotice()(settled.Journal, settled.Doubt);
  return settled;
}

void SettleLanguageForChanging(const TLanguageFiles& files, TFileSystem& fs) {
  if (IsSafeLanguageCode(files.Code)) SettleOrRefuse(fs, files.Text, files.Wide);
}

}  // namespace vorlix
