#pragma once
// The editor's command line: at most a game folder, as Windows hands over a
// folder dropped on the program's icon, or the same after --install-dir.

#include "codepage/codepage.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <string>

namespace vorlix {

struct TArguments {
  std::optional<std::string> GivenDir;  // UTF-8; the registry is asked when empty
  std::optional<TCodePage> CodePage;    // --codepage N; the system's when empty
  bool Help = false;                    // --help, -h, -?, /?
  QString Error;                        // wrong use, in German; empty when none
};

// args as QCoreApplication::arguments() gives them, the program first.
TArguments ParseArguments(const QStringList& args);

// The German usage, lines of at most 80 characters.
QString UsageText();

}  // namespace vorlix
