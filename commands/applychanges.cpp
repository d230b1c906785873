/*
 * Puts a file's changes into a table in one pass, after a check of the whole list that raises
 * before a text is touched. A change's Index is a file position, which FileOrder turns into a slot
 * of Texts. A recorded start then decides between keeping, replacing and a conflict.
 */
#include "commands/applychanges.h"

#include "textutil/linebreaks.h"
#include "exchange/startrecord.h"

namespace vorlix::formats {

TApplied ApplyChanges(TTextTable& table, const std::vector<TChange>& changes, const TCodePage& codePage,
                      const TTextTable* reference, TConflictRule rule) {
  {
    TImportProblems problems;
    FindChangeProblems(table, changes, problems, codePage);
    problems.NameKeys(table, codePage);
    problems.RaiseIfAny();
  }
  const std::vector<int> slotOf = table.FileOrder();
  // A reference language of another keys file has no same entries to go by.
  const bool useReference = reference && reference->TextCount == table.TextCount;
  const std::vector<int> refSlotOf = useReference ? reference->FileOrder() : std::vector<int>();
  const bool languageCrLf = BreaksWithCrLf(table);
  TApplied applied;
  for (const auto& c : changes) {
    auto& text = table.Texts[slotOf[c.Index]].Text;
    if (c.Start) {
      ++applied.Recorded;
      // Left as exported: whatever the game holds now stays.
      if (MatchesStart(c.Text, *c.Start)) {
        if (StartRecord(text) != *c.Start) ++applied.Kept;
        continue;
      }
    } else {
      ++applied.WithoutStart;
    }
    const std::string_view ref = useReference ? std::string_view(reference->Texts[refSlotOf[c.Index]].Text) : "";
    bool restored = false;
    const std::string wanted = RestoreBreaks(c.Text, text, ref, restored, languageCrLf);
    if (restored) ++applied.BreaksRestored;
    // An entry that game and file changed to the same text ends here and is no conflict.
    if (std::string_view(text) == wanted) continue;
    if (c.Start && StartRecord(text) != *c.Start) {
      applied.Conflicts.push_back({c.Line, c.Index, *c.Start, text, wanted});
      // Refuse and Ours both leave the text alone here; the conflict is listed under Theirs too.
      if (rule != TConflictRule::Theirs) continue;
    }
    // The old text may be moved out only now, after the conflict above has copied it.
    applied.Replaced.push_back({c.Index, std::move(text)});
    text = wanted;
    ++applied.Changed;
  }
  return applied;
}

}  // namespace vorlix::formats
