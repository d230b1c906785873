#pragma once
// Which code page a run shows and takes the game's texts in: the system's
// ANSI code page unless the user names another (--codepage N).

#include "codepage/codepage.h"

#include <optional>
#include <string>
#include <string_view>

namespace vorlix {

// The ANSI code page Wine gives a program for a locale name such as
// "pl_PL.UTF-8" (1250): told by its language alone, 1252 for every
// language without a code page of its own, for "C" and for "".
int CodePageOfLocale(std::string_view locale);

// On Windows GetACP(), where a double-byte (932, 936, 949, 950) or UTF-8
// code page falls back to Windows-1252; elsewhere the code page of the
// first of LC_ALL, LC_CTYPE and LANG that is set, as under Wine.
TCodePage SystemCodePage();

// The code page a user named: "1250", also "windows-1250" or "cp1250".
std::optional<TCodePage> ParseCodePage(std::string_view text);

// The code pages the program takes, as its messages name them.
inline constexpr char CodePagesOffered[] = "874, 1250 bis 1258";

// The German message for a code page ParseCodePage does not know.
std::string UnknownCodePageText(std::string_view text);

// `given` when set (the --codepage of the run), else the system's.
TCodePage ChosenCodePage(const std::optional<TCodePage>& given);

// The code page of names: paths, folder and file names and the registry's
// strings, as the program keeps them. The system's ANSI code page, in which
// Windows' A-functions take and give them (and Wine gives them for a
// locale), whatever code page the game's texts are shown in.
TCodePage NameCodePage();
// A name to UTF-8, for messages and for this file system.
std::string NameToUtf8(std::string_view name);
// A name given in UTF-8 (an argument, a file system's entry) as the program
// keeps it; nothing when the name code page cannot hold it.
std::optional<std::string> Utf8ToName(std::string_view utf8, TEncodeFailure* failure = nullptr);

}  // namespace vorlix
