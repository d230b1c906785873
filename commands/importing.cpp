#include "commands/importing.h"

#include "exchange/filelanguage.h"
#include "commands/gamelanguages.h"
#include "exchange/placederror.h"
#include "textutil/placeholders.h"
#include "codepage/codepage.h"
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
  try {
    TFileChanges file = InfoOf(request.Format).Read(std::move(input), table,
                                                    {request.CodePage, request.Encoding, request.OnlyTranslated});
    TImportProblems& problems = file.Problems;
    std::vector<TChange>& changes = file.Changes;
    TFileLanguage& language = file.Language;
    import.Untranslated = file.Untranslated;
    import.Fuzzy = file.Fuzzy;
    import.NotDone = file.NotDone;
    if (language.Code.empty() && !request.FileName.empty())
      language = {LanguageInFileName(request.FileName, ListLanguages(request.InstallDir)), "so heißt die Datei"};
    RefuseOtherLanguage(language, request.Code, request.ConfirmedLanguage);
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
    throw e.InFile(request.InputName);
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
