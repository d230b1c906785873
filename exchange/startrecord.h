#pragma once
// The text each entry had when it was exported, recorded in the file beside
// the text, so that an import can tell what the translator changed from what
// the game has changed since. The record is a short fingerprint of the
// text's bytes in the game: compact, and made of letters only, so that no
// spreadsheet takes it for a number or a date.

#include <string>
#include <string_view>

namespace vorlix::formats {

// The name of the record's column in CSV files and workbooks.
inline constexpr std::string_view StartColumn = "start";
// The record in a PO message: an extracted comment "vorlix-start: RECORD".
inline constexpr std::string_view StartCommentPrefix = "vorlix-start: ";

// The record of a game text (its bytes as the game holds them).
std::string StartRecord(std::string_view text);

// True when `field` has the form of a record (a file may hold anything there).
bool IsStartRecord(std::string_view field);

// What is wrong with a field that should hold a record, for the problem list.
std::string BadStartText(std::string_view field);

// True when `text` (a text as an exchange file gives it, in the game's code
// page) is the text `record` was taken of: as it stands, or with its bare
// line breaks given their CR back, as the export wrote it for spreadsheets
// and translation editors.
bool MatchesStart(std::string_view text, std::string_view record);

// The record among a PO message's extracted comments (one per line), or "".
std::string StartInComments(std::string_view comments);

}  // namespace vorlix::formats
