#pragma once
// A game named by its folder and a language by its code, as the tests name
// them: resolved here into the language's files, then loaded, saved or
// stamped as the program does with the files it resolved once.

#include "files/fileio.h"
#include "text/filestamp.h"
#include "text/reader.h"
#include "text/writer.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace vorlix::test {

// A save a kill cut short is settled through `settling` (a layer that may
// write), then the files are read through `fs`.
void LoadLanguage(TTextTable& table, const std::string& installDir, const std::string& code, const TAddKey& addKey,
                  TFileSystem& fs = SystemFiles(), TFileSystem& settling = SystemFiles());

void SaveLanguage(TTextTable& table, const std::string& installDir, const std::string& code,
                  TFileSystem& fs = SystemFiles(), const TBeforeReplace& beforeReplace = {});

TLanguageStamp StampLanguage(const std::string& installDir, const std::string& code);

// The zero-terminated string at `offset` of a file's bytes, without its
// zero, through the reader's checked view; raises as the reader does.
std::string ReadZString(std::string_view bytes, std::int64_t offset, const std::string& path, int entry);

}  // namespace vorlix::test
