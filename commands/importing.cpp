#include "commands/importing.h"

#include "exchange/filelanguage.h"
#include "commands/gamelanguages.h"
#include "exchange/placederror.h"
#include "textutil/placeholders.h"
#include "codepage/codepage.h"
#include "codepage/systemcodepage.h"
#include "install/installation.h"
#include "install/languagefiles.h"
#include "files/errors.h"
#include "files/fileio.h"
#include "text/reader.h"
#include "text/writer.h"

namespace vorlix::formats {

namespace {

// The reference language named, else ENG when the game has it; nothing when
// it cannot be read (it only helps).
std::unique_ptr<TTextTable> ReferenceFor(const TImportRequest& request, std::string& ref) {
  ref = request.SourceCode.empty() ? DefaultReferenceCode(request.InstallDir) : request.SourceCode;
  if (ref.empty() || UpperAscii(ref) == UpperAscii(request.Code)) return nullptr;
  try {
    return LoadForReading(request.InstallDir, ref);
  } catch (const EFileError&) {
    if (!request.SourceCode.empty()) throw;
    return nullptr;
  }
}

// The language the file records, else the one its name says.
TFileLanguage OrFileName(TFileLanguage language, const TImportRequest& request) {
  if (language.Code.empty() && !request.FileName.empty())
    language = {LanguageInFileName(request.FileName, ListLanguages(request.InstallDir)), "so heißt die Datei"};
  return language;
}

}  // namespace

void LoadForChanging(TImport& import, const std::string& installDir, const std::string& code) {
  const TLanguageFiles files = ResolveLanguageFiles(installDir, code);
  SettleLanguageForChanging(files);
  import.Loaded = StampLanguageFiles(files);
  import.Table = std::make_unique<TTextTable>();
  if (!IsSafeLanguageCode(files.Code)) ThrowFileError(TErrorKind::PathNotFound, files.Text);
  // The keys file is only read, so a read-only one is fine; the language
  // file is opened as a file to be replaced, and one marked read-only is
  // refused here already.
  TFileIdentity read;
  LoadKeys(*import.Table, ReadGameFile(SystemFilesForReading(), files.Keys), files.Keys, nullptr);
  LoadTexts(*import.Table, ReadGameFile(SystemFiles(), files.Text, &read), files.Text);
  RefuseIfNotStamped(import.Loaded, read);
}

TImport ReadImport(const TImportRequest& request, const std::function<std::string()>& readInput) {
  TImport import;
  // The game's files first: the guard before saving then also covers the time
  // the input takes to arrive (a pipe, a slow disk).
  LoadForChanging(import, request.InstallDir, request.Code);
  TTextTable& table = *import.Table;
  std::string refCode;
  const auto reference = ReferenceFor(request, refCode);
  std::string input = readInput();
  const TFormatInfo& format = InfoOf(request.Format);
  // A file that records its code page (every format but CSV, whose encoding is given) may be refused for it;
  // its bytes are kept for the language it records, the better reason when it is another's.
  const bool recordsCodePage = !format.TakesEncoding;
  try {
    TFileChanges file = format.Read(recordsCodePage ? input : std::move(input), table,
                                    {request.CodePage, request.Encoding, request.OnlyTranslated});
    TImportProblems& problems = file.Problems;
    std::vector<TChange>& changes = file.Changes;
    TFileLanguage& language = file.Language;
    import.Untranslated = file.Untranslated;
    import.Fuzzy = file.Fuzzy;
    import.NotDone = file.NotDone;
    RefuseOtherLanguage(OrFileName(std::move(language), request), request.Code, request.ConfirmedLanguage);
    // A file of another language records the starts of that language's texts.
    import.OtherLanguage =
        !request.ConfirmedLanguage.empty() && UpperAscii(request.ConfirmedLanguage) != UpperAscii(request.Code);
    if (request.IgnoreStart || import.OtherLanguage)
      for (auto& c : changes) c.Start.reset();
    FindChangeProblems(table, changes, problems, request.CodePage);
    problems.NameKeys(table, request.CodePage);
    problems.RaiseIfAny();
    import.Applied = ApplyChanges(table, changes, request.CodePage, reference.get(), request.Conflicts);
  } catch (const EImportProblems& e) {
    throw e.InFile(request.InputName);
  } catch (const EPlacedError& e) {
    if (e.Kind() != TFormatErrorKind::OtherCodePage) throw e.InFile(request.InputName);
    // A file of another language is refused for that first: read again in the code page it records, for its
    // language.
    if (const auto filePage = e.Facts().Value ? TCodePage::Find(static_cast<int>(*e.Facts().Value)) : std::nullopt) {
      TFileLanguage language;
      try {
        language = format.Read(std::move(input), table, {*filePage, request.Encoding, request.OnlyTranslated}).Language;
      } catch (const EPlacedError&) {
      }
      try {
        RefuseOtherLanguage(OrFileName(std::move(language), request), request.Code, request.ConfirmedLanguage);
      } catch (const EPlacedError& other) {
        throw other.InFile(request.InputName);
      }
    }
    // A language whose code page is not the run's (a Western one, or one named) is told to name its own.
    if (!request.OwnCodePage) throw e.InFile(request.InputName);
    TFormatErrorFacts f = e.Facts();
    f.Detail = NameToUtf8(request.Code);
    throw EPlacedError(std::move(f)).InFile(request.InputName);
  }
  std::vector<int> changed;
  const std::vector<int> slotOf = table.FileOrder();
  const bool compare = reference && reference->TextCount == table.TextCount;
  const std::vector<int> refSlotOf = compare ? reference->FileOrder() : std::vector<int>();
  for (const auto& r : import.Applied.Replaced) {
    changed.push_back(r.Index);
    const std::string& now = table.Texts[slotOf[r.Index]].Text;
    if (OnlyQuestionMarksFor(r.Old, now)) import.QuestionMarks.push_back(r.Index);
    if (compare) {
      const auto mine = PrintfPlaceholders(now);
      if (mine != PrintfPlaceholders(reference->Texts[refSlotOf[r.Index]].Text) && mine != PrintfPlaceholders(r.Old))
        import.PlaceholdersChanged.push_back(r.Index);
    }
  }
  import.Checks = CheckChanged(table, changed, reference.get(), refCode);
  return import;
}

bool OnlyQuestionMarksFor(std::string_view before, std::string_view now) {
  if (before.size() != now.size()) return false;
  bool any = false;
  for (std::size_t k = 0; k < now.size(); ++k) {
    if (now[k] == before[k]) continue;
    if (now[k] != '?' || static_cast<unsigned char>(before[k]) < 0x80) return false;
    any = true;
  }
  return any;
}

void SaveImport(const TImport& import) {
  // Compared once more just before the files are replaced, after the
  // temporaries are written.
  // Exactly the files read are replaced: a link swapped in since is never followed.
  SaveLanguage(*import.Table, import.Loaded.Files, SystemFiles(), [&import] { RefuseIfChanged(import.Loaded); },
               &import.Loaded.Text.Identity, &import.Loaded.Wide.Identity);
}

}  // namespace vorlix::formats
